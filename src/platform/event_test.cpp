/*
 * Exercises the events with real time-outs and real threads. The single-threaded tests wait zero
 * or one millisecond, so they read the stored state without needing a second thread. The last two
 * tests start threads that share a struct passed by pointer. That struct lives on the test's
 * stack, so the threads must be joined before its events are closed and the test returns.
 */
#include "platform/event.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/thread.h"

namespace zem::platform {
namespace {

struct Events {
  EventHandle first;
  EventHandle second;
  Events(bool manualFirst, bool setFirst, bool manualSecond, bool setSecond)
      : first(createEvent(manualFirst, setFirst)), second(createEvent(manualSecond, setSecond)) {}
  ~Events() {
    closeEvent(first);
    closeEvent(second);
  }
};

// One table row: the kind of event, its starting state and the results of two waits in a row,
// which together show whether the first wait used up the signal.
struct Case {
  const char* name;
  bool manual;
  bool initially;
  WaitResult firstWait;
  WaitResult secondWait;
};

TEST(Event, ResetModesDecideWhetherAWaitConsumesTheSignal) {
  const Case cases[] = {
      {"manual set stays set", true, true, WaitResult::kFirst, WaitResult::kFirst},
      {"auto set is consumed", false, true, WaitResult::kFirst, WaitResult::kTimeout},
      {"manual clear times out", true, false, WaitResult::kTimeout, WaitResult::kTimeout},
      {"auto clear times out", false, false, WaitResult::kTimeout, WaitResult::kTimeout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventHandle event = createEvent(c.manual, c.initially);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(waitEvent(event, 0), c.firstWait);
    // One millisecond instead of zero sends an unsignalled event through a real timed sleep; a
    // signalled one still returns at once.
    EXPECT_EQ(waitEvent(event, 1), c.secondWait);
    closeEvent(event);
  }
}

TEST(Event, SetAndResetChangeTheState) {
  EventHandle event = createEvent(true, false);
  ASSERT_TRUE(setEvent(event));
  ASSERT_TRUE(setEvent(event));
  EXPECT_EQ(waitEvent(event, 0), WaitResult::kFirst);
  ASSERT_TRUE(resetEvent(event));
  EXPECT_EQ(waitEvent(event, 0), WaitResult::kTimeout);
  closeEvent(event);

  // Two sets of an auto-reset event before a wait release one wait, not two.
  EventHandle once = createEvent(false, false);
  setEvent(once);
  setEvent(once);
  EXPECT_EQ(waitEvent(once, 0), WaitResult::kFirst);
  EXPECT_EQ(waitEvent(once, 0), WaitResult::kTimeout);
  closeEvent(once);
}

TEST(Event, NullHandlesFail) {
  // Starts signalled, so that the last wait can show whether a failing call took the signal.
  EventHandle event = createEvent(false, true);
  EXPECT_FALSE(setEvent(nullptr));
  EXPECT_FALSE(resetEvent(nullptr));
  EXPECT_EQ(waitEvent(nullptr, 0), WaitResult::kFailed);
  EXPECT_EQ(waitEither(nullptr, event, 0), WaitResult::kFailed);
  EXPECT_EQ(waitEither(event, nullptr, 0), WaitResult::kFailed);
  // A failed call consumed nothing.
  EXPECT_EQ(waitEvent(event, 0), WaitResult::kFirst);
  closeEvent(event);
  closeEvent(nullptr);
}

TEST(Event, EitherPrefersTheFirstAndConsumesOnlyTheOneItReturns) {
  Events both(false, true, false, true);
  EXPECT_EQ(waitEither(both.first, both.second, 0), WaitResult::kFirst);
  EXPECT_EQ(waitEither(both.first, both.second, 0), WaitResult::kSecond);
  EXPECT_EQ(waitEither(both.first, both.second, 0), WaitResult::kTimeout);

  // The playback thread's pair: a manual stop event beside an auto buffer event.
  Events playback(true, false, false, true);
  EXPECT_EQ(waitEither(playback.first, playback.second, 0), WaitResult::kSecond);
  setEvent(playback.first);
  setEvent(playback.second);
  EXPECT_EQ(waitEither(playback.first, playback.second, 0), WaitResult::kFirst);
  // The manual event stays set and wins again, while the auto event's signal is still there for
  // the single wait below.
  EXPECT_EQ(waitEither(playback.first, playback.second, 0), WaitResult::kFirst);
  EXPECT_EQ(waitEvent(playback.second, 0), WaitResult::kFirst);
}

struct Relay {
  EventHandle go;
  EventHandle done;
  EventHandle stop;
  std::atomic<int> rounds{0};
};

// Answers every `go` with `done` until `stop`: a ping-pong that loses a wake-up
// as soon as a set can slip between a waiter's check and its sleep.
std::uint32_t answer(void* parameter) {
  Relay* relay = static_cast<Relay*>(parameter);
  for (;;) {
    // The stop event comes first, so it wins even when go is set too. It ends the thread with code
    // 0, a failed wait with 1.
    WaitResult result = waitEither(relay->stop, relay->go, kWaitForever);
    if (result != WaitResult::kSecond) {
      return result == WaitResult::kFirst ? 0 : 1;
    }
    // Counted before done is set, so once the main thread passes its wait the round is already in
    // the total.
    relay->rounds.fetch_add(1);
    setEvent(relay->done);
  }
}

TEST(Event, WakesWaitersOnOtherThreadsWithoutLosingASignal) {
  Relay relay{createEvent(false, false), createEvent(false, false), createEvent(true, false)};
  ThreadHandle thread = startThread(answer, &relay);
  ASSERT_NE(thread, nullptr);
  constexpr int kRounds = 20000;
  for (int i = 0; i < kRounds; ++i) {
    setEvent(relay.go);
    // With no time-out, a lost signal shows up as a hang here.
    ASSERT_EQ(waitEvent(relay.done, kWaitForever), WaitResult::kFirst) << "round " << i;
  }
  setEvent(relay.stop);
  // Neither of the codes answer returns, so a joinThread that left it unwritten would fail the
  // check below.
  std::uint32_t code = 7;
  ASSERT_TRUE(joinThread(thread, &code));
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(relay.rounds.load(), kRounds);
  closeEvent(relay.go);
  closeEvent(relay.done);
  closeEvent(relay.stop);
}

struct Waiters {
  EventHandle gate;
  std::atomic<int> released{0};
};

// The 500 ms limit lets waiters that the gate does not release end by themselves, so the test can
// join them.
std::uint32_t passGate(void* parameter) {
  Waiters* waiters = static_cast<Waiters*>(parameter);
  if (waitEvent(waiters->gate, 500) == WaitResult::kFirst) {
    waiters->released.fetch_add(1);
  }
  return 0;
}

TEST(Event, AnAutoResetSetReleasesOneWaiterAndAManualSetReleasesAll) {
  struct ReleaseCase {
    bool manual;
    int expected;
  };
  for (ReleaseCase c : {ReleaseCase{false, 1}, ReleaseCase{true, 3}}) {
    SCOPED_TRACE(c.manual ? "manual" : "auto");
    Waiters waiters{createEvent(c.manual, false)};
    ThreadHandle threads[3];
    for (ThreadHandle& thread : threads) {
      thread = startThread(passGate, &waiters);
      ASSERT_NE(thread, nullptr);
    }
    // A thread that has not reached its wait yet still finds the signal, since it is stored in the
    // event; no start-up handshake is needed.
    setEvent(waiters.gate);
    for (ThreadHandle thread : threads) {
      ASSERT_TRUE(joinThread(thread));
    }
    EXPECT_EQ(waiters.released.load(), c.expected);
    closeEvent(waiters.gate);
  }
}

}  // namespace
}  // namespace zem::platform
