#pragma once
// The monitors as SDL sees them: the usable area (work area) of the monitor
// nearest a point, and a monitor's DPI.

namespace zem::platform {

struct DisplayRect {
  int left;
  int top;
  int right;
  int bottom;
};

// Index of the rectangle containing (x, y), else of the one nearest to it;
// -1 when count is 0.
int nearestDisplay(const DisplayRect* bounds, int count, int x, int y);

// The usable bounds (screen minus panels and docks) of the monitor nearest
// (x, y); false when SDL knows no monitor.
bool sdlWorkAreaAt(int x, int y, DisplayRect& area);

// The monitor's diagonal DPI rounded, 96 when SDL cannot tell (Xvfb, for one).
int sdlDisplayDpi(int display);

}  // namespace zem::platform
