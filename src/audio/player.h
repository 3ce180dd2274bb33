#pragma once
// Live playback: a worker thread pulls 16-bit frames from a render function
// and streams them to the audio device through a ring of six buffers. The
// thread ends by itself at the end of the output or on a failure and then
// posts the end message to the window it was given; the main thread stops it
// at any moment and joins it.
//
// Thread contract: startPlayer, stopPlayer and the queries belong to the main
// thread. While a thread runs it is the only user of the render function's
// data; the main thread changes nothing of the player until stopPlayer has
// joined it.

#include <cstdint>

#include "platform/audio_device.h"
#include "platform/event.h"
#include "platform/thread.h"
#include "platform/window.h"

namespace zem {

// Fills up to `frames` frames; returns how many it produced, 0 at the end and
// a negative number on a source read failure.
using PlayerRenderFn = std::int32_t (*)(void* userData, std::int16_t* out, std::int32_t frames);

inline constexpr std::uint32_t kPlaybackEndMessage = platform::kMsgApp + 4;
inline constexpr int kPlayerBufferCount = 6;
inline constexpr std::uint32_t kPlayerBufferBytes = 16384;

struct Player {
  platform::Window notifyWindow = nullptr;
  std::uint32_t endMessage = 0;
  // Moved on by every stop; the end message carries the value the thread
  // started with, so the end of a stopped thread can be told from the
  // current one's.
  std::uint32_t generation = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t channels = 0;
  PlayerRenderFn renderFn = nullptr;
  void* userData = nullptr;
  platform::ThreadHandle thread = nullptr;
  platform::EventHandle stopEvent = nullptr;    // manual reset
  platform::EventHandle bufferEvent = nullptr;  // auto reset, set per completed buffer
  std::int16_t* buffer = nullptr;      // kPlayerBufferCount * kPlayerBufferBytes, kept to the end
  const char* message = nullptr;       // the failure of the last start or run
  std::uint32_t threadGeneration = 0;  // `generation` when the thread was started
  platform::AudioBuffer headers[kPlayerBufferCount];
};

// The one player of the program.
Player& player();

// Stops any playback, then starts a thread that plays `renderFn` at `rate`
// with `channels`. False with playerMessage() "unsupported audio format",
// "not enough memory" or "cannot start playback"; the player is then idle.
bool startPlayer(platform::Window notifyWindow, std::uint32_t endMessage, std::uint32_t rate,
                 std::uint32_t channels, PlayerRenderFn renderFn, void* userData);

// Cuts the sound at once and joins the thread; the buffer stays allocated.
void stopPlayer();

bool isPlaying();
std::uint32_t playerGeneration();
const char* playerMessage();

// Stops and frees the buffer; for the program's exit.
void shutdownPlayer();

}  // namespace zem
