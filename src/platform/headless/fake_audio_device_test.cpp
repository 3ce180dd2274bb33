/*
 * Drives the fake through the same device calls a player would use and compares the done flags,
 * the completion event, the counters and the recorded samples. The plain fixture completes buffers
 * by hand; the one derived from it lets the headless clock do so. The fake is one object for the
 * whole process, so each test clears it at both ends, and a device must be closed before a clear.
 */
#include "platform/headless/fake_audio_device.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio_device.h"
#include "platform/headless/headless.h"
#include "platform/message_loop.h"

namespace zem::platform {
namespace {

// Owns the event, the sample storage and the buffers. The queue keeps pointers to the buffers, so
// they have to live until they complete or the device is closed.
class FakeAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeAudioClear();
    completion = createEvent(false, false);
  }
  void TearDown() override {
    // Closing comes first: it hands back queued buffers and signals the event, which must still
    // exist then. A null device is ignored, so tests that closed theirs set it to null.
    closeAudioDevice(device);
    closeEvent(completion);
    fakeAudioClear();
  }
  // Buffer i holds `frames` frames whose samples count up from i * 1000.
  void fill(std::size_t count, std::uint32_t frames, std::uint32_t channels) {
    samples.assign(count, {});
    // Replaces the whole vector, so no flag of an earlier buffer carries over. Earlier buffers
    // must no longer be queued when this runs.
    buffers = std::vector<AudioBuffer>(count);
    for (std::size_t i = 0; i < count; ++i) {
      for (std::uint32_t s = 0; s < frames * channels; ++s) {
        samples[i].push_back(static_cast<std::int16_t>(i * 1000 + s));
      }
      // Taken only after the last push_back, since growing the vector can move its storage.
      buffers[i].data = samples[i].data();
      buffers[i].length = frames * channels * 2;
    }
  }
  // Polls without waiting, and a successful wait uses the signal up, so a second call tells
  // whether there was more than one.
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
  // Of the six cases two are taken; refused opens must not be counted.
  EXPECT_EQ(fakeAudioState().opens, 2u);
  EXPECT_EQ(fakeAudioState().closes, 2u);
  // The rate is accepted here, so the missing event alone is what refuses it.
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
      // After step i, buffers 0 to i are done and the later ones are untouched, which fixes the
      // order as well as the number.
      EXPECT_EQ(buffers[j].done.load(), j <= i);
    }
    EXPECT_TRUE(signalled());
    EXPECT_FALSE(signalled());
  }
  // Asking for more than is queued returns what there was, here nothing, and sends no signal.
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
  // Two samples again, so the buffer's length and data pointer still fit the new content.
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
  // A refused buffer must not look queued, or its owner would wait for a completion that never
  // comes.
  EXPECT_FALSE(partial.queued.load());
  EXPECT_FALSE(writeAudioBuffer(nullptr, &partial));
  EXPECT_FALSE(writeAudioBuffer(device, nullptr));

  // One buffer more than the queue holds: the last is refused until a completion makes room.
  fill(kAudioQueueCapacity + 1, 1, 2);
  for (std::uint32_t i = 0; i < kAudioQueueCapacity; ++i) {
    ASSERT_TRUE(writeAudioBuffer(device, &buffers[i]));
  }
  EXPECT_FALSE(writeAudioBuffer(device, &buffers[kAudioQueueCapacity]));
  EXPECT_FALSE(buffers[kAudioQueueCapacity].queued.load());
  // Completing one frees a slot, also across the ring's wrap-around.
  ASSERT_EQ(fakeAudioComplete(1), 1u);
  EXPECT_TRUE(writeAudioBuffer(device, &buffers[kAudioQueueCapacity]));
  // One was completed and one added, so the queue is full again, and asking for twice as many
  // yields exactly its capacity.
  EXPECT_EQ(fakeAudioComplete(kAudioQueueCapacity * 2), kAudioQueueCapacity);
  const std::vector<std::int16_t> played = fakeAudioPlayed();
  // Each buffer is one stereo frame, so two samples for each of the capacity + 1 buffers. The
  // first sample of each names its buffer, which shows that the order survived the wrap-around.
  // The cast matches the one in fill, where large indexes no longer fit 16 bits.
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
    // Uses up the signal of the completed buffer, so that the one seen below can come only from
    // the reset or close.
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
    // Three samples are the one completed buffer of three mono frames; the other three buffers
    // were handed back and must be absent.
    EXPECT_EQ(fakeAudioPlayed().size(), 3u);
    EXPECT_EQ(fakeAudioState().open, !closing);
    // Closes the device in the reset round and does nothing in the other, leaving it closed for
    // the clear that begins the next round.
    closeAudioDevice(device);
    device = nullptr;
  }
  EXPECT_FALSE(resetAudioDevice(nullptr));
}

