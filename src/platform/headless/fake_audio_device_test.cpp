#include "platform/headless/fake_audio_device.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio_device.h"

namespace zem::platform {
namespace {

class FakeAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeAudioClear();
    completion = createEvent(false, false);
  }
  void TearDown() override {
    closeAudioDevice(device);
    closeEvent(completion);
    fakeAudioClear();
  }
  // Buffer i holds `frames` frames whose samples count up from i * 1000.
  void fill(std::size_t count, std::uint32_t frames, std::uint32_t channels) {
    samples.assign(count, {});
    buffers = std::vector<AudioBuffer>(count);
    for (std::size_t i = 0; i < count; ++i) {
      for (std::uint32_t s = 0; s < frames * channels; ++s) {
        samples[i].push_back(static_cast<std::int16_t>(i * 1000 + s));
      }
      buffers[i].data = samples[i].data();
      buffers[i].length = frames * channels * 2;
    }
  }
  bool signalled() { return waitEvent(completion, 0) == WaitResult::kFirst; }

  EventHandle completion = nullptr;
  AudioDeviceHandle device = nullptr;
  std::vector<std::vector<std::int16_t>> samples;
  std::vector<AudioBuffer> buffers;
};

TEST_F(FakeAudio, TakesOnlyTheRatesATestChooses) {
  const std::uint32_t rates[] = {44100, 22050};
  fakeAudioAcceptRates(rates, 2);
  struct Case {
    std::uint32_t rate;
    std::uint32_t channels;
    bool taken;
  };
  const Case cases[] = {{44100, 2, true}, {22050, 1, true}, {48000, 2, false},
                        {44100, 3, false}, {44100, 0, false}, {0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
    EXPECT_EQ(queryDeviceFormat(c.rate, c.channels), c.taken);
    AudioDeviceHandle opened = openAudioDevice(c.rate, c.channels, completion);
    EXPECT_EQ(opened != nullptr, c.taken);
    if (opened != nullptr) {
      EXPECT_EQ(fakeAudioState().sampleRate, c.rate);
      EXPECT_EQ(fakeAudioState().channels, c.channels);
      closeAudioDevice(opened);
    }
  }
  EXPECT_EQ(fakeAudioState().opens, 2u);
  EXPECT_EQ(fakeAudioState().closes, 2u);
  EXPECT_EQ(openAudioDevice(44100, 2, nullptr), nullptr);

  fakeAudioAcceptRates(nullptr, 0);
  EXPECT_TRUE(queryDeviceFormat(48000, 2));
}

TEST_F(FakeAudio, CompletesBuffersInOrderWithOneSignalEach) {
  device = openAudioDevice(44100, 2, completion);
  ASSERT_NE(device, nullptr);
  fill(3, 4, 2);
  for (AudioBuffer& buffer : buffers) {
    ASSERT_TRUE(writeAudioBuffer(device, &buffer));
    EXPECT_FALSE(buffer.done.load());
  }
  EXPECT_EQ(fakeAudioState().queued, 3u);
  EXPECT_FALSE(signalled());

  for (std::size_t i = 0; i < buffers.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(fakeAudioComplete(1), 1u);
    for (std::size_t j = 0; j < buffers.size(); ++j) {
      EXPECT_EQ(buffers[j].done.load(), j <= i);
    }
    EXPECT_TRUE(signalled());
    EXPECT_FALSE(signalled());
  }
  EXPECT_EQ(fakeAudioComplete(5), 0u);
  EXPECT_FALSE(signalled());

  std::vector<std::int16_t> expected;
  for (const auto& s : samples) {
    expected.insert(expected.end(), s.begin(), s.end());
  }
  EXPECT_EQ(fakeAudioPlayed(), expected);
}

TEST_F(FakeAudio, ACompletedBufferCanBeWrittenAgainAndPlaysItsNewContent) {
  device = openAudioDevice(22050, 1, completion);
  ASSERT_NE(device, nullptr);
  fill(1, 2, 1);
  ASSERT_TRUE(writeAudioBuffer(device, &buffers[0]));
  EXPECT_FALSE(writeAudioBuffer(device, &buffers[0])) << "written twice while queued";
  ASSERT_EQ(fakeAudioComplete(1), 1u);
  samples[0] = {7, 8};
  ASSERT_TRUE(writeAudioBuffer(device, &buffers[0]));
  EXPECT_FALSE(buffers[0].done.load());
  ASSERT_EQ(fakeAudioComplete(1), 1u);
  EXPECT_EQ(fakeAudioPlayed(), (std::vector<std::int16_t>{0, 1, 7, 8}));
}

TEST_F(FakeAudio, RefusesPartialFramesAMissingDeviceAndAFullQueue) {
  device = openAudioDevice(44100, 2, completion);
  ASSERT_NE(device, nullptr);
  std::int16_t data[4] = {};
  AudioBuffer partial;
  partial.data = data;
  partial.length = 6;  // one and a half stereo frames
  EXPECT_FALSE(writeAudioBuffer(device, &partial));
  EXPECT_FALSE(partial.queued.load());
  EXPECT_FALSE(writeAudioBuffer(nullptr, &partial));
  EXPECT_FALSE(writeAudioBuffer(device, nullptr));

  fill(kAudioQueueCapacity + 1, 1, 2);
  for (std::uint32_t i = 0; i < kAudioQueueCapacity; ++i) {
    ASSERT_TRUE(writeAudioBuffer(device, &buffers[i]));
  }
  EXPECT_FALSE(writeAudioBuffer(device, &buffers[kAudioQueueCapacity]));
  EXPECT_FALSE(buffers[kAudioQueueCapacity].queued.load());
  // Completing one frees a slot, also across the ring's wrap-around.
  ASSERT_EQ(fakeAudioComplete(1), 1u);
  EXPECT_TRUE(writeAudioBuffer(device, &buffers[kAudioQueueCapacity]));
  EXPECT_EQ(fakeAudioComplete(kAudioQueueCapacity * 2), kAudioQueueCapacity);
  const std::vector<std::int16_t> played = fakeAudioPlayed();
  ASSERT_EQ(played.size(), 2 * (kAudioQueueCapacity + 1));
  for (std::size_t i = 0; i <= kAudioQueueCapacity; ++i) {
    EXPECT_EQ(played[2 * i], static_cast<std::int16_t>(i * 1000));
  }
}

TEST_F(FakeAudio, ResetAndCloseHandBackQueuedBuffersUnplayed) {
  for (bool closing : {false, true}) {
    SCOPED_TRACE(closing ? "close" : "reset");
    fakeAudioClear();
    device = openAudioDevice(44100, 1, completion);
    ASSERT_NE(device, nullptr);
    fill(4, 3, 1);
    for (AudioBuffer& buffer : buffers) {
      ASSERT_TRUE(writeAudioBuffer(device, &buffer));
    }
    ASSERT_EQ(fakeAudioComplete(1), 1u);
    signalled();
    if (closing) {
      closeAudioDevice(device);
      device = nullptr;
    } else {
      ASSERT_TRUE(resetAudioDevice(device));
    }
    for (const AudioBuffer& buffer : buffers) {
      EXPECT_TRUE(buffer.done.load());
      EXPECT_FALSE(buffer.queued.load());
    }
    EXPECT_TRUE(signalled());
    EXPECT_EQ(fakeAudioState().queued, 0u);
    EXPECT_EQ(fakeAudioPlayed().size(), 3u);
    EXPECT_EQ(fakeAudioState().open, !closing);
    closeAudioDevice(device);
    device = nullptr;
  }
  EXPECT_FALSE(resetAudioDevice(nullptr));
}

}  // namespace
}  // namespace zem::platform
