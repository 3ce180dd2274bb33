// Runs the SDL device on SDL's "disk" driver, which writes everything the
// device plays to a file, so the test can compare it with what was written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/file.h"
#include "test/temp_dir.h"

namespace zem::platform {
namespace {

class SdlDiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver == nullptr || std::string(driver) != "disk") {
      GTEST_SKIP() << "needs SDL_AUDIODRIVER=disk (set by the test registration)";
    }
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    completion = createEvent(false, false);
  }
  void TearDown() override { closeEvent(completion); }
  std::vector<std::int16_t> captured() {
    std::vector<std::int16_t> samples;
    FileHandle file = openFile(capture.c_str(), kFileRead);
    std::uint64_t size = 0;
    if (file == kNoFile || !fileSize(file, size)) {
      ADD_FAILURE() << "no capture file " << capture;
      closeFile(file);
      return samples;
    }
    samples.resize(size / 2);
    EXPECT_TRUE(readExact(file, samples.data(), samples.size() * 2));
    closeFile(file);
    return samples;
  }

  test::TempDir dir{"zem_disk_audio"};
  std::string capture = dir.file("played.raw");
  EventHandle completion = nullptr;
};

// A sample value that differs from its neighbours and from silence, so that a
// lost, repeated or reordered stretch shows.
// Never 0, so that it cannot be mistaken for the silence around it.
std::int16_t sampleAt(std::size_t index) {
  const int magnitude = static_cast<int>((index * 7919) % 32000) + 1;
  return static_cast<std::int16_t>(index % 2 == 0 ? magnitude : -magnitude);
}

TEST_F(SdlDiskAudio, PlaysWrittenBuffersUnchangedAndInOrder) {
  struct Case {
    std::uint32_t rate;
    std::uint32_t channels;
  };
  for (const Case c : {Case{44100, 2}, Case{22050, 1}}) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
    // The disk driver takes any format, so it is native.
    EXPECT_TRUE(queryDeviceFormat(c.rate, c.channels));
    AudioDeviceHandle device = openAudioDevice(c.rate, c.channels, completion);
    ASSERT_NE(device, nullptr);

    // Six buffers of the playback's size, written again as they complete,
    // fifteen in all: the ring is reused as the playback thread reuses it.
    constexpr std::size_t kRing = 6;
    constexpr std::size_t kTotal = 15;
    const std::size_t perBuffer = 16384 / 2;
    std::vector<std::int16_t> expected(perBuffer * kTotal);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      expected[i] = sampleAt(i);
    }
    AudioBuffer ring[kRing];
    std::size_t written = 0;
    std::size_t completed = 0;
    std::size_t next = 0;
    std::size_t wakes = 0;
    while (completed < kTotal) {
      while (written < kTotal && !ring[next].queued.load()) {
        ring[next].data = expected.data() + written * perBuffer;
        ring[next].length = static_cast<std::uint32_t>(perBuffer * 2);
        ASSERT_TRUE(writeAudioBuffer(device, &ring[next]));
        written += 1;
        next = (next + 1) % kRing;
      }
      ASSERT_EQ(waitEvent(completion, 10000), WaitResult::kFirst) << "device stalled";
      wakes += 1;
      // The oldest outstanding buffer completes first, and only in order.
      std::size_t done = 0;
      for (std::size_t k = completed; k < written; ++k) {
        if (!ring[k % kRing].done.load()) {
          break;
        }
        done += 1;
      }
      for (std::size_t k = completed + done; k < written; ++k) {
        EXPECT_FALSE(ring[k % kRing].done.load()) << "buffer " << k << " done out of order";
      }
      // A buffer's flag is set before its signal, so one wake may count the
      // next buffer too and the wake for that one then finds nothing new;
      // but there are never more signals than completed buffers.
      completed += done;
    }
    EXPECT_LE(wakes, kTotal) << "signals without a completed buffer";
    closeAudioDevice(device);

    // SDL's device thread plays silence while the device waits for its first
    // buffer and after the last: the capture is silence, exactly the written
    // samples, silence.
    const std::vector<std::int16_t> played = captured();
    std::size_t lead = 0;
    while (lead < played.size() && played[lead] == 0) {
      lead += 1;
    }
    ASSERT_GE(played.size() - lead, expected.size());
    const auto mismatch = std::mismatch(expected.begin(), expected.end(), played.begin() + lead);
    EXPECT_EQ(mismatch.first, expected.end())
        << "the capture differs from the written samples at sample "
        << (mismatch.first - expected.begin()) << " of " << expected.size();
    for (std::size_t i = lead + expected.size(); i < played.size(); ++i) {
      ASSERT_EQ(played[i], 0) << "at sample " << i;
    }
  }
}

