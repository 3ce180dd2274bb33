/*
 * Turns the stored parameter values into one self-contained settings value for the grain engine.
 * `buildSnapshot` first refreshes the file-level derived values and then fills the snapshot partly
 * from them, so both describe the same moment. The registered source supplies the sample rate
 * behind the grain length. The shared state has no lock.
 */
#include "audio/settings_snapshot.h"

#include <algorithm>
#include <cmath>

#include "audio/param_store.h"
#include "audio/source.h"
#include "platform/clock.h"

namespace zem {

namespace {

DerivedValues gDerived;
const Source* gCurrentSource = nullptr;
bool gGraphFlag = false;
std::uint32_t gLastSeed = 0;

}  // namespace

const DerivedValues& derivedValues() { return gDerived; }

void setCurrentSource(const Source* source) { gCurrentSource = source; }

double currentSampleRate() {
  // A released source keeps its former rate, so the sample count decides whether one is loaded.
  if (gCurrentSource == nullptr || gCurrentSource->sampleCount == 0) return 44100.0;
  return gCurrentSource->sampleRate;
}

void setGraphFlag(bool on) { gGraphFlag = on; }

bool graphFlag() { return gGraphFlag; }

double pitchRatio(double semitones) { return std::pow(2.0, semitones * (1.0 / 12.0)); }

double clampedGrainMs() {
  const double rate = currentSampleRate();
  // The limits are frame counts turned into milliseconds: at 44100 Hz, 8 to 96000 frames are about
  // 0.18 to 2177 ms.
  return std::clamp(static_cast<double>(paramValue(kParamGrain)), 8000.0 / rate, 96000000.0 / rate);
}

std::uint32_t newSeed() {
  std::uint32_t seed = platform::tickCount() * 69069u;
  // `gLastSeed` starts at 0, so a first tick count of 0 also takes this branch and yields 69069.
  if (seed == gLastSeed) seed += 69069u;
  gLastSeed = seed;
  return seed;
}

SettingsSnapshot buildSnapshot() {
  gDerived.durationFraction = paramValue(kParamDuration) * 0.01;
  gDerived.pitchSemitones = paramValue(kParamPitch) * 0.01;
  // Milliseconds times frames per second times 0.001: 80 ms at 44100 Hz gives 3528 frames.
  gDerived.grainFrames = currentSampleRate() * clampedGrainMs() * 0.001;
  gDerived.equalPower = paramValue(kParamEqualPower);
  gDerived.interpolation = paramValue(kParamInterpolation);
  gDerived.pitchRatio = pitchRatio(gDerived.pitchSemitones);

  SettingsSnapshot snapshot;
  snapshot.duration = gDerived.durationFraction;
  snapshot.pitchRatio = gDerived.pitchRatio;
  snapshot.grainFrames = gDerived.grainFrames;
  snapshot.equalPower = paramValue(kParamEqualPower);
  snapshot.interpolation = paramValue(kParamInterpolation);
  snapshot.curvesOn = gGraphFlag ? 1 : 0;
  snapshot.reverseGrains = paramValue(kParamReverseGrains) != 0 ? 1 : 0;
  snapshot.durRandom = paramValue(kParamDurRandom) * 0.01;
  snapshot.pitchRandom = paramValue(kParamPitchRandom) * 0.01;
  snapshot.grainRandom = paramValue(kParamGrainRandom) * 0.01;
  snapshot.spacing = paramValue(kParamSpacing) * 0.01;
  snapshot.xfade = paramValue(kParamXfade) * 0.01;
  snapshot.seed = newSeed();
  snapshot.curves = editingCurves();
  return snapshot;
}

}  // namespace zem
