#pragma once
// The two-voice granular engine: turns a Source into stretched and
// pitch-shifted interleaved 16-bit frames with the source's channel count.
// The current voice plays the newest grain while the other finishes the
// previous one; each new grain starts further along the source by the
// distance the current grain read, divided by the stretch factor.
//
// One engine per client, used by one thread only. The engine allocates
// nothing; the bound source and snapshot must outlive it and the snapshot must
// not change while it runs.

#include <cstdint>

namespace zem {

struct Source;
struct SettingsSnapshot;

inline constexpr int kSineTableSize = 257;  // a quarter sine wave, both ends included

struct GrainEngine {
  Source* source = nullptr;
  const SettingsSnapshot* settings = nullptr;
  double phase[2] = {-1.0, -1.0};  // read position inside each voice's grain; < 0: silent
  double start[2] = {0.0, 0.0};    // source frame at which each grain begins
  double length[2] = {0.0, 0.0};   // grain length in frames
  double baseLength = 8.0;         // before randomisation, never below 8
  double advance = 1.0;            // pitch * stretch
  double pitch = 1.0;
  double pitchJitter[2] = {1.0, 1.0};
  double durJitter[2] = {1.0, 1.0};
  std::int32_t current = 0;  // the voice playing the newest grain
  std::int32_t equalPower = 0;
  std::int32_t interpolation = 0;
  std::int32_t reverseGrains = 0;
  double durRandom = 0.0;
  double pitchRandom = 0.0;
  double grainRandom = 0.0;
  double spacing = 0.0;
  double xfade = 0.0;
  std::uint32_t rng = 0;  // starts at the snapshot's seed
  double sineTable[kSineTableSize] = {};
  std::int32_t outputLength = 0;  // 0: nothing can be rendered
  std::int32_t produced = 0;
  double time = 0.0;  // normalised source position, about 1 at the end
  double stretch = 1.0;
  // Taken from the source at setup.
  double rate = 44100.0;
  std::int32_t channels = 1;
  std::int32_t sourceFrames = 0;
};

// Binds the source and the snapshot and prepares the first grain. Afterwards
// `outputLength` is the exact number of frames to ask for; it stays 0 for a
// source without frames, a channel count other than 1 or 2, and an output
// beyond 2147483647 frames or beyond what a RIFF size field can describe.
void setup(GrainEngine& engine, Source& source, const SettingsSnapshot& settings);
// The engine keeps the snapshot's address: a temporary would dangle.
void setup(GrainEngine& engine, Source& source, const SettingsSnapshot&& settings) = delete;

// Writes up to `frames` frames (frames * channels samples) to `out` and
// returns how many: min(frames, outputLength - produced), 0 at the end, the
// request itself when it is 0 or negative, and -1 as soon as the source
// reports a read failure (the frame in progress is written but not counted).
std::int32_t render(GrainEngine& engine, std::int16_t* out, std::int32_t frames);

}  // namespace zem
