/*
 * Stands in for the sound device with a single static Fake, whose one mutex covers both the device
 * calls and the test controls. Written buffers wait in the device's queue until play moves their
 * bytes into the record. play is reached in two ways: fakeAudioComplete asks for whole buffers,
 * and clockMoved asks for as many bytes as the headless clock says are due. The counters and the
 * record outlive a close, so a test can read them afterwards.
 */
#include "platform/headless/fake_audio_device.h"

#include <limits>
#include <mutex>

#include "platform/audio_buffer_queue.h"
#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"

namespace zem::platform {

struct AudioDevice {
  AudioBufferQueue queue;
};

namespace {

// Means that no failure is set; writeAudioBuffer does not count this value down.
constexpr std::size_t kNoFailure = std::numeric_limits<std::size_t>::max();

struct Fake {
  std::mutex lock;
  std::vector<std::uint32_t> rates;
  FakeAudioState state;
  AudioDevice device;
  std::vector<std::int16_t> played;
  std::size_t writesBeforeFailure = kNoFailure;
  bool inTime = false;
  bool running = false;       // written to since open: the clock plays it
  std::uint32_t startTick = 0;  // the clock when it began to run
};

Fake& fake() {
  static Fake instance;
  return instance;
}

// An empty rate list takes any rate but 0; the channel check comes first and no list can widen it.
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

// Hands `bytes` of the stream on: waiting audio into the record, silence for
// the rest. Holds the lock.
void play(Fake& f, std::uint64_t bytes) {
  AudioBufferQueue& queue = f.device.queue;
  const std::uint64_t waiting = waitingAudioBytes(queue);
  const std::size_t audio = static_cast<std::size_t>(bytes < waiting ? bytes : waiting);
  const std::size_t start = f.played.size();
  // The count is in bytes and the record in 16-bit samples, hence the halving.
  f.played.resize(start + audio / 2);
  drainAudioQueue(queue, reinterpret_cast<std::uint8_t*>(f.played.data() + start), audio);
  padAudioStream(queue, static_cast<std::size_t>(bytes - audio));
  // Only bytes beyond the waiting audio count as silence. With 8 bytes due, 4 waiting and mono
  // frames of 2 bytes, that is 2 silent frames.
  f.state.silentFrames += (bytes - audio) / queue.frameBytes;
  // What has been streamed counts as heard at once, so a buffer completes in the same call that
  // plays its last byte.
  completeAudioPlayedTo(queue, queue.streamed);
}

void clockMoved(std::uint32_t now, void*) {
  Fake& f = fake();
  std::lock_guard<std::mutex> hold(f.lock);
  if (!f.inTime || !f.state.open || !f.running) {
    return;
  }
  // The clock starts again from 0 with every startPlatform.
  if (now < f.startTick) {
    // Without this the unsigned difference below would wrap to a huge number of frames.
    f.startTick = now;
  }
  // Counted from the start each time and not per step, so rounding never adds up: at 44100 Hz, 1
  // ms gives 44 frames but 10 ms gives exactly 441. The 64-bit product keeps long runs from
  // overflowing.
  const std::uint64_t frames =
      static_cast<std::uint64_t>(now - f.startTick) * f.state.sampleRate / 1000;
  AudioBufferQueue& queue = f.device.queue;
  const std::uint64_t target = frames * queue.frameBytes;
  if (target > queue.streamed) {
    play(f, target - queue.streamed);
  }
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
  f.writesBeforeFailure = kNoFailure;
  // The listener is removed only if this fake had set it, which leaves one set by other code in
  // place.
  if (f.inTime) {
    f.inTime = false;
    headless::setClockListener(nullptr, nullptr);
  }
}

FakeAudioState fakeAudioState() {
  Fake& f = fake();
  std::lock_guard<std::mutex> hold(f.lock);
  FakeAudioState state = f.state;
  // The count is read from the queue when asked, since state.queued is not kept up to date
  // elsewhere.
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
    // The clock may already have played part of the head buffer, so only its remaining bytes are
    // due. That never exceeds what is waiting, so no silence is added here.
    play(f, queue.slots[queue.head]->length - queue.offset);
    completed += 1;
  }
  return completed;
}

void fakeAudioPlayInTime(bool on) {
  Fake& f = fake();
  std::lock_guard<std::mutex> hold(f.lock);
  f.inTime = on;
  headless::setClockListener(on ? &clockMoved : nullptr, nullptr);
}

void fakeAudioFailWrites(std::size_t successes) {
  Fake& f = fake();
  std::lock_guard<std::mutex> hold(f.lock);
  f.writesBeforeFailure = successes;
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
  // A new queue and a cleared running flag go together: the stream position and the clock start
  // must both belong to this opening.
  f.device = AudioDevice{};
  f.device.queue.frameBytes = channels * 2;
  f.device.queue.completion = completion;
  f.running = false;
  f.state.open = true;
  f.state.sampleRate = sampleRate;
  f.state.channels = channels;
  f.state.opens += 1;
  return &f.device;
}

bool writeAudioBuffer(AudioDeviceHandle device, AudioBuffer* buffer) {
  Fake& f = fake();
  std::lock_guard<std::mutex> hold(f.lock);
  if (device != &f.device || !f.state.open) {
    return false;
  }
  // Tested before the queue sees the buffer, so a refused buffer stays unqueued. Once at 0 the
  // count stays there, and every later write fails too.
  if (f.writesBeforeFailure == 0) {
    f.state.failedWrites += 1;
    return false;
  }
  if (!enqueueAudioBuffer(device->queue, buffer)) {
    return false;
  }
  if (f.writesBeforeFailure != kNoFailure) {
    f.writesBeforeFailure -= 1;
  }
  f.state.writes += 1;
  // Time runs from the first write and not from the open; later writes must not move the start, or
  // frames already played would be due again.
  if (!f.running) {
    f.running = true;
    f.startTick = tickCount();
  }
  return true;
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
  // A null handle or a second close ends here, which lets callers close without checking.
  if (device != &f.device || !f.state.open) {
    return;
  }
  flushAudioQueue(device->queue);
  f.state.open = false;
  f.state.closes += 1;
}

}  // namespace zem::platform
