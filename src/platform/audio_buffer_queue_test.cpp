/*
 * Checks when queued audio buffers complete. Draining samples only hands them on; a buffer is done
 * once the reported played position reaches its end in the stream, or when the queue is flushed.
 * The tests act as the device, draining samples and reporting positions in bytes. Those positions
 * run on across buffers and silence, so later numbers in a test build on its earlier steps.
 */
#include "platform/audio_buffer_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/event.h"

namespace zem::platform {
namespace {

class BufferQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    queue.frameBytes = 2;  // mono
    queue.completion = createEvent(false, false);
  }
  void TearDown() override { closeEvent(queue.completion); }
  void give(AudioBuffer& buffer, std::vector<std::int16_t>& samples) {
    buffer.data = samples.data();
    buffer.length = static_cast<std::uint32_t>(samples.size() * 2);
    ASSERT_TRUE(enqueueAudioBuffer(queue, &buffer));
  }
  std::vector<std::int16_t> drain(std::size_t samples) {
    std::vector<std::int16_t> out(samples);
    // Cutting the vector to what was really drained lets a comparison notice a short drain, such
    // as 2 samples when 4 were asked for.
    out.resize(drainAudioQueue(queue, reinterpret_cast<std::uint8_t*>(out.data()), samples * 2) /
               2);
    return out;
  }
  bool signalled() { return waitEvent(queue.completion, 0) == WaitResult::kFirst; }

  AudioBufferQueue queue;
};

TEST_F(BufferQueue, ABufferHandedOnIsHeldUntilThePlayedPositionPassesItsEnd) {
  std::vector<std::int16_t> a = {1, 2, 3, 4}, b = {5, 6, 7, 8};
  AudioBuffer first, second;
  give(first, a);
  give(second, b);
  EXPECT_EQ(drain(3), (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(drain(3), (std::vector<std::int16_t>{4, 5, 6}));
  EXPECT_EQ(queue.held, 1u);
  // Of 16 bytes queued, 12 were drained in two goes of 3 samples, so 4 still wait.
  EXPECT_EQ(waitingAudioBytes(queue), 4u);
  EXPECT_FALSE(first.done.load()) << "handed on is not played";

  completeAudioPlayedTo(queue, 7);  // one byte short of its end
  EXPECT_FALSE(first.done.load());
  EXPECT_FALSE(signalled());
  completeAudioPlayedTo(queue, 8);
  EXPECT_TRUE(first.done.load());
  EXPECT_FALSE(first.queued.load());
  EXPECT_TRUE(signalled());
  EXPECT_FALSE(second.done.load());

  // Silence while dry moves the positions of what comes after it.
  EXPECT_EQ(drain(4), (std::vector<std::int16_t>{7, 8}));
  // The first two buffers end at byte 16 and the silence at 20, so the one sample of the third
  // covers bytes 20 to 22.
  padAudioStream(queue, 4);
  std::vector<std::int16_t> c = {9};
  AudioBuffer third;
  give(third, c);
  EXPECT_EQ(drain(1), (std::vector<std::int16_t>{9}));
  completeAudioPlayedTo(queue, 18);
  EXPECT_TRUE(second.done.load());
  EXPECT_FALSE(third.done.load()) << "its end lies after the silence, at 22";
  completeAudioPlayedTo(queue, 22);
  EXPECT_TRUE(third.done.load());
  EXPECT_EQ(queue.count, 0u);
}

TEST_F(BufferQueue, FlushCompletesHeldPartAndUnplayedBuffersInOrder) {
  std::vector<std::int16_t> a = {1, 2}, b = {3, 4, 5};
  AudioBuffer held, partial, zero;
  give(held, a);
  give(partial, b);
  zero.data = nullptr;
  zero.length = 0;
  ASSERT_TRUE(enqueueAudioBuffer(queue, &zero));
  // Takes both samples of the first buffer and one of the second, so the flush meets one held, one
  // partly drained and one empty buffer.
  drain(3);
  ASSERT_EQ(queue.held, 1u);
  flushAudioQueue(queue);
  for (const AudioBuffer* buffer : {&held, &partial, &zero}) {
    EXPECT_TRUE(buffer->done.load());
    EXPECT_FALSE(buffer->queued.load());
  }
  EXPECT_EQ(queue.count, 0u);
  EXPECT_EQ(queue.held, 0u);
  // A partly played buffer written again starts from its beginning.
  give(partial, b);
  EXPECT_EQ(drain(3), (std::vector<std::int16_t>{3, 4, 5}));
}

}  // namespace
}  // namespace zem::platform
