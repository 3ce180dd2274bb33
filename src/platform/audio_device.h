#pragma once
// The audio output device: 16-bit PCM buffers played strictly in the order
// they are written. Each buffer is handed back (its `done` flag set) in that
// same order, once its last frame has been played, not merely taken in: the
// device may be closed right after the last buffer is done without cutting
// off the end of the sound. Every completion signals the event given at open
// once.
//
// Thread contract: a device is opened, written, reset and closed by one
// thread (the playback thread); completions happen on the device's own
// thread. A buffer belongs to the device from a successful write until its
// `done` flag reads true; its samples must not be touched in between.
// queryDeviceFormat may be called from any thread, also while another thread
// opens or plays a device.

#include <atomic>
#include <cstdint>

#include "platform/event.h"

namespace zem::platform {

struct AudioBuffer {
  const std::int16_t* data = nullptr;  // interleaved samples
  std::uint32_t length = 0;            // bytes; a whole number of frames
  std::atomic<bool> done{false};       // set by the device, read by the owner
  std::atomic<bool> queued{false};     // the device's own bookkeeping
};

struct AudioDevice;
using AudioDeviceHandle = AudioDevice*;

// Whether the device plays 16-bit PCM at this rate and channel count as it is,
// without converting it, so that the caller can put its own resampler in
// front when it does not. Rate 0 or channels other than 1 or 2: false. The
// answer for a format is learnt once, by opening the device for it or by the
// first query, and then given without touching the device.
bool queryDeviceFormat(std::uint32_t sampleRate, std::uint32_t channels);

// Opens the default output for 16-bit PCM; `completion` (an auto-reset event)
// is set once for every buffer that completes. nullptr when the format is
// invalid, `completion` is missing or there is no device.
AudioDeviceHandle openAudioDevice(std::uint32_t sampleRate, std::uint32_t channels,
                                  EventHandle completion);

// Queues a buffer behind those already written; clears its `done` flag.
// False when the buffer is already queued, its length is not a whole number
// of frames, or the queue is full (kAudioQueueCapacity buffers).
bool writeAudioBuffer(AudioDeviceHandle device, AudioBuffer* buffer);
inline constexpr std::uint32_t kAudioQueueCapacity = 16;

// Stops at once: every queued buffer is handed back unplayed, in order, with
// its completion signal. The device stays open and may be written again.
bool resetAudioDevice(AudioDeviceHandle device);

// Resets and closes: buffers not yet done are handed back, whether or not
// the device had begun playing them. Nothing happens for nullptr.
void closeAudioDevice(AudioDeviceHandle device);

}  // namespace zem::platform
