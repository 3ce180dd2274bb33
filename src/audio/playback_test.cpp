#include "audio/playback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>
#include <vector>

#include "audio/player.h"
#include "audio/render_to_file.h"
#include "audio/resampler.h"
#include "audio/settings_snapshot.h"
#include "audio/source.h"
#include "audio/wave_builder_test_util.h"
#include "platform/headless/fake_audio_device.h"
#include "platform/headless/headless.h"
#include "platform/message_loop.h"

namespace zem {
namespace {

namespace pf = platform;
using Clock = std::chrono::steady_clock;

std::vector<pf::WParam> endMessages;

pf::LResult testWindowProc(pf::Window window, std::uint32_t message, pf::WParam wParam,
                           pf::LParam lParam) {
  if (message == kPlaybackEndMessage) {
    endMessages.push_back(wParam);
    return 0;
  }
  return pf::defaultWindowProc(window, message, wParam, lParam);
}

SettingsSnapshot seeded(std::uint32_t seed) {
  SettingsSnapshot snapshot;
  snapshot.seed = seed;
  snapshot.durRandom = 0.5;
  snapshot.pitchRandom = 0.5;
  snapshot.grainRandom = 0.5;
  return snapshot;
}

std::vector<std::int16_t> samplesOf(const test::Bytes& wave) {
  std::vector<std::int16_t> out;
  for (std::size_t i = 44; i + 1 < wave.size(); i += 2) {
    out.push_back(static_cast<std::int16_t>(wave[i] | wave[i + 1] << 8));
  }
  return out;
}

class PlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pf::startPlatform());
    pf::WindowClass windowClass;
    windowClass.name = "zemPlaybackTest";
    windowClass.procedure = testWindowProc;
    ASSERT_TRUE(pf::registerClass(windowClass));
    window_ = pf::createWindow(0, "zemPlaybackTest", "test", pf::kStyleOverlapped, 0, 0, 100, 100,
                               nullptr, 0, nullptr);
    ASSERT_NE(window_, nullptr);
    pf::fakeAudioClear();
    endMessages.clear();
  }
  void TearDown() override {
    stopPlayer();
    destroySource(source_);
    pf::shutdownPlatform();
    pf::fakeAudioClear();
  }

  void load(std::uint16_t channels, std::uint32_t rate, std::size_t frames) {
    inputPath_ = dir_.write(
        "in.wav", test::pcm16Wave(channels, rate, test::testSignal(frames, channels, rate)));
    ASSERT_TRUE(loadSource(source_, inputPath_.c_str(), nullptr, nullptr, nullptr));
  }

  void acceptRates(std::initializer_list<std::uint32_t> rates) {
    pf::fakeAudioAcceptRates(rates.begin(), rates.size());
  }

  // What zem-render writes for the snapshot, as samples.
  std::vector<std::int16_t> rendered(const SettingsSnapshot& snapshot) {
    const std::string target = dir_.path() + "/render.wav";
    const char* message = nullptr;
    EXPECT_TRUE(renderToFile(target.c_str(), source_, snapshot, &message, nullptr, nullptr));
    return samplesOf(dir_.read("render.wav"));
  }

  // Lets the test clock run, 10 ms at a time, with the fake device playing in
  // time with it, until the current playback's end message arrives; false
  // when it does not come within ten seconds of real time.
  bool playToEnd() {
    pf::fakeAudioPlayInTime(true);
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < limit) {
      pf::headless::pump();
      for (pf::WParam generation : endMessages) {
        if (generation == playerGeneration()) return true;
      }
      pf::headless::advanceClock(10);
      // The playback thread refills the ring in real time.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }

  // Waits for the playback thread to have queued `count` buffers.
  bool waitQueued(std::size_t count) {
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (pf::fakeAudioState().queued < count) {
      if (Clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  test::TempDir dir_;
  Source source_;
  std::string inputPath_;
  pf::Window window_ = nullptr;
};

// The device gets exactly what a render writes when it takes the source's
// rate: the same engine, snapshot and seed, buffer by buffer.
TEST_F(PlaybackTest, PlaysWhatARenderWritesAtTheSourcesRate) {
  struct Case {
    std::uint16_t channels;
    std::uint32_t rate;
    std::vector<std::uint32_t> accepted;
  };
  const Case cases[] = {{2, 44100, {44100}}, {1, 44100, {}}, {2, 22050, {22050, 44100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    destroySource(source_);
    load(c.channels, c.rate, 60000);
    pf::fakeAudioClear();
    pf::fakeAudioAcceptRates(c.accepted.data(), c.accepted.size());
    const SettingsSnapshot snapshot = seeded(11);
    const std::vector<std::int16_t> expected = rendered(snapshot);
    ASSERT_TRUE(startPlayback(window_, source_, snapshot)) << playerMessage();
    ASSERT_TRUE(playToEnd());
    EXPECT_EQ(playerMessage(), nullptr);
    const pf::FakeAudioState state = pf::fakeAudioState();
    EXPECT_EQ(state.sampleRate, c.rate);
    EXPECT_EQ(state.channels, c.channels);
    EXPECT_EQ(pf::fakeAudioPlayed(), expected);
    stopPlayer();
  }
}

// A device that refuses 48 kHz but takes 44.1 kHz plays the render through
// the resampler.
TEST_F(PlaybackTest, ResamplesTo44100WhenTheDeviceRefusesTheSourcesRate) {
  load(2, 48000, 30000);
  acceptRates({44100});
  const SettingsSnapshot snapshot = seeded(4);
  struct Frames {
    std::vector<std::int16_t> samples;
    std::size_t at = 0;
  } render{rendered(snapshot)};
  auto renderFrames = [](void* data, std::int16_t* out, std::int32_t frames) -> std::int32_t {
    Frames& f = *static_cast<Frames*>(data);
    const std::int32_t n =
        std::min<std::int32_t>(frames, static_cast<std::int32_t>((f.samples.size() - f.at) / 2));
    std::copy_n(f.samples.begin() + f.at, n * 2, out);
    f.at += n * 2;
    return n;
  };
  Resampler reference;
  resamplerSetup(reference, renderFrames, &render, 48000, 2);
  std::vector<std::int16_t> expected(render.samples.size());
  expected.resize(
      resamplerRender(&reference, expected.data(), static_cast<std::int32_t>(expected.size() / 2)) *
      2);

  ASSERT_TRUE(startPlayback(window_, source_, snapshot)) << playerMessage();
  EXPECT_EQ(resampler().step, 4674794335u);
  ASSERT_TRUE(playToEnd());
  EXPECT_EQ(pf::fakeAudioState().sampleRate, 44100u);
  EXPECT_EQ(pf::fakeAudioPlayed(), expected);
}

// A device that takes neither rate is tried at the source's, and the thread
// reports that it refused.
TEST_F(PlaybackTest, ADeviceThatTakesNoRateEndsWithUnsupportedFormat) {
  load(1, 48000, 10000);
  acceptRates({96000});
  ASSERT_TRUE(startPlayback(window_, source_, seeded(1)));
  ASSERT_TRUE(playToEnd());
  EXPECT_STREQ(playerMessage(), "unsupported audio format");
  EXPECT_EQ(pf::fakeAudioState().opens, 0u);
}

TEST_F(PlaybackTest, StartFailuresLeaveThePlayerIdleWithTheirMessage) {
  EXPECT_FALSE(startPlayer(window_, kPlaybackEndMessage, 0, 2, resamplerRender, &resampler()));
  EXPECT_STREQ(playerMessage(), "unsupported audio format");
  EXPECT_FALSE(startPlayer(window_, kPlaybackEndMessage, 44100, 3, resamplerRender, &resampler()));
  EXPECT_FALSE(startPlayer(window_, kPlaybackEndMessage, 44100, 1, nullptr, nullptr));
  EXPECT_STREQ(playerMessage(), "unsupported audio format");
  EXPECT_FALSE(isPlaying());

  Source empty;
  EXPECT_FALSE(startPlayback(window_, empty, seeded(1)));
  EXPECT_STREQ(playerMessage(), "output too large");
  EXPECT_FALSE(isPlaying());
  pf::headless::pump();
  EXPECT_TRUE(endMessages.empty());
}

// Play pressed while playing: the first thread is stopped and joined, and
// its end message carries a generation that is no longer current.
TEST_F(PlaybackTest, PlayingAgainStopsTheFirstThreadWhoseEndIsStale) {
  load(2, 44100, 200000);
  ASSERT_TRUE(startPlayback(window_, source_, seeded(1)));
  ASSERT_TRUE(waitQueued(kPlayerBufferCount));
  pf::fakeAudioComplete(2);
  const std::uint32_t first = playerGeneration();
  ASSERT_TRUE(startPlayback(window_, source_, seeded(2)));
  EXPECT_NE(playerGeneration(), first);
  pf::headless::pump();
  ASSERT_EQ(endMessages.size(), 1u) << "the stopped thread ended";
  EXPECT_EQ(endMessages[0], first);
  EXPECT_EQ(pf::fakeAudioState().resets, 1u);
  EXPECT_EQ(pf::fakeAudioState().closes, 1u);
  ASSERT_TRUE(waitQueued(kPlayerBufferCount));
  EXPECT_EQ(pf::fakeAudioState().opens, 2u);
}

// An output of a single buffer is played to its last frame before the end
// message is posted.
TEST_F(PlaybackTest, AOneBufferOutputIsPlayedToTheEndBeforeTheEndMessage) {
  load(2, 44100, 1000);
  const SettingsSnapshot snapshot = seeded(3);
  const std::vector<std::int16_t> expected = rendered(snapshot);
  ASSERT_LT(expected.size(), kPlayerBufferBytes / 2);
  ASSERT_TRUE(startPlayback(window_, source_, snapshot));
  ASSERT_TRUE(waitQueued(1));
  // The thread now waits for the device; nothing has ended yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  pf::headless::pump();
  EXPECT_TRUE(endMessages.empty());
  EXPECT_TRUE(isPlaying());
  ASSERT_EQ(pf::fakeAudioComplete(1), 1u);
  ASSERT_TRUE(playToEnd());
  EXPECT_EQ(playerMessage(), nullptr);
  EXPECT_EQ(pf::fakeAudioPlayed(), expected);
}

// A streaming source whose file shrank cannot be read once playback leaves
// the cached part.
TEST_F(PlaybackTest, AStreamingReadFailureEndsPlaybackWithItsMessage) {
  load(2, 44100, 400000);
  ASSERT_FALSE(sourceInMemory(source_));
  ASSERT_EQ(truncate(inputPath_.c_str(), 44), 0);
  ASSERT_TRUE(startPlayback(window_, source_, seeded(1)));
  ASSERT_TRUE(playToEnd());
  EXPECT_STREQ(playerMessage(), "source read failed");
  EXPECT_FALSE(pf::fakeAudioState().open);
}

// A render function that produces more than it was asked for.
std::int32_t tooMany(void*, std::int16_t*, std::int32_t frames) { return frames + 1; }

TEST_F(PlaybackTest, MoreFramesThanAskedForIsAPlaybackFailure) {
  ASSERT_TRUE(startPlayer(window_, kPlaybackEndMessage, 44100, 1, tooMany, nullptr));
  ASSERT_TRUE(playToEnd());
  EXPECT_STREQ(playerMessage(), "audio playback failed");
  EXPECT_EQ(pf::fakeAudioState().closes, 1u);
}

TEST_F(PlaybackTest, AFailedDeviceWriteEndsPlaybackWithItsMessage) {
  load(2, 44100, 100000);
  pf::fakeAudioFailWrites(3);
  ASSERT_TRUE(startPlayback(window_, source_, seeded(1)));
  ASSERT_TRUE(playToEnd());
  EXPECT_STREQ(playerMessage(), "audio playback failed");
  const pf::FakeAudioState state = pf::fakeAudioState();
  EXPECT_EQ(state.writes, 3u);
  EXPECT_EQ(state.failedWrites, 1u) << "the thread gives up at the first refusal";
  EXPECT_FALSE(state.open);
}

// Counts its calls; the third blocks until the player is told to stop, as a
// slow render would still be running when the stop comes.
struct SlowRender {
  std::atomic<int> calls{0};
};
std::int32_t slowRender(void* data, std::int16_t* out, std::int32_t frames) {
  SlowRender& s = *static_cast<SlowRender*>(data);
  if (s.calls.fetch_add(1) + 1 == 3) pf::waitEvent(player().stopEvent, pf::kWaitForever);
  std::fill_n(out, frames, std::int16_t{1});
  return frames;
}

TEST_F(PlaybackTest, AStopTakesEffectWithinOneBuffer) {
  SlowRender slow;
  ASSERT_TRUE(startPlayer(window_, kPlaybackEndMessage, 44100, 2, slowRender, &slow));
  ASSERT_TRUE(waitQueued(2));
  // The stop must find the third buffer being rendered, not the thread
  // between two buffers, where it would stop before rendering a third.
  const auto limit = Clock::now() + std::chrono::seconds(10);
  while (slow.calls.load() < 3 && Clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(slow.calls.load(), 3);
  stopPlayer();
  EXPECT_FALSE(isPlaying());
  EXPECT_EQ(slow.calls.load(), 3) << "no buffer is rendered after the stop";
  const pf::FakeAudioState state = pf::fakeAudioState();
  EXPECT_FALSE(state.open);
  EXPECT_EQ(state.resets, 1u);
  EXPECT_TRUE(pf::fakeAudioPlayed().empty()) << "queued sound is cut";
  pf::headless::pump();
  ASSERT_EQ(endMessages.size(), 1u);
  EXPECT_NE(endMessages[0], playerGeneration());
}

}  // namespace
}  // namespace zem
