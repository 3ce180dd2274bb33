#pragma once
// How the standard controls look: free painters in the colours of the usual
// light desktop theme, each drawing one control into a canvas in its own
// client coordinates.

#include "platform/controls/ui_text.h"
#include "platform/surface.h"

namespace zem::platform {

inline constexpr Colour kControlFace = rgb(246, 245, 244);   // dialog and button face
inline constexpr Colour kControlPressed = rgb(214, 209, 205);
inline constexpr Colour kControlBorder = rgb(205, 199, 194);
inline constexpr Colour kControlText = rgb(46, 52, 54);
inline constexpr Colour kControlDisabledText = rgb(146, 149, 149);
inline constexpr Colour kControlAccent = rgb(53, 132, 228);  // bar fill, focus, default
inline constexpr Colour kControlTrough = rgb(225, 222, 219);
inline constexpr Colour kTooltipFace = rgb(40, 40, 40);
inline constexpr Colour kTooltipText = rgb(255, 255, 255);

// Room around a tooltip's text.
inline constexpr std::int32_t kTooltipPaddingX = 6;
inline constexpr std::int32_t kTooltipPaddingY = 3;

struct ButtonLook {
  bool pressed = false;
  bool focused = false;
  bool isDefault = false;
  bool enabled = true;
};

void paintStaticText(const Canvas& canvas, const Rect& client, const char* text, bool enabled);
void paintButton(const Canvas& canvas, const Rect& client, const char* text,
                 const ButtonLook& look);
// `filled` of `range` parts of the inner width are filled.
void paintProgressBar(const Canvas& canvas, const Rect& client, std::int64_t filled,
                      std::int64_t range);
void paintTooltip(const Canvas& canvas, const Rect& client, const char* text);

}  // namespace zem::platform
