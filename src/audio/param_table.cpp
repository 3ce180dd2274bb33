/*
 * Holds the numeric parameters' limits, defaults and display kinds, and turns a value into slider
 * text. Lookup by id yields a row, and that row's display field picks the format. Values are
 * printed as given, without a comparison with the row's min and max.
 */
#include "audio/param_table.h"

#include <cstdio>

#include "audio/param_store.h"

namespace zem {

const ParamDef kParamDefs[kParamDefCount] = {
    {kParamDuration, "duration", 25, 1000, 100, kDisplayPercent, 0},
    {kParamPitch, "pitch", -2400, 2400, 0, kDisplaySemitones, 1},
    {kParamGrain, "grain", 1, 2000, 80, kDisplayMilliseconds, 0},
    {kParamSpacing, "spacing", 0, 100, 0, kDisplayPercent, 0},
    {kParamXfade, "xfade", 0, 100, 100, kDisplayPercent, 0},
    {kParamDurRandom, "dur rnd", 0, 100, 0, kDisplayPercent, 0},
    {kParamPitchRandom, "pitch rnd", 0, 100, 0, kDisplayPercent, 0},
    {kParamGrainRandom, "grain rnd", 0, 100, 0, kDisplayPercent, 0},
};

// Scans the rows because they are in panel order, not id order: 124 comes before 120.
const ParamDef* findParamDef(std::int32_t id) {
  for (const ParamDef& row : kParamDefs) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

void formatParamText(const ParamDef& row, std::int32_t value, char* text) {
  switch (row.display) {
    case kDisplayMilliseconds:
      std::snprintf(text, kParamTextSize, "%dms", value);
      return;
    case kDisplaySemitones: {
      // The sign is printed apart from the magnitude, as a whole part of 0 would lose it: -10
      // gives m = 10, then 0 and 10, so "-0.10st".
      const char* sign = value < 0 ? "-" : value > 0 ? "+" : "";
      // Widened so that the magnitude of the most negative value exists.
      const std::int64_t m = value < 0 ? -static_cast<std::int64_t>(value) : value;
      if (m % 100 != 0) {
        std::snprintf(text, kParamTextSize, "%s%lld.%02lldst", sign,
                      static_cast<long long>(m / 100), static_cast<long long>(m % 100));
      } else {
        std::snprintf(text, kParamTextSize, "%s%lldst", sign, static_cast<long long>(m / 100));
      }
      return;
    }
    default:
      std::snprintf(text, kParamTextSize, "%d%%", value);
      return;
  }
}

}  // namespace zem
