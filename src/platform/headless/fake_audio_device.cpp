#include "platform/headless/fake_audio_device.h"

#include <mutex>

#include "platform/audio_buffer_queue.h"
#include "platform/audio_device.h"

namespace zem::platform {

struct AudioDevice {
  AudioBufferQueue queue;
};

namespace {

struct Fake {
  std::mutex lock;
  std::vector<std::uint32_t> rates;
  FakeAudioState state;
  AudioDevice device;
  std::vector<std::int16_t> played;
};

Fake& fake() {
  static Fake instance;
  return instance;
}

bool takes(const Fake& f, std::uint32_t sampleRate, std::uint32_t channels) {
  if (sampleRate == 0 || (channels != 1 && channels != 2)) {
    return false;
  }
  if (f.rates.empty()) {
    return true;
  }
  for (std::uint32_t rate : f.rates) {
    if (rate == sampleRate) {
      return true;
    }
  }
  return false;
}

}  // namespace

void fakeAudioAcceptRates(const std::uint32_t* rates, std::size_t count) {
  Fake& f = fake();
  std::lock_guard<std::mutex> hold(f.lock);
  f.rates.assign(rates, rates + count);
}

void fakeAudioClear() {
  Fake& f = fake();
  std::lock_guard<std::mutex> hold(f.lock);
  f.rates.clear();
  f.played.clear();
  f.state = FakeAudioState{};
}

FakeAudioState fakeAudioState() {
  Fake& f = fake();
  std::lock_guard<std::mutex> hold(f.lock);
  FakeAudioState state = f.state;
  state.queued = f.state.open ? f.device.queue.count : 0;
  return state;
}

std::size_t fakeAudioComplete(std::size_t count) {
  Fake& f = fake();
  std::lock_guard<std::mutex> hold(f.lock);
  if (!f.state.open) {
    return 0;
  }
  AudioBufferQueue& queue = f.device.queue;
  std::size_t completed = 0;
  while (completed < count && queue.count > 0) {
    const AudioBuffer* buffer = queue.slots[queue.head];
    const std::size_t start = f.played.size();
    f.played.resize(start + buffer->length / 2);
    drainAudioQueue(queue, reinterpret_cast<std::uint8_t*>(f.played.data() + start),
                    buffer->length);
    completed += 1;
  }
  return completed;
}

std::vector<std::int16_t> fakeAudioPlayed() {
  Fake& f = fake();
  std::lock_guard<std::mutex> hold(f.lock);
  return f.played;
}

bool queryDeviceFormat(std::uint32_t sampleRate, std::uint32_t channels) {
  Fake& f = fake();
  std::lock_guard<std::mutex> hold(f.lock);
  return takes(f, sampleRate, channels);
}

AudioDeviceHandle openAudioDevice(std::uint32_t sampleRate, std::uint32_t channels,
                                  EventHandle completion) {
  Fake& f = fake();
  std::lock_guard<std::mutex> hold(f.lock);
  if (f.state.open || completion == nullptr || !takes(f, sampleRate, channels)) {
    return nullptr;
  }
  f.device = AudioDevice{};
  f.device.queue.frameBytes = channels * 2;
  f.device.queue.completion = completion;
  f.state.open = true;
  f.state.sampleRate = sampleRate;
  f.state.channels = channels;
  f.state.opens += 1;
  return &f.device;
}

bool writeAudioBuffer(AudioDeviceHandle device, AudioBuffer* buffer) {
  Fake& f = fake();
  std::lock_guard<std::mutex> hold(f.lock);
  return device == &f.device && f.state.open && enqueueAudioBuffer(device->queue, buffer);
}

bool resetAudioDevice(AudioDeviceHandle device) {
  Fake& f = fake();
  std::lock_guard<std::mutex> hold(f.lock);
  if (device != &f.device || !f.state.open) {
    return false;
  }
  flushAudioQueue(device->queue);
  f.state.resets += 1;
  return true;
}

void closeAudioDevice(AudioDeviceHandle device) {
  Fake& f = fake();
  std::lock_guard<std::mutex> hold(f.lock);
  if (device != &f.device || !f.state.open) {
    return;
  }
  flushAudioQueue(device->queue);
  f.state.open = false;
  f.state.closes += 1;
}

}  // namespace zem::platform
