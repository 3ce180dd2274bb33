#pragma once
// The in-order queue of written audio buffers that both device backends keep.
// Not thread-safe by itself: each backend holds its own lock around it.
//
// A buffer goes through two stages. Its bytes are first handed on to the
// device (drainAudioQueue); it is then held, because the device has not
// played them yet, until the device reports that the stream has been played
// past its last byte (completeAudioPlayedTo). Only then is it done. Positions
// count every byte handed on since the device opened, silence included.

#include <cstddef>
#include <cstdint>

#include "platform/audio_device.h"

namespace zem::platform {

struct AudioBufferQueue {
  AudioBuffer* slots[kAudioQueueCapacity] = {};
  // Stream position just past the last byte of each held buffer.
  std::uint64_t ends[kAudioQueueCapacity] = {};
  std::uint32_t head = 0;   // index of the oldest buffer
  std::uint32_t count = 0;  // buffers held or waiting
  std::uint32_t held = 0;   // of them, the oldest ones already handed on whole
  std::uint32_t offset = 0;  // bytes of the oldest waiting buffer already handed on
  std::uint64_t streamed = 0;
  std::uint32_t frameBytes = 0;
  EventHandle completion = nullptr;
};

// Checks a buffer for writing and appends it; the checks of writeAudioBuffer.
bool enqueueAudioBuffer(AudioBufferQueue& queue, AudioBuffer* buffer);

// Copies up to `size` bytes of waiting audio into `out` and returns how many
// it copied (less than `size` only when no buffer is left waiting). Buffers
// it finishes are held, not done.
std::size_t drainAudioQueue(AudioBufferQueue& queue, std::uint8_t* out, std::size_t size);

// The device played `bytes` of silence because nothing was waiting.
void padAudioStream(AudioBufferQueue& queue, std::size_t bytes);

// Bytes of audio waiting to be handed on.
std::uint64_t waitingAudioBytes(const AudioBufferQueue& queue);

// Completes, oldest first, every held buffer whose last byte lies before
// stream position `played`.
void completeAudioPlayedTo(AudioBufferQueue& queue, std::uint64_t played);

// Completes every queued buffer, held or waiting, oldest first.
void flushAudioQueue(AudioBufferQueue& queue);

}  // namespace zem::platform
