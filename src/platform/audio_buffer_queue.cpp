#include "platform/audio_buffer_queue.h"

#include <cstring>

namespace zem::platform {

namespace {

void completeOldest(AudioBufferQueue& queue) {
  AudioBuffer* buffer = queue.slots[queue.head];
  queue.slots[queue.head] = nullptr;
  queue.head = (queue.head + 1) % kAudioQueueCapacity;
  queue.count -= 1;
  queue.offset = 0;
  // `queued` drops first: an owner that sees `done` may write the buffer again.
  buffer->queued.store(false);
  buffer->done.store(true);
  setEvent(queue.completion);
}

}  // namespace

bool enqueueAudioBuffer(AudioBufferQueue& queue, AudioBuffer* buffer) {
  if (buffer == nullptr || buffer->queued.load() || queue.frameBytes == 0 ||
      buffer->length % queue.frameBytes != 0 || (buffer->length != 0 && buffer->data == nullptr) ||
      queue.count == kAudioQueueCapacity) {
    return false;
  }
  buffer->done.store(false);
  buffer->queued.store(true);
  queue.slots[(queue.head + queue.count) % kAudioQueueCapacity] = buffer;
  queue.count += 1;
  return true;
}

std::size_t drainAudioQueue(AudioBufferQueue& queue, std::uint8_t* out, std::size_t size) {
  std::size_t copied = 0;
  while (queue.count > 0) {
    AudioBuffer* buffer = queue.slots[queue.head];
    const std::size_t left = buffer->length - queue.offset;
    const std::size_t take = left < size - copied ? left : size - copied;
    if (take > 0) {
      std::memcpy(out + copied, reinterpret_cast<const std::uint8_t*>(buffer->data) + queue.offset,
                  take);
      copied += take;
      queue.offset += static_cast<std::uint32_t>(take);
    }
    if (queue.offset < buffer->length) {
      break;
    }
    completeOldest(queue);
  }
  return copied;
}

void flushAudioQueue(AudioBufferQueue& queue) {
  while (queue.count > 0) {
    completeOldest(queue);
  }
}

}  // namespace zem::platform
