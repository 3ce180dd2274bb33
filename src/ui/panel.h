#pragma once
// A panel: one child window holding up to 128 controls, which it paints
// through a back buffer of one pixel per unit and whose input it turns into
// notifications to the program. Panel records belong to the program (static
// storage, passed by address); the toolkit never allocates or frees one.
//
// User-interface thread only.

#include <cstdint>

#include "platform/surface.h"
#include "platform/window.h"
#include "ui/control.h"

namespace zem::ui {

inline constexpr std::int32_t kMaxControls = 128;
inline constexpr std::int32_t kMaxListedPanels = 32;
inline constexpr char kPanelClassName[] = "mqPanel";
inline constexpr char kListClassName[] = "mqList";
// The panel's hover timer, which notices the pointer leaving.
inline constexpr std::uintptr_t kHoverTimer = 1;
inline constexpr std::uint32_t kHoverTimerPeriodMs = 100;

struct Panel;
// Receives every notification of the panel (codes in notifications.h); the
// toolkit ignores the result.
using NotifyRoutine = std::int32_t (*)(Panel* panel, std::int32_t index, std::int32_t code);
// Paints on the background before the controls; `dirty` in units.
using PaintUnderRoutine = void (*)(Panel* panel, const platform::Canvas& canvas, const Rect& dirty);

struct Panel {
  platform::Window window = nullptr;
  Control controls[kMaxControls] = {};
  std::int32_t controlCount = 0;
  std::int32_t hoverIndex = -1;
  std::int32_t pressedIndex = -1;  // holds the mouse capture
  std::int32_t focusIndex = -1;
  std::int32_t dragAnchorX = 0;  // units
  std::int32_t dragAnchorY = 0;
  std::int32_t dragAnchorValue = 0;
  bool dragFine = false;
  bool pressedInside = false;
  bool hoverTimerOn = false;
  bool focusMarkVisible = false;
  std::uint32_t fineDragKey = 0;  // slows slider drags by four; 0 none
  std::int32_t backgroundIndex = 3;
  NotifyRoutine notify = nullptr;
  PaintUnderRoutine paintUnder = nullptr;
  std::int32_t listChoice = 0;     // written by the drop-down list before code 6
  bool listChoiceShifted = false;  // true only during that notification
  platform::Surface backBuffer;    // none (0 x 0) until the first paint
  std::int32_t backBufferWidth = 0;
  std::int32_t backBufferHeight = 0;
  bool raisedFrame = false;
  Rect bounds;  // units in the parent's client area
};

// Registers "mqPanel" and "mqList" unless the platform already has them
// (a platform restarted in a test forgets its classes).
void registerToolkitClasses();

// A panel window at (x, y) of size (width, height) in units inside the
// parent's client area, shown at once. Empties the record's controls and
// interaction state; keeps paintUnder, raisedFrame and a fine-drag key other
// than 0. The record is listed for setUiScale even when creation fails.
platform::Window createPanel(Panel* panel, platform::Window parent, std::uintptr_t id,
                             std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, NotifyRoutine notify);

// Switches the scale (below 1 is 1): closes an open drop-down list, moves
// and resizes every listed panel that has a window, and repaints it.
void setUiScale(std::int32_t scale);

// The listed panels, in creation order.
std::int32_t listedPanelCount();
Panel* listedPanel(std::int32_t index);

}  // namespace zem::ui
