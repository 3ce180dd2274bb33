// Playback allocates nothing once it runs: every allocation made on a thread
// other than the test's is counted by a replaced operator new while the
// player streams a long output through the fake device.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

#include "audio/playback.h"
#include "audio/player.h"
#include "audio/settings_snapshot.h"
#include "audio/source.h"
#include "audio/wave_builder_test_util.h"
#include "platform/headless/fake_audio_device.h"
#include "platform/headless/headless.h"
#include "platform/message_loop.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<std::size_t> foreignAllocations{0};
// Each thread starts with its own false, so a thread is counted unless it exempts itself, as the
// test does on its first line.
thread_local bool testThread = false;

void* allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed) && !testThread) foreignAllocations += 1;
  // malloc may answer a request for 0 bytes with null; asking for 1 byte keeps null as the sign of
  // failure alone.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// Nothing may be thrown out of a noexcept function, so the failure of allocate is turned into the
// null that callers of this form check for.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
// Every replaced new takes its memory from malloc, so each delete form has to hand it back with
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace zem {
namespace {

namespace pf = platform;

pf::LResult quietProc(pf::Window window, std::uint32_t message, pf::WParam wParam,
                      pf::LParam lParam) {
  return pf::defaultWindowProc(window, message, wParam, lParam);
}

TEST(PlayerAllocations, NoneWhilePlaying) {
  testThread = true;
  ASSERT_TRUE(pf::startPlatform());
  pf::WindowClass windowClass;
  windowClass.name = "zemAllocTest";
  windowClass.procedure = quietProc;
  ASSERT_TRUE(pf::registerClass(windowClass));
  const pf::Window window = pf::createWindow(0, "zemAllocTest", "", pf::kStyleOverlapped, 0, 0, 10,
                                             10, nullptr, 0, nullptr);
  pf::fakeAudioClear();
  const std::uint32_t rates[] = {44100};
  pf::fakeAudioAcceptRates(rates, 1);

  test::TempDir dir;
  // The input is 441000 frames, 10 s at 44100 Hz. By the end the test has had 106 buffers queued,
  // 106 * 4096 = 434176 frames, fewer than the input holds.
  const std::string input =
      dir.write("in.wav", test::pcm16Wave(2, 44100, test::testSignal(441000, 2)));
  Source source;
  ASSERT_TRUE(loadSource(source, input.c_str(), nullptr, nullptr, nullptr));
  // Every randomisation and equal power: the engine's busiest path.
  SettingsSnapshot snapshot;
  snapshot.durRandom = snapshot.pitchRandom = snapshot.grainRandom = 0.5;
  snapshot.equalPower = 1;

  ASSERT_TRUE(startPlayback(window, source, snapshot));
  // Polls until all six buffers are queued. After 10 s it gives up and returns false, so a stalled
  // player thread fails the test instead of hanging it.
  auto waitQueued = [] {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pf::fakeAudioState().queued < kPlayerBufferCount &&
           std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pf::fakeAudioState().queued == kPlayerBufferCount;
  };
  ASSERT_TRUE(waitQueued()) << "the ring is full";
  // Counting begins only with the ring full, which keeps what the start of playback allocates out
  // of the total.
  counting = true;
  // 100 buffers of 4096 frames: about 9 s of sound, past the source's cache.
  for (int i = 0; i < 100; ++i) {
    // One completed buffer leaves five queued; waiting for six again proves that the thread has
    // rendered and queued a new one before the next round.
    ASSERT_EQ(pf::fakeAudioComplete(1), 1u);
    ASSERT_TRUE(waitQueued()) << "buffer " << i;
  }
  counting = false;
  // A thread that had ended early would also allocate nothing, so the zero below counts only if
  // playback still runs.
  EXPECT_TRUE(isPlaying());
  EXPECT_EQ(foreignAllocations.load(), 0u);
  // The player thread is joined first, since it may read the source until then.
  stopPlayer();
  destroySource(source);
  pf::shutdownPlatform();
  pf::fakeAudioClear();
}

}  // namespace
}  // namespace zem
