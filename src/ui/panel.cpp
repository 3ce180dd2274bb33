/*
 * Creates panel windows from records the program owns and remembers those records so that a scale
 * change can reach them. Bounds are kept in units and multiplied by the scale only when handed to
 * the platform, so repeated scale changes add no rounding error.
 */
#include "ui/panel.h"

#include "platform/cursor.h"
#include "ui/drop_down.h"
#include "ui/toolkit_procs.h"
#include "ui/units.h"

namespace zem::ui {
namespace {

// Holds borrowed pointers that are added but not removed here, so a listed record has to stay
// valid for as long as the scale can change.
struct PanelRegistry {
  Panel* panels[kMaxListedPanels] = {};
  std::int32_t count = 0;
};

PanelRegistry gRegistry;

void listPanel(Panel* panel) {
  for (std::int32_t i = 0; i < gRegistry.count; ++i) {
    // Creating a panel again with the same record keeps its one entry and its place.
    if (gRegistry.panels[i] == panel) return;
  }
  if (gRegistry.count < kMaxListedPanels) gRegistry.panels[gRegistry.count++] = panel;
}

}  // namespace

void registerToolkitClasses() {
  platform::WindowClass existing;
  if (platform::classInfo(kPanelClassName, existing)) return;
  platform::WindowClass c;
  c.name = kPanelClassName;
  c.procedure = panelProcedure;
  c.style = platform::kClassVRedraw | platform::kClassHRedraw | platform::kClassDoubleClicks;
  c.cursor = platform::systemCursor(platform::kCursorArrow);
  platform::registerClass(c);
  c.name = kListClassName;
  c.procedure = listProcedure;
  c.style = platform::kClassSaveBits;
  platform::registerClass(c);
}

platform::Window createPanel(Panel* panel, platform::Window parent, std::uintptr_t id,
                             std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, NotifyRoutine notify) {
  registerToolkitClasses();
  panel->hoverIndex = -1;
  panel->pressedIndex = -1;
  panel->focusIndex = -1;
  panel->controlCount = 0;
  panel->listChoiceShifted = false;
  panel->notify = notify;
  panel->backgroundIndex = 3;
  if (panel->fineDragKey == 0) panel->fineDragKey = 0x10;  // Shift
  platform::releaseSurface(panel->backBuffer);
  panel->backBufferWidth = 0;
  panel->backBufferHeight = 0;
  panel->bounds = {x, y, x + width, y + height};
  const std::int32_t s = uiScale();
  const platform::Window window = platform::createWindow(
      0, kPanelClassName, "",
      platform::kStyleChild | platform::kStyleVisible | platform::kStyleTabStop, x * s, y * s,
      width * s, height * s, parent, id, panel);
  // panelProcedure has already stored the handle during creation; this assignment also leaves null
  // in the record when creation fails.
  panel->window = window;
  listPanel(panel);
  return window;
}

void setUiScale(std::int32_t scale) {
  if (scale < 1) scale = 1;
  if (scale == uiScale()) return;
  closeDropDown();
  // Stored before the windows move, so that code run by those moves already reads the new scale.
  storeUiScale(scale);
  for (std::int32_t i = 0; i < gRegistry.count; ++i) {
    Panel* p = gRegistry.panels[i];
    if (!p->window) continue;
    const Rect& b = p->bounds;
    // Bounds of 10, 20, 110, 60 at scale 2 put the window at 40 down and 20 across, 200 wide and
    // 80 high.
    platform::moveWindow(p->window, b.left * scale, b.top * scale, (b.right - b.left) * scale,
                         (b.bottom - b.top) * scale, true);
    platform::invalidateRect(p->window, nullptr, true);
  }
}

std::int32_t listedPanelCount() { return gRegistry.count; }

Panel* listedPanel(std::int32_t index) {
  return index >= 0 && index < gRegistry.count ? gRegistry.panels[index] : nullptr;
}

}  // namespace zem::ui