TEST_F(SdlDiskAudio, ResetHandsBackEveryQueuedBufferAndTheDeviceCarriesOn) {
  AudioDeviceHandle device = openAudioDevice(44100, 2, completion);
  ASSERT_NE(device, nullptr);
  std::vector<std::int16_t> samples(8192 * 2, 1234);
  AudioBuffer buffers[kAudioQueueCapacity];
  for (AudioBuffer& buffer : buffers) {
    buffer.data = samples.data();
    buffer.length = static_cast<std::uint32_t>(samples.size() * 2);
    ASSERT_TRUE(writeAudioBuffer(device, &buffer));
  }
  ASSERT_TRUE(resetAudioDevice(device));
  for (const AudioBuffer& buffer : buffers) {
    EXPECT_TRUE(buffer.done.load());
    EXPECT_FALSE(buffer.queued.load());
  }
  EXPECT_EQ(waitEvent(completion, 0), WaitResult::kFirst);

  ASSERT_TRUE(writeAudioBuffer(device, &buffers[0]));
  EXPECT_EQ(waitEvent(completion, 10000), WaitResult::kFirst);
  EXPECT_TRUE(buffers[0].done.load());
  closeAudioDevice(device);
}

// The capture holds, after silence, exactly `expected` and then silence.
void expectPlayedWhole(const std::vector<std::int16_t>& played,
                       const std::vector<std::int16_t>& expected) {
  std::size_t lead = 0;
  while (lead < played.size() && played[lead] == 0) {
    lead += 1;
  }
  ASSERT_GE(played.size() - lead, expected.size()) << "the end of the sound is missing";
  const auto mismatch = std::mismatch(expected.begin(), expected.end(), played.begin() + lead);
  EXPECT_EQ(mismatch.first, expected.end())
      << "the capture differs from the written samples at sample "
      << (mismatch.first - expected.begin()) << " of " << expected.size();
}

TEST_F(SdlDiskAudio, ABufferIsDoneOnlyOnceItsSoundCanHaveBeenPlayed) {
  // Without a delay of its own the disk driver plays in real time: each
  // period is written, then the driver sleeps for as long as it lasts.
  const char* delay = std::getenv("SDL_DISKAUDIODELAY");
  const std::string fastDelay = delay != nullptr ? delay : "";
  unsetenv("SDL_DISKAUDIODELAY");
  struct Case {
    std::size_t buffers;
    std::uint32_t framesEach;
  };
  for (const Case c : {Case{1, 22050}, Case{3, 6000}}) {
    SCOPED_TRACE(testing::Message() << c.buffers << " buffers of " << c.framesEach << " frames");
    AudioDeviceHandle device = openAudioDevice(44100, 1, completion);
    ASSERT_NE(device, nullptr);
    std::vector<std::int16_t> expected(c.buffers * c.framesEach);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      expected[i] = sampleAt(i);
    }
    std::vector<AudioBuffer> buffers(c.buffers);
    const auto written = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < c.buffers; ++i) {
      buffers[i].data = expected.data() + i * c.framesEach;
      buffers[i].length = c.framesEach * 2;
      ASSERT_TRUE(writeAudioBuffer(device, &buffers[i]));
    }
    while (!buffers.back().done.load()) {
      ASSERT_EQ(waitEvent(completion, 10000), WaitResult::kFirst) << "device stalled";
    }
    const auto elapsed = std::chrono::steady_clock::now() - written;
    // Closing at once, as playback does after the last done.
    closeAudioDevice(device);
    // The sound cannot have been played in less time than it lasts.
    const auto duration = std::chrono::microseconds(expected.size() * 1000000 / 44100);
    EXPECT_GE(elapsed, duration);
    expectPlayedWhole(captured(), expected);
  }
  if (!fastDelay.empty()) {
    setenv("SDL_DISKAUDIODELAY", fastDelay.c_str(), 1);
  }
}

TEST_F(SdlDiskAudio, TheFormatQueryOpensTheDeviceOncePerFormat) {
  // The disk driver creates its file whenever a device is opened.
  const std::string probe = capture + ".probe";
  setenv("SDL_DISKAUDIOFILE", probe.c_str(), 1);
  const auto opened = [&] {
    const bool exists = access(probe.c_str(), F_OK) == 0;
    deleteFile(probe.c_str());
    return exists;
  };
  EXPECT_TRUE(queryDeviceFormat(32000, 1));
  EXPECT_TRUE(opened()) << "the first query probes";
  EXPECT_TRUE(queryDeviceFormat(32000, 1));
  EXPECT_FALSE(opened()) << "the second is answered from what the first learnt";
  EXPECT_TRUE(queryDeviceFormat(32000, 2));
  EXPECT_TRUE(opened()) << "another format is probed";

  // An open device answers for its format, before and after it closes.
  AudioDeviceHandle device = openAudioDevice(11025, 2, completion);
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(opened());
  EXPECT_TRUE(queryDeviceFormat(11025, 2));
  closeAudioDevice(device);
  EXPECT_TRUE(queryDeviceFormat(11025, 2));
  EXPECT_FALSE(opened());
}

TEST_F(SdlDiskAudio, RefusesInvalidFormats) {
  EXPECT_FALSE(queryDeviceFormat(0, 2));
  EXPECT_FALSE(queryDeviceFormat(44100, 3));
  EXPECT_EQ(openAudioDevice(44100, 0, completion), nullptr);
  EXPECT_EQ(openAudioDevice(44100, 2, nullptr), nullptr);
}

}  // namespace
}  // namespace zem::platform
