/*
 * Implements a tooltip window that holds a list of tools, each with its own text, and shows one of
 * them at a position set by its user. Tools are added first; a position and an activation then
 * place and show the window. The state is created with the window and dropped when it is
 * destroyed. Changes to the active tool, its text or the position go through place, which measures
 * the text again and resizes the window.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/controls/control_look.h"
#include "platform/controls/control_procs.h"
#include "platform/controls/control_window.h"
#include "platform/controls/controls.h"
#include "platform/display.h"

namespace zem::platform {

namespace {

struct Tool {
  Window owner = nullptr;
  std::uintptr_t id = 0;
  char text[kToolTextSize] = "";
};

struct TooltipState {
  std::vector<Tool> tools;
  // An index rather than a pointer, because adding a tool can move the vector's elements. Negative
  // means that none is shown.
  std::ptrdiff_t active = -1;  // index of the shown tool
  Point position;              // tracked top-left corner, screen coordinates
};

// A tool is identified by owner and id together. The returned pointer holds only until the next
// tool is added.
Tool* findTool(TooltipState& s, const ToolInfo* info) {
  if (info == nullptr) {
    return nullptr;
  }
  for (Tool& tool : s.tools) {
    if (tool.owner == info->owner && tool.id == info->id) {
      return &tool;
    }
  }
  return nullptr;
}

void copyText(Tool& tool, const char* text) {
  const char* from = text != nullptr ? text : "";
  // Longer texts are cut to leave room for the terminating zero.
  const std::size_t length = std::min(std::strlen(from), kToolTextSize - 1);
  std::memcpy(tool.text, from, length);
  tool.text[length] = '\0';
}

// Sizes the window around the active tool's text and puts it at the tracked
// position, inside the work area.
void place(Window window, const TooltipState& s) {
  if (s.active < 0) {
    return;
  }
  const Size text = measureUiText(s.tools[static_cast<std::size_t>(s.active)].text);
  const std::int32_t width = text.width + 2 * kTooltipPaddingX;
  const std::int32_t height = text.height + 2 * kTooltipPaddingY;
  const Rect area = workArea(s.position);
  // The right and bottom limits are applied first, so the left and top win if the tooltip is
  // larger than the area. With an area from 0 to 1920, a width of 100 at x = 1900 moves to 1820; a
  // width of 2000 gives -80, then 0.
  std::int32_t x = std::min(s.position.x, area.right - width);
  std::int32_t y = std::min(s.position.y, area.bottom - height);
  x = std::max(x, area.left);
  y = std::max(y, area.top);
  setWindowPos(window, x, y, width, height, kPosNoActivate | kPosNoZOrder);
  invalidateRect(window, nullptr, false);
}

}  // namespace

Window createTooltip(Window owner) {
  // The class gives it the styles of a tooltip.
  const std::uint32_t style = kStylePopup | std::uint32_t{kTooltipNoPrefix | kTooltipAlwaysTip};
  // The size starts at zero; place sets it once a tool is active.
  return createWindow(0, kTooltipClass, nullptr, style, 0, 0, 0, 0, owner, 0, nullptr);
}

LResult tooltipProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  TooltipState* s = controlState<TooltipState>(window);
  switch (message) {
    case kMsgNcCreate:
      // Returning 0 makes the creation of the window fail when there is no state for it.
      return createControlState<TooltipState>(window) ? 1 : 0;
    case kMsgNcDestroy:
      forgetControlState<TooltipState>(window);
      return 0;
    default:
      break;
  }
  // Messages can arrive before the state exists or after it is gone; they get default handling.
  if (s == nullptr) {
    return defaultWindowProc(window, message, wParam, lParam);
  }
  // Only the tool messages carry a ToolInfo here. For kTooltipTrackPosition lParam holds packed
  // coordinates, so info must not be dereferenced there.
  const auto* info = reinterpret_cast<const ToolInfo*>(lParam);
  switch (message) {
    case kMsgPaint:
      paintControl(window, [s](const Canvas& canvas, const Rect& client) {
        paintTooltip(canvas, client,
                     s->active >= 0 ? s->tools[static_cast<std::size_t>(s->active)].text : "");
      });
      return 0;
    case kMsgEraseBackground:
      return 1;
    case kMsgMouseActivate:
      // A click on the tooltip must not take activation away from the window being used.
      return kMouseNoActivate;
    case kTooltipAddTool: {
      // Adding the same owner and id twice is refused with 0 and leaves the existing text as it
      // is.
      if (info == nullptr || findTool(*s, info) != nullptr) {
        return 0;
      }
      Tool tool;
      tool.owner = info->owner;
      tool.id = info->id;
      copyText(tool, info->text);
      s->tools.push_back(tool);
      return 1;
    }
    case kTooltipUpdateText: {
      Tool* tool = findTool(*s, info);
      if (tool != nullptr) {
        copyText(*tool, info->text);
        // Only the shown tool's text affects the window's size and picture; other tools just store
        // theirs.
        if (s->active >= 0 && tool == &s->tools[static_cast<std::size_t>(s->active)]) {
          place(window, *s);
        }
      }
      return 0;
    }
    case kTooltipTrackPosition: {
      const auto packed = static_cast<std::uintptr_t>(lParam);
      // Signed, because screen coordinates can be negative on a monitor left of or above the main
      // one. The position is kept even while nothing is shown, for the next activation.
      s->position = {signedLow(packed), signedHigh(packed)};
      place(window, *s);
      return 0;
    }
    case kTooltipTrackActivate: {
      Tool* tool = findTool(*s, info);
      if (wParam != 0 && tool != nullptr) {
        s->active = tool - s->tools.data();
        // Placed before it is shown, so it doesn't appear first at its old place or size.
        place(window, *s);
        showWindow(window, kShowNoActivate);
      } else if (wParam == 0 && (tool != nullptr || info == nullptr)) {
        s->active = -1;
        showWindow(window, kShowHide);
      }
      return 0;
    }
    default:
      return defaultWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace zem::platform
