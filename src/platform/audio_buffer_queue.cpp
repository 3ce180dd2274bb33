/*
 * Runs a ring of buffer pointers in which held buffers start at head and waiting ones follow, so
 * held never exceeds count. Enqueueing adds at the tail, draining turns waiting buffers into held
 * ones, and completing or flushing removes from the head and signals the event.
 */
#include "platform/audio_buffer_queue.h"

#include <cstring>

namespace zem::platform {

namespace {

std::uint32_t slotAt(const AudioBufferQueue& queue, std::uint32_t index) {
  return (queue.head + index) % kAudioQueueCapacity;
}

void completeOldest(AudioBufferQueue& queue) {
  AudioBuffer* buffer = queue.slots[queue.head];
  queue.slots[queue.head] = nullptr;
  queue.head = slotAt(queue, 1);
  queue.count -= 1;
  if (queue.held > 0) {
    queue.held -= 1;
  } else {
    // With nothing held, the removed buffer was the one offset counted into; keeping it would
    // start the next buffer partway in.
    queue.offset = 0;
  }
  // `queued` drops first: an owner that sees `done` may write the buffer again.
  buffer->queued.store(false);
  buffer->done.store(true);
  setEvent(queue.completion);
}

}  // namespace

bool enqueueAudioBuffer(AudioBufferQueue& queue, AudioBuffer* buffer) {
  // A refused buffer keeps its flags. With frameBytes 4, a length of 10 is refused as a broken
  // frame.
  if (buffer == nullptr || buffer->queued.load() || queue.frameBytes == 0 ||
      buffer->length % queue.frameBytes != 0 || (buffer->length != 0 && buffer->data == nullptr) ||
      queue.count == kAudioQueueCapacity) {
    return false;
  }
  buffer->done.store(false);
  buffer->queued.store(true);
  queue.slots[slotAt(queue, queue.count)] = buffer;
  queue.count += 1;
  return true;
}

std::size_t drainAudioQueue(AudioBufferQueue& queue, std::uint8_t* out, std::size_t size) {
  std::size_t copied = 0;
  while (queue.held < queue.count) {
    const std::uint32_t slot = slotAt(queue, queue.held);
    const AudioBuffer* buffer = queue.slots[slot];
    const std::size_t left = buffer->length - queue.offset;
    const std::size_t take = left < size - copied ? left : size - copied;
    if (take > 0) {
      std::memcpy(out + copied, reinterpret_cast<const std::uint8_t*>(buffer->data) + queue.offset,
                  take);
      copied += take;
      queue.offset += static_cast<std::uint32_t>(take);
    }
    // A zero-length buffer passes this test even when `out` is full, so it becomes held at once.
    if (queue.offset < buffer->length) {
      break;
    }
    // streamed grows only after the loop, so copied is added: 1000 streamed and 200 copied give an
    // end of 1200.
    queue.ends[slot] = queue.streamed + copied;
    queue.held += 1;
    queue.offset = 0;
  }
  queue.streamed += copied;
  return copied;
}

void padAudioStream(AudioBufferQueue& queue, std::size_t bytes) { queue.streamed += bytes; }

std::uint64_t waitingAudioBytes(const AudioBufferQueue& queue) {
  std::uint64_t bytes = 0;
  for (std::uint32_t i = queue.held; i < queue.count; ++i) {
    bytes += queue.slots[slotAt(queue, i)]->length;
  }
  // offset is 0 when nothing waits, so this cannot go below zero.
  return bytes - queue.offset;
}

void completeAudioPlayedTo(AudioBufferQueue& queue, std::uint64_t played) {
  // Ends never decrease from head onwards, so the first unplayed one stops the loop.
  while (queue.held > 0 && queue.ends[queue.head] <= played) {
    completeOldest(queue);
  }
}

void flushAudioQueue(AudioBufferQueue& queue) {
  while (queue.count > 0) {
    completeOldest(queue);
  }
}

}  // namespace zem::platform
