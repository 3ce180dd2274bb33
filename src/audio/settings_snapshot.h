#pragma once
// The settings snapshot: every value the grain engine needs, derived from the
// value store, the graph flag and the editing curves at one moment. A plain
// value without pointers, copied whole into each engine client.

#include <cstdint>

#include "audio/curves.h"

namespace zem {

struct Source;

struct SettingsSnapshot {
  double duration = 1.0;      // output length factor
  double pitchRatio = 1.0;    // read-rate factor; 2 is one octave up
  double grainFrames = 3528;  // at the source's rate, not rounded
  std::int32_t equalPower = 0;
  std::int32_t interpolation = 1;
  std::int32_t curvesOn = 0;  // take duration, pitch and grain from the curves
  std::int32_t reverseGrains = 0;
  double durRandom = 0.0;  // the five amounts run from 0 to 1
  double pitchRandom = 0.0;
  double grainRandom = 0.0;
  double spacing = 0.0;
  double xfade = 1.0;
  std::uint32_t seed = 21305;
  CurveSet curves = defaultCurveSet();
};

// What the latest buildSnapshot derived; the default output file name is
// made from these.
struct DerivedValues {
  double durationFraction = 0.0;
  double pitchSemitones = 0.0;
  double pitchRatio = 0.0;
  double grainFrames = 0.0;
  std::int32_t equalPower = 0;
  std::int32_t interpolation = 1;
};
const DerivedValues& derivedValues();

// The source whose rate the grain length is measured in. The owner registers
// it and keeps it alive; nullptr, or a source without samples, means none is
// loaded.
void setCurrentSource(const Source* source);
// The loaded source's sample rate, or 44100 when none is loaded.
double currentSampleRate();

// The main window's mirror of the graph option, which switches the curves on.
void setGraphFlag(bool on);
bool graphFlag();

// 2 raised to semitones / 12.
double pitchRatio(double semitones);
// The stored grain length, limited to 8 to 96000 frames at the current rate.
double clampedGrainMs();
// A seed from the tick count that differs from the previous one.
std::uint32_t newSeed();

// Reads the value store, the graph flag and the editing curves, updates the
// derived values and draws a new seed. Main thread only.
SettingsSnapshot buildSnapshot();

}  // namespace zem
