#pragma once
// The constant table of the eight numeric parameters and the texts their
// sliders show.

#include <cstddef>
#include <cstdint>

namespace zem {

// How a parameter's value is shown on its slider.
enum : std::int32_t {
  kDisplayPercent = 0,
  kDisplaySemitones = 1,  // the value is in cents
  kDisplayMilliseconds = 2,
};

struct ParamDef {
  std::int32_t id;  // command id, also the index into the value store
  const char* label;
  std::int32_t min;
  std::int32_t max;
  std::int32_t defaultValue;
  std::int32_t display;  // kDisplay...
  std::int32_t centred;  // 1: the slider's bar grows from the middle of the track
};

// Rows 0 to 4 form the panel's "stretch" group, rows 5 to 7 its "random" group.
inline constexpr int kParamDefCount = 8;
extern const ParamDef kParamDefs[kParamDefCount];

// Slider texts fit the controls' 32-byte text buffers.
inline constexpr std::size_t kParamTextSize = 32;

// The row with command id `id`, or nullptr.
const ParamDef* findParamDef(std::int32_t id);

// Writes the slider text of `value` into `text` (kParamTextSize bytes).
void formatParamText(const ParamDef& row, std::int32_t value, char* text);

}  // namespace zem
