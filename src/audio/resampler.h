#pragma once
// The linear-interpolating resampler that sits between the playback engine
// and a device that refuses the source's rate but takes 44100 Hz. Positions
// are 64-bit fixed-point numbers with 32 fractional bits.

#include <cstdint>

#include "audio/player.h"

namespace zem {

inline constexpr std::uint32_t kResamplerRate = 44100;
inline constexpr std::int32_t kResamplerPullFrames = 1024;

struct Resampler {
  // What it pulls from: the playback engine (any render function of the
  // player's shape will do).
  PlayerRenderFn sourceFn = nullptr;
  void* sourceData = nullptr;
  std::int32_t channels = 1;
  std::uint64_t step = 0;   // source frames per output frame
  std::uint64_t phase = 0;  // position between the current and the next frame
  std::int16_t current[2] = {};
  std::int16_t next[2] = {};
  bool currentValid = false;
  bool nextValid = false;
  std::int16_t pulled[2 * kResamplerPullFrames] = {};
  std::int32_t pulledCount = 0;
  std::int32_t readIndex = 0;
  bool ended = false;
  bool failed = false;  // the engine reported a source read failure
};

// The playback's one resampler.
Resampler& resampler();

// Binds the input and reads its first two frames.
void resamplerSetup(Resampler& r, PlayerRenderFn sourceFn, void* sourceData,
                    std::uint32_t sourceRate, std::int32_t channels);

// Writes up to `count` frames at 44100 Hz; returns how many, fewer (down to 0)
// at the end, or -1 once the input has failed. `userData` is the Resampler,
// so that this is a render function of the player.
std::int32_t resamplerRender(void* userData, std::int16_t* out, std::int32_t count);

}  // namespace zem
