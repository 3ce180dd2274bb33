#pragma once
// One owner-drawn widget inside a panel: a plain record in one of the
// panel's slots, addressed by its slot index, without a window of its own.
// Rectangles are in units, half-open.

#include <cstdint>

#include "platform/geometry.h"
#include "platform/surface.h"

namespace zem::ui {

using platform::Rect;

inline constexpr std::int32_t kKindLabel = 0;
inline constexpr std::int32_t kKindTab = 1;
inline constexpr std::int32_t kKindSlider = 2;
inline constexpr std::int32_t kKindCheckBox = 3;
inline constexpr std::int32_t kKindButton = 4;
inline constexpr std::int32_t kKindField = 5;

inline constexpr std::uint32_t kFlagHidden = 0x1;
// checked (check box), held down (button), selected (tab)
inline constexpr std::uint32_t kFlagChecked = 0x2;
inline constexpr std::uint32_t kFlagDisabled = 0x4;
// a slider's fill starts at the middle of its groove
inline constexpr std::uint32_t kFlagCentred = 0x8;
// a field with a drop-down button at its right end
inline constexpr std::uint32_t kFlagDropDown = 0x20;
inline constexpr std::uint32_t kFlagRightAligned = 0x80;
// a selected tab is underlined instead of framed
inline constexpr std::uint32_t kFlagUnderlined = 0x100;
inline constexpr std::uint32_t kFlagOutlineSwatch = 0x200;
// a tab that can be clicked, focused and highlighted
inline constexpr std::uint32_t kFlagClickable = 0x400;
inline constexpr std::uint32_t kFlagOwnTextColour = 0x800;
inline constexpr std::uint32_t kFlagPlayGlyph = 0x1000;
inline constexpr std::uint32_t kFlagStopGlyph = 0x2000;
inline constexpr std::uint32_t kFlagNoKeyboard = 0x10000;
inline constexpr std::uint32_t kFlagDiskGlyph = 0x80000;

inline constexpr std::int32_t kControlTextSize = 32;

struct Control {
  std::int32_t kind = kKindLabel;
  std::int32_t id = 0;
  std::uint32_t flags = 0;
  Rect rect;   // hit area, focus frame, button face
  Rect inner;  // slider groove, tab swatch and text, check box and label
  char label[kControlTextSize] = {};
  char text[kControlTextSize] = {};  // a slider's value text, a field's contents
  std::int32_t value = 0;
  std::int32_t minValue = 0;
  std::int32_t maxValue = 0;
  std::int32_t defaultValue = 0;
  std::int32_t step = 0;  // keyboard and wheel step, at least 1
  std::int32_t reserved0 = 0;
  platform::Colour colour = 0;      // a tab's swatch
  platform::Colour textColour = 0;  // a tab's label with kFlagOwnTextColour
  std::int32_t id2 = 0;
  std::int32_t reserved1[2] = {};
};

// Visible, enabled and of a kind the pointer and the keyboard can reach.
bool isFocusable(const Control& control);
// Focusable while keyboard navigation is on and the control allows it.
bool canTakeFocus(const Control& control);

// The program's switch for keyboard navigation between controls; on unless
// switched off.
void setKeyboardNavigation(bool on);
bool keyboardNavigation();

}  // namespace zem::ui
