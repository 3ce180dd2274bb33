// The audio device on SDL audio. SDL pulls sound through a callback on its
// own thread; the callback plays the queued buffers in order and silence when
// none is queued.

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <new>

#include "platform/audio_buffer_queue.h"
#include "platform/audio_device.h"

namespace zem::platform {

struct AudioDevice {
  SDL_AudioDeviceID id = 0;
  AudioBufferQueue queue;
  bool started = false;
};

namespace {

// SDL's subsystem counting is not thread-safe; the main thread queries while
// the playback thread may open or close.
std::mutex& sdlAudioLock() {
  static std::mutex lock;
  return lock;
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

void SDLCALL playQueued(void* userData, Uint8* stream, int size) {
  AudioDevice* device = static_cast<AudioDevice*>(userData);
  const std::size_t copied =
      drainAudioQueue(device->queue, stream, static_cast<std::size_t>(size));
  std::memset(stream + copied, 0, static_cast<std::size_t>(size) - copied);
}

}  // namespace

bool queryDeviceFormat(std::uint32_t sampleRate, std::uint32_t channels) {
  if (!validFormat(sampleRate, channels)) {
    return false;
  }
  std::lock_guard<std::mutex> hold(sdlAudioLock());
  if (!initSdlAudio()) {
    return false;
  }
  // Letting SDL change everything shows what the device itself would use;
  // the format is native only when nothing had to change.
  SDL_AudioSpec wanted = wantedSpec(sampleRate, channels);
  wanted.callback = nullptr;
  SDL_AudioSpec obtained;
  const SDL_AudioDeviceID id =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (id == 0) {
    return false;
  }
  SDL_CloseAudioDevice(id);
  return obtained.freq == wanted.freq && obtained.channels == wanted.channels &&
         obtained.format == wanted.format;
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
  {
    std::lock_guard<std::mutex> hold(sdlAudioLock());
    // With no changes allowed SDL converts to the hardware's format itself,
    // so the callback always sees exactly the format asked for.
    if (initSdlAudio()) {
      device->id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    }
  }
  if (device->id == 0) {
    delete device;
    return nullptr;
  }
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
  {
    std::lock_guard<std::mutex> hold(sdlAudioLock());
    // Closing waits for a running callback, so nothing touches the queue after.
    SDL_CloseAudioDevice(device->id);
  }
  flushAudioQueue(device->queue);
  delete device;
}

}  // namespace zem::platform
