#pragma once
// The in-order queue of written audio buffers that both device backends keep.
// Not thread-safe by itself: each backend holds its own lock around it.

#include <cstddef>
#include <cstdint>

#include "platform/audio_device.h"

namespace zem::platform {

struct AudioBufferQueue {
  AudioBuffer* slots[kAudioQueueCapacity] = {};
  std::uint32_t head = 0;   // index of the oldest buffer
  std::uint32_t count = 0;
  std::uint32_t offset = 0;  // bytes of the oldest buffer already played
  std::uint32_t frameBytes = 0;
  EventHandle completion = nullptr;
};

// Checks a buffer for writing and appends it; the checks of writeAudioBuffer.
bool enqueueAudioBuffer(AudioBufferQueue& queue, AudioBuffer* buffer);

// Copies up to `size` bytes of queued audio into `out`, completing every
// buffer it finishes, and returns how many bytes it copied (less than `size`
// only when the queue ran dry).
std::size_t drainAudioQueue(AudioBufferQueue& queue, std::uint8_t* out, std::size_t size);

// Completes every queued buffer unplayed, oldest first.
void flushAudioQueue(AudioBufferQueue& queue);

}  // namespace zem::platform
