// The audio device on SDL audio. SDL pulls sound through a callback on its
// own thread; the callback plays the queued buffers in order and silence when
// none is queued. A buffer is done only once the device has played it: SDL
// and the device still hold what the last callbacks handed on.

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/audio_buffer_queue.h"
#include "platform/audio_device.h"

namespace zem::platform {

struct AudioDevice {
  SDL_AudioDeviceID id = 0;
  AudioBufferQueue queue;
  std::uint64_t heldBytes = 0;
  bool started = false;
};

namespace {

// When SDL calls for a period, the device still holds at most one earlier
// period unplayed (SDL's drivers keep two periods of buffer and ask as soon
// as one is free), and SDL's converter, when the hardware's format differs,
// at most one more. Everything handed on before those has been played.
constexpr std::uint64_t kHeldPeriods = 2;

// Answers of queryDeviceFormat, filled by probes and by opens, so that the
// device is opened once per format at most. The default device may change
// while ZEM runs; a stale answer costs only a needless (or a missing)
// resampler in front of SDL's own conversion, never wrong sound.
struct FormatAnswer {
  std::uint32_t sampleRate = 0;
  std::uint32_t channels = 0;
  bool native = false;
};

// SDL's subsystem counting is not thread-safe; the main thread queries while
// the playback thread may open or close.
std::mutex& sdlAudioLock() {
  static std::mutex lock;
  return lock;
}

// Guarded by sdlAudioLock.
std::vector<FormatAnswer>& formatAnswers() {
  static std::vector<FormatAnswer> answers;
  return answers;
}

const FormatAnswer* knownFormat(std::uint32_t sampleRate, std::uint32_t channels) {
  for (const FormatAnswer& answer : formatAnswers()) {
    if (answer.sampleRate == sampleRate && answer.channels == channels) {
      return &answer;
    }
  }
  return nullptr;
}

bool initSdlAudio() {
  return SDL_WasInit(SDL_INIT_AUDIO) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

bool validFormat(std::uint32_t sampleRate, std::uint32_t channels) {
  return sampleRate != 0 && sampleRate <= 0x7FFFFFFFu && (channels == 1 || channels == 2);
}

SDL_AudioSpec wantedSpec(std::uint32_t sampleRate, std::uint32_t channels) {
  SDL_AudioSpec spec;
  std::memset(&spec, 0, sizeof spec);
  spec.freq = static_cast<int>(sampleRate);
  spec.format = AUDIO_S16SYS;
  spec.channels = static_cast<Uint8>(channels);
  spec.samples = 2048;
  return spec;
}

bool sameFormat(const SDL_AudioSpec& wanted, const SDL_AudioSpec& obtained) {
  return obtained.freq == wanted.freq && obtained.channels == wanted.channels &&
         obtained.format == wanted.format;
}

void SDLCALL playQueued(void* userData, Uint8* stream, int size) {
  AudioDevice* device = static_cast<AudioDevice*>(userData);
  AudioBufferQueue& queue = device->queue;
  if (queue.streamed > device->heldBytes) {
    completeAudioPlayedTo(queue, queue.streamed - device->heldBytes);
  }
  const std::size_t copied = drainAudioQueue(queue, stream, static_cast<std::size_t>(size));
  std::memset(stream + copied, 0, static_cast<std::size_t>(size) - copied);
  padAudioStream(queue, static_cast<std::size_t>(size) - copied);
}

// Opens the default output for a format; `native` tells whether SDL had to
// convert it. Holds sdlAudioLock.
SDL_AudioDeviceID openNative(SDL_AudioSpec& wanted, SDL_AudioSpec& obtained, bool& native) {
  // Letting SDL change everything shows what the device itself would use.
  SDL_AudioDeviceID id =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
  native = id != 0 && sameFormat(wanted, obtained);
  if (id != 0 && !native) {
    // SDL then converts to the device's format itself, so that the callback
    // always sees exactly the format asked for.
    SDL_CloseAudioDevice(id);
    id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  }
  return id;
}

void remember(std::uint32_t sampleRate, std::uint32_t channels, bool native) {
  if (knownFormat(sampleRate, channels) == nullptr) {
    formatAnswers().push_back(FormatAnswer{sampleRate, channels, native});
  }
}

}  // namespace

bool queryDeviceFormat(std::uint32_t sampleRate, std::uint32_t channels) {
  if (!validFormat(sampleRate, channels)) {
    return false;
  }
  std::lock_guard<std::mutex> hold(sdlAudioLock());
  if (const FormatAnswer* known = knownFormat(sampleRate, channels)) {
    return known->native;
  }
  if (!initSdlAudio()) {
    return false;
  }
  SDL_AudioSpec wanted = wantedSpec(sampleRate, channels);
  wanted.callback = nullptr;
  SDL_AudioSpec obtained;
  const SDL_AudioDeviceID id =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (id == 0) {
    // No device now is no answer: a later query tries again.
    return false;
  }
  SDL_CloseAudioDevice(id);
  const bool native = sameFormat(wanted, obtained);
  remember(sampleRate, channels, native);
  return native;
}

AudioDeviceHandle openAudioDevice(std::uint32_t sampleRate, std::uint32_t channels,
                                  EventHandle completion) {
  if (!validFormat(sampleRate, channels) || completion == nullptr) {
    return nullptr;
  }
  AudioDevice* device = new (std::nothrow) AudioDevice;
  if (device == nullptr) {
    return nullptr;
  }
  device->queue.frameBytes = channels * 2;
  device->queue.completion = completion;
  SDL_AudioSpec wanted = wantedSpec(sampleRate, channels);
  wanted.callback = playQueued;
  wanted.userdata = device;
  SDL_AudioSpec obtained;
  {
    std::lock_guard<std::mutex> hold(sdlAudioLock());
    if (initSdlAudio()) {
      bool native = false;
      device->id = openNative(wanted, obtained, native);
      if (device->id != 0) {
        remember(sampleRate, channels, native);
      }
    }
  }
  if (device->id == 0) {
    delete device;
    return nullptr;
  }
  device->heldBytes = kHeldPeriods * obtained.size;
  return device;
}

bool writeAudioBuffer(AudioDeviceHandle device, AudioBuffer* buffer) {
  if (device == nullptr) {
    return false;
  }
  SDL_LockAudioDevice(device->id);
  const bool queued = enqueueAudioBuffer(device->queue, buffer);
  SDL_UnlockAudioDevice(device->id);
  // The device starts paused and runs from the first buffer on, so that no
  // silence precedes the sound.
  if (queued && !device->started) {
    device->started = true;
    SDL_PauseAudioDevice(device->id, 0);
  }
  return queued;
}

bool resetAudioDevice(AudioDeviceHandle device) {
  if (device == nullptr) {
    return false;
  }
  SDL_LockAudioDevice(device->id);
  flushAudioQueue(device->queue);
  SDL_UnlockAudioDevice(device->id);
  return true;
}

void closeAudioDevice(AudioDeviceHandle device) {
  if (device == nullptr) {
    return;
  }
  // Once the queue is empty and the event forgotten, under the callback's
  // lock, nothing of the caller's is touched again.
  SDL_LockAudioDevice(device->id);
  flushAudioQueue(device->queue);
  device->queue.completion = nullptr;
  SDL_UnlockAudioDevice(device->id);
  SDL_PauseAudioDevice(device->id, 1);
  // SDL's close joins its audio thread, which sleeps two periods for the
  // device to drain before it ends: a tenth of a second that a stop must not
  // wait for. The close finishes on a thread of its own.
  std::thread([device] {
    {
      std::lock_guard<std::mutex> hold(sdlAudioLock());
      SDL_CloseAudioDevice(device->id);
    }
    delete device;
  }).detach();
}

}  // namespace zem::platform
