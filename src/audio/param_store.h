#pragma once
// The parameter value store: one integer per command id, written by the
// parameter panel (and the command-line renderer) on the main thread and read
// everywhere else.

#include <cstdint>

namespace zem {

// Command ids of the values that feed the settings snapshot.
enum : std::int32_t {
  kParamDuration = 106,       // percent
  kParamPitch = 107,          // cents
  kParamGrain = 108,          // milliseconds
  kParamEqualPower = 110,     // option 0/1
  kParamGraph = 111,          // option 0/1
  kParamCurveShape = 116,     // index into kCurveShapeNames
  kParamInterpolation = 117,  // option 0/1
  kParamReverseGrains = 119,  // option 0/1
  kParamDurRandom = 120,      // percent
  kParamPitchRandom = 121,    // percent
  kParamGrainRandom = 122,    // percent
  kParamSpacing = 123,        // percent
  kParamXfade = 124,          // percent
};

inline constexpr std::int32_t kFirstParamId = 101;
inline constexpr std::int32_t kLastParamId = 124;

// The stored value for ids 101 to 124, 0 for any other id.
std::int32_t paramValue(std::int32_t id);

// Stores `value` under `id`; ids outside 101 to 124 are ignored.
void setParamValue(std::int32_t id, std::int32_t value);

// Writes every table row's default into the store and turns interpolation on,
// as the parameter panel does at start-up.
void storeParamDefaults();

}  // namespace zem
