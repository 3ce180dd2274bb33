#pragma once
// The codes a panel's notify routine receives, with the control index.

#include <cstdint>

namespace zem::ui {

// A slider's value changed (every step of a drag, notch, key or reset).
inline constexpr std::int32_t kNotifyValueChanged = 0;
// A change is complete: drag ended or capture lost, key, notch or reset.
inline constexpr std::int32_t kNotifyChangeDone = 1;
// A button released inside, a check box toggled, another control clicked, Enter.
inline constexpr std::int32_t kNotifyActivated = 2;
// The right button released over a control that is not a slider.
inline constexpr std::int32_t kNotifyRightClick = 3;
// A double click on a control that did not take the capture.
inline constexpr std::int32_t kNotifyDoubleClick = 5;
// A choice in the drop-down list; Panel::listChoice holds it.
inline constexpr std::int32_t kNotifyListChoice = 6;
// The hovered control changed; the index is the new one, -1 for none.
inline constexpr std::int32_t kNotifyHover = 7;
// A wheel notch over a drop-down field.
inline constexpr std::int32_t kNotifyFieldWheel = 11;

}  // namespace zem::ui
