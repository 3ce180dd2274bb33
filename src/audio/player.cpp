/*
 * Plays 16-bit audio from a render callback on a thread of its own, through a ring of buffers.
 * startPlayer sets up the shared Player and starts playbackThread; play fills and queues buffers
 * until the output ends, something fails or stopPlayer sets the stop event. The thread then posts
 * the end message with its generation, which a receiver can compare with playerGeneration to spot
 * a stale one.
 */
#include "audio/player.h"

#include <new>

#include "platform/message_loop.h"

namespace zem {

using platform::AudioBuffer;
using platform::AudioDeviceHandle;
using platform::WaitResult;

namespace {

constexpr std::uint32_t kPlayerBufferSamples = kPlayerBufferBytes / 2;

// A zero timeout makes this a poll. The event must stay set afterwards, as the loops in play test
// it again.
bool stopRequested(const Player& p) {
  return platform::waitEvent(p.stopEvent, 0) == WaitResult::kFirst;
}

// Plays until the output ends, a failure or a stop; returns the failure
// message or nullptr. The device is reset and closed before it returns.
const char* play(Player& p) {
  AudioDeviceHandle device = platform::openAudioDevice(p.sampleRate, p.channels, p.bufferEvent);
  if (device == nullptr) return "unsupported audio format";

  const std::uint32_t frameBytes = p.channels * 2;
  const std::int32_t framesPerBuffer = static_cast<std::int32_t>(kPlayerBufferBytes / frameBytes);
  // done is also false for a buffer never written, so queued tells which buffers were handed to
  // the device.
  bool queued[kPlayerBufferCount] = {};
  int queuedCount = 0;
  int next = 0;
  bool ending = false;
  const char* failure = nullptr;
  for (;;) {
    if (stopRequested(p)) break;
    for (int i = 0; i < kPlayerBufferCount; ++i) {
      if (queued[i] && p.headers[i].done.load(std::memory_order_acquire)) {
        queued[i] = false;
        queuedCount -= 1;
      }
    }
    // Refills in ring order and stops at the first buffer still queued, which keeps the sound in
    // sequence.
    while (!ending && !queued[next] && failure == nullptr) {
      // Leaves only the inner loop; the wait below then returns at once on the set event, and the
      // outer check ends playback.
      if (stopRequested(p)) break;
      AudioBuffer& header = p.headers[next];
      std::int16_t* data = p.buffer + next * kPlayerBufferSamples;
      const std::int32_t n = p.renderFn(p.userData, data, framesPerBuffer);
      if (n < 0) {
        failure = "source read failed";
      } else if (n == 0) {
        // Rendering stops here, but queued buffers still play out; the outer loop ends when none
        // is left.
        ending = true;
      } else if (n > framesPerBuffer) {
        failure = "audio playback failed";
      } else {
        header.data = data;
        // A short last render queues only its own frames: 1000 stereo frames are 4000 bytes.
        header.length = static_cast<std::uint32_t>(n) * frameBytes;
        if (!platform::writeAudioBuffer(device, &header)) {
          failure = "audio playback failed";
        } else {
          queued[next] = true;
          queuedCount += 1;
          next = (next + 1) % kPlayerBufferCount;
        }
      }
    }
    if (failure != nullptr) break;
    if (ending && queuedCount == 0) break;
    if (platform::waitEither(p.stopEvent, p.bufferEvent, platform::kWaitForever) ==
        WaitResult::kFailed) {
      failure = "audio playback failed";
      break;
    }
  }
  platform::resetAudioDevice(device);
  platform::closeAudioDevice(device);
  return failure;
}

std::uint32_t playbackThread(void* parameter) {
  Player& p = *static_cast<Player*>(parameter);
  // Without the right to raise it, the thread plays at normal priority.
  platform::raiseThreadPriority();
  // p.generation may already have moved on if a stop came, so the thread uses the number stored
  // for it before it started.
  const std::uint32_t generation = p.threadGeneration;
  const char* failure = play(p);
  // Set before the post so that the end message's receiver finds it.
  if (failure != nullptr) p.message = failure;
  platform::postMessage(p.notifyWindow, p.endMessage, generation, 0);
  return 0;
}

void closeEvents(Player& p) {
  platform::closeEvent(p.stopEvent);
  platform::closeEvent(p.bufferEvent);
  p.stopEvent = nullptr;
  p.bufferEvent = nullptr;
}

}  // namespace

Player& player() {
  static Player instance;
  return instance;
}

bool startPlayer(platform::Window notifyWindow, std::uint32_t endMessage, std::uint32_t rate,
                 std::uint32_t channels, PlayerRenderFn renderFn, void* userData) {
  stopPlayer();
  Player& p = player();
  p.notifyWindow = notifyWindow;
  p.endMessage = endMessage;
  p.sampleRate = rate;
  p.channels = channels;
  p.renderFn = renderFn;
  p.userData = userData;
  p.message = nullptr;
  if (rate == 0 || (channels != 1 && channels != 2) || renderFn == nullptr) {
    p.message = "unsupported audio format";
  } else {
    if (p.buffer == nullptr) {
      p.buffer = new (std::nothrow) std::int16_t[kPlayerBufferCount * kPlayerBufferSamples];
    }
    p.stopEvent = platform::createEvent(true, false);
    p.bufferEvent = platform::createEvent(false, false);
    if (p.buffer == nullptr || p.stopEvent == nullptr || p.bufferEvent == nullptr) {
      p.message = "not enough memory";
    } else {
      for (AudioBuffer& header : p.headers) header.done.store(false);
      p.threadGeneration = p.generation;
      p.thread = platform::startThread(playbackThread, &p);
      if (p.thread == nullptr) p.message = "cannot start playback";
    }
  }
  if (p.thread != nullptr) return true;
  // Closes whichever events were created and leaves p.message in place for playerMessage.
  stopPlayer();
  return false;
}

void stopPlayer() {
  Player& p = player();
  // Raised even when idle; an end message from the old thread no longer matches.
  p.generation += 1;
  if (p.thread != nullptr) {
    platform::setEvent(p.stopEvent);
    // The join has to precede closeEvents because the thread may still be waiting on those events.
    platform::joinThread(p.thread);
    p.thread = nullptr;
  }
  closeEvents(p);
}

// Stays true after the output has ended, until stopPlayer clears the handle.
bool isPlaying() { return player().thread != nullptr; }
std::uint32_t playerGeneration() { return player().generation; }
const char* playerMessage() { return player().message; }

void shutdownPlayer() {
  stopPlayer();
  Player& p = player();
  // Freed only after the stop, since the thread renders into this buffer.
  delete[] p.buffer;
  p.buffer = nullptr;
}

}  // namespace zem