// The base SetUp clears the fake, which also turns playing in time off, so it has to run before
// that is switched on. On the way out the base clear gives up the clock listener before the
// platform shuts down.
class FakeAudioInTime : public FakeAudio {
 protected:
  void SetUp() override {
    FakeAudio::SetUp();
    ASSERT_TRUE(startPlatform());
    fakeAudioPlayInTime(true);
  }
  void TearDown() override {
    FakeAudio::TearDown();
    shutdownPlatform();
  }
};

TEST_F(FakeAudioInTime, BuffersCompleteAsTheClockPlaysTheirLastFrame) {
  device = openAudioDevice(1000, 1, completion);  // one frame a millisecond
  ASSERT_NE(device, nullptr);
  headless::advanceClock(50);  // not yet written: nothing plays
  fill(2, 10, 1);
  buffers[1].length = 20 * 2;
  samples[1].resize(20, 5);
  // resize may have moved the samples, so the pointer is taken anew.
  buffers[1].data = samples[1].data();
  for (AudioBuffer& buffer : buffers) {
    ASSERT_TRUE(writeAudioBuffer(device, &buffer));
  }
  struct Step {
    std::uint32_t ms;
    bool firstDone;
    bool secondDone;
  };
  // At one frame a millisecond the buffers of 10 and 20 frames end at 10 and 30 ms. The steps stop
  // at 9, 10, 29 and 30 ms, just before and exactly at each end.
  const Step steps[] = {{9, false, false}, {1, true, false}, {19, true, false}, {1, true, true}};
  std::uint32_t elapsed = 0;
  for (const Step& step : steps) {
    elapsed += step.ms;
    SCOPED_TRACE(testing::Message() << elapsed << " ms after the write");
    headless::advanceClock(step.ms);
    EXPECT_EQ(buffers[0].done.load(), step.firstDone);
    EXPECT_EQ(buffers[1].done.load(), step.secondDone);
  }
  EXPECT_EQ(fakeAudioPlayed().size(), 30u);
  EXPECT_EQ(fakeAudioState().silentFrames, 0u);

  // Dry for 5 ms, then a buffer plays from where the device has got to; the
  // loop's own sleep moves the clock too.
  headless::advanceClock(5);
  EXPECT_EQ(fakeAudioState().silentFrames, 5u);
  fill(1, 3, 1);
  ASSERT_TRUE(writeAudioBuffer(device, &buffers[0]));
  // The stream stands at 35 ms when the three frames are written, so they end at 38. This reaches
  // 37, and the one millisecond slept in waitForMessages gives the last frame.
  headless::runFor(2);
  EXPECT_FALSE(buffers[0].done.load());
  EXPECT_FALSE(waitForMessages(1));
  EXPECT_TRUE(buffers[0].done.load());
  EXPECT_EQ(fakeAudioPlayed().size(), 33u);
}

TEST_F(FakeAudioInTime, PlaysAtTheDevicesRateWithoutDrift) {
  device = openAudioDevice(44100, 2, completion);
  ASSERT_NE(device, nullptr);
  // 441 frames last exactly 10 ms; 44.1 frames a millisecond never add up
  // to more or less than that.
  fill(3, 441, 2);
  for (AudioBuffer& buffer : buffers) {
    ASSERT_TRUE(writeAudioBuffer(device, &buffer));
  }
  for (std::uint32_t ms = 1; ms <= 30; ++ms) {
    headless::advanceClock(1);
    for (std::size_t i = 0; i < buffers.size(); ++i) {
      // Buffer i ends at 10 * (i + 1) ms. At 9 ms 396 frames have played and at 10 ms all 441, so
      // completion one step early or late would show.
      EXPECT_EQ(buffers[i].done.load(), ms >= 10 * (i + 1)) << "buffer " << i << " at " << ms;
    }
  }
  EXPECT_EQ(fakeAudioPlayed().size(), 3u * 441 * 2);
}

TEST_F(FakeAudio, FailsWritesWhenToldAsAnUnpluggedDeviceWould) {
  device = openAudioDevice(44100, 1, completion);
  ASSERT_NE(device, nullptr);
  fill(4, 2, 1);
  fakeAudioFailWrites(2);
  EXPECT_TRUE(writeAudioBuffer(device, &buffers[0]));
  EXPECT_TRUE(writeAudioBuffer(device, &buffers[1]));
  EXPECT_FALSE(writeAudioBuffer(device, &buffers[2]));
  EXPECT_FALSE(buffers[2].queued.load());
  // Buffers queued before the failure still play; only new writes are refused.
  ASSERT_EQ(fakeAudioComplete(2), 2u);
  EXPECT_FALSE(writeAudioBuffer(device, &buffers[3])) << "stays failed";
  EXPECT_EQ(fakeAudioState().writes, 2u);
  EXPECT_EQ(fakeAudioState().failedWrites, 2u);

  closeAudioDevice(device);
  device = nullptr;
  fakeAudioClear();
  device = openAudioDevice(44100, 1, completion);
  ASSERT_NE(device, nullptr);
  // This buffer was refused earlier and never queued, so it can be written as it is once the clear
  // has lifted the failure.
  EXPECT_TRUE(writeAudioBuffer(device, &buffers[2]));
}

}  // namespace
}  // namespace zem::platform
