// Timers: when they fire, how they repeat, and that they end with their
// window.

#include "platform/clock.h"
#include "platform/tests/recorder.h"

namespace zem::platform::testing {
namespace {

class Timers : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    if (IsSkipped()) return;
    Spy& a = spy("a", [this](Window, std::uint32_t m, WParam wp, LParam) -> std::optional<LResult> {
      if (m == kMsgTimer) fired.push_back(wp);
      return std::nullopt;
    });
    window = topLevel(a, {0, 0, 10, 10});
  }
  // A timer just set for `period` ms is due in that period less the time
  // spent since `setAt`: on a backend with a real clock a millisecond may
  // tick between setting and asking.
  void expectDueIn(std::uint32_t period, std::uint32_t setAt) {
    const std::uint32_t left = timeUntilNextTimer();
    const std::uint32_t spent = tickCount() - setAt;
    EXPECT_LE(left, period);
    EXPECT_GE(left + spent, period) << left << " ms left after " << spent << " ms";
  }
  Window window = nullptr;
  std::vector<WParam> fired;
};

TEST_F(Timers, FireEveryPeriodAndNotBefore) {
  // Checks fall between the due times, so that a backend on a real clock
  // passes as well as one on an exact clock.
  // Each check is half a period from the nearest due time, which a loaded
  // machine's scheduling delays stay well inside.
  ASSERT_TRUE(setTimer(window, 1, 50));
  testdriver::pass(25);
  EXPECT_TRUE(fired.empty());
  testdriver::pass(50);
  EXPECT_EQ(fired, (std::vector<WParam>{1}));
  testdriver::pass(100);
  EXPECT_EQ(fired, (std::vector<WParam>{1, 1, 1}));
}

TEST_F(Timers, KillStopsAndSettingAgainRestartsThePeriod) {
  setTimer(window, 1, 100);
  setTimer(window, 2, 40);
  testdriver::pass(60);
  EXPECT_EQ(fired, (std::vector<WParam>{2}));
  EXPECT_TRUE(killTimer(window, 2));
  EXPECT_FALSE(killTimer(window, 2));
  setTimer(window, 1, 100);  // restarts: due 100 ms from now, not 40
  testdriver::pass(70);
  EXPECT_EQ(fired, (std::vector<WParam>{2}));
  testdriver::pass(50);
  EXPECT_EQ(fired, (std::vector<WParam>{2, 1}));
}

TEST_F(Timers, ShortPeriodsAreRaisedToTenMilliseconds) {
  const std::uint32_t setAt = tickCount();
  setTimer(window, 3, 0);
  expectDueIn(10, setAt);
  testdriver::pass(15);
  EXPECT_EQ(fired, (std::vector<WParam>{3}));
}

TEST_F(Timers, DieWithTheirWindow) {
  const std::uint32_t setAt = tickCount();
  setTimer(window, 1, 10);
  expectDueIn(10, setAt);
  destroyWindow(window);
  EXPECT_EQ(timeUntilNextTimer(), kWaitForever);
  EXPECT_FALSE(setTimer(window, 1, 10));
}

TEST_F(Timers, TheTickCountFollowsThePlatformClock) {
  std::uint32_t before = tickCount();
  testdriver::pass(120);
  EXPECT_GE(tickCount() - before, 120u);
}

}  // namespace
}  // namespace zem::platform::testing
