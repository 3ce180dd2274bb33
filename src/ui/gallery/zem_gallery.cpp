// zem-gallery: one window with every kind of control of ZEM's toolkit in
// every state, a working panel to try them with mouse, wheel and keys, and
// the font specimen. Ctrl+D switches the UI scale between 1 and 2, as in the
// program. Built for looking at the toolkit; not installed.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/display.h"
#include "platform/keys.h"
#include "platform/message_loop.h"
#include "platform/window.h"
#include "ui/builtin_font.h"
#include "ui/control_builders.h"
#include "ui/control_state.h"
#include "ui/drop_down.h"
#include "ui/notifications.h"
#include "ui/palette.h"
#include "ui/panel.h"
#include "ui/panel_cursors.h"
#include "ui/primitives.h"
#include "ui/state_sheets.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/units.h"

namespace {

using namespace zem;
using namespace zem::ui;
using platform::Window;

constexpr std::int32_t kWindowWidth = 702;  // units
constexpr std::int32_t kWindowHeight = 400;
constexpr char kWindowClass[] = "zemGallery";

// Twenty names, more than the 14 rows a list shows at once, so the open list has a scroll bar to
// try.
constexpr const char* kCurveNames[] = {
    "linear",
    "log",
    "exp",
    "smooth",
    "linear, then log",
    "log, then exp",
    "exp, then smooth",
    "smooth, then linear",
    "steps of 2",
    "steps of 4",
    "steps of 8",
    "steps of 16",
    "flat",
    "rising",
    "falling",
    "up and down",
    "down and up",
    "random walk",
    "interpolation curve",
    "the last one",
};
constexpr std::int32_t kCurveCount = static_cast<std::int32_t>(std::size(kCurveNames));

// Drawn 14 units apart, starting 4 below the top of kSpecimenBox: the seventh line ends at 4 + 6 *
// 14 + 12 = 100 of the box's 106 units, so an eighth would run out of it.
constexpr const char* kSpecimen[] = {
    " !\"#$%&'()*+,-./0123456789:;<=>?",       "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_",
    "`abcdefghijklmnopqrstuvwxyz{|}~\xB0",     "duration  dur rnd  pitch  reverse grains",
    "open  curve  interpolation  equal power", "100%  -3.50st  +12st  80ms  +24.00 st",
    "80.00 ms  cancelling...  Fa AV T, Tj",
};

// Slots of the working panel.
enum : std::int32_t { kDuration, kPitch, kGrain, kCurve, kPlay, kStop, kSave, kRender };

// The one set of state that the window procedure, the notification routine and main share. Panels
// are handed to the toolkit by address, so they sit in static storage and outlast the window.
struct Gallery {
  Window window = nullptr;
  Panel live;
  Panel states[31];
  // The window's own picture (background and font specimen) in units.
  platform::Surface backBuffer;
  // Indexes into live.controls, one for each slot name above. They are what the add calls return,
  // not the numbers such as 101 passed to them. Another slot name needs a larger array.
  std::int32_t slot[8] = {};
  std::int32_t curve = 3;
  std::int32_t curveTabs[3] = {};
};

Gallery gallery;

// The item indexes the names unchecked, which holds because the list is opened with kCurveCount
// items. The mark is written for each item and is true just for the last, 19.
void curveItem(std::intptr_t, std::int32_t item, char* text, std::size_t size, bool* marked) {
  std::snprintf(text, size, "%s", kCurveNames[item]);
  *marked = item == kCurveCount - 1;
}

void showSliderValue(Panel* p, std::int32_t i) {
  char text[kControlTextSize];
  const Control& c = p->controls[i];
  if (i == gallery.slot[kPitch]) {
    // quarter semitones
    const std::int32_t quarters = c.value < 0 ? -c.value : c.value;
    // The sign is printed apart because division loses it for small values: -2 gives 2 / 4 = 0 and
    // 2 % 4 * 25 = 50, shown as -0.50st. Zero shows as +0.00st.
    std::snprintf(text, sizeof text, "%c%d.%02dst", c.value < 0 ? '-' : '+', quarters / 4,
                  quarters % 4 * 25);
  } else if (i == gallery.slot[kDuration]) {
    std::snprintf(text, sizeof text, "%d%%", c.value);
  } else {
    std::snprintf(text, sizeof text, "%dms", c.value);
  }
  setControlText(p, i, text);
}

// Receives what the live panel's controls report and updates the panel in answer. The curve field
// takes two rounds: activation opens the list and returns, and the choice arrives later as a
// notification of its own.
std::int32_t liveNotify(Panel* p, std::int32_t i, std::int32_t code) {
  // A negative index names no control and must not reach the array access below.
  if (i < 0) return 0;
  Control& c = p->controls[i];
  if (code == kNotifyValueChanged && c.kind == kKindSlider) showSliderValue(p, i);
  if (code == kNotifyActivated && i == gallery.slot[kCurve]) {
    openDropDown(p, i, kCurveCount, gallery.curve, curveItem, 0);
  }
  if (code == kNotifyListChoice && i == gallery.slot[kCurve]) {
    gallery.curve = p->listChoice;
    setControlText(p, i, kCurveNames[gallery.curve]);
  }
  if (code == kNotifyActivated && c.kind == kKindTab) {
    // The three tabs act as one choice: the activated one is checked and loses its outline swatch,
    // while the others go the opposite way.
    for (std::int32_t t : gallery.curveTabs) {
      setControlFlags(p, t, kFlagChecked, t == i);
      setControlFlags(p, t, kFlagOutlineSwatch, t != i);
    }
  }
  if (code == kNotifyActivated && (i == gallery.slot[kPlay] || i == gallery.slot[kStop])) {
    setControlFlags(p, gallery.slot[kPlay], kFlagChecked, i == gallery.slot[kPlay]);
  }
  return 0;
}

void buildLivePanel(Window parent) {
  Panel* p = &gallery.live;
  p->raisedFrame = true;
  createPanel(p, parent, 1, 4, 4, 182, 350, liveNotify);
  addPanelTab(p, 182, "granular", platform::rgb(40, 80, 184));
  gallery.slot[kDuration] = addSlider(p, 101, 8, 26, 174, "duration", 25, 1000, 100, false);
  gallery.slot[kPitch] = addSlider(p, 102, 8, 52, 174, "pitch", -96, 96, 0, true);
  gallery.slot[kGrain] = addSlider(p, 103, 8, 78, 174, "grain", 1, 500, 80, false);
  setRange(p, gallery.slot[kGrain], 1, 500, 80, 5);
  // Relies on the three slider slots being neighbours in the enum, and runs once all are stored,
  // because showSliderValue picks the format by comparing with them.
  for (std::int32_t k = kDuration; k <= kGrain; ++k) showSliderValue(p, gallery.slot[k]);
  addCheckBox(p, 104, 8, 106, "interpolation", true);
  addCheckBox(p, 105, 8, 126, "equal power", false);
  addCheckBox(p, 106, 8, 146, "reverse grains", false);
  addLabel(p, 107, 8, 170, "curve", false);
  gallery.curveTabs[0] = addTab(p, 108, 8, 190, 64, "pitch", true, platform::rgb(200, 60, 40));
  gallery.curveTabs[1] = addTab(p, 109, 64, 190, 120, "dur", false, platform::rgb(40, 160, 60));
  gallery.curveTabs[2] = addTab(p, 110, 120, 190, 174, "grain", false, platform::rgb(40, 60, 200));
  gallery.slot[kCurve] = addField(p, 111, 8, 214, 174, kCurveNames[gallery.curve], true);
  addField(p, 112, 8, 238, 90, "+24.00 st", false);
  addLabel(p, 113, 174, 238, "80.00 ms", true);
  gallery.slot[kPlay] = addGlyphButton(p, 114, 8, 266, kFlagPlayGlyph);
  gallery.slot[kStop] = addGlyphButton(p, 115, 34, 266, kFlagStopGlyph);
  gallery.slot[kSave] = addGlyphButton(p, 116, 60, 266, kFlagDiskGlyph);
  gallery.slot[kRender] = addButton(p, 117, 86, 266, "render", 88);
  addButton(p, 118, 8, 292, "open", 0);
  const std::int32_t off = addButton(p, 119, 60, 292, "cancelling...", 114);
  setControlFlags(p, off, kFlagDisabled, true);
}

constexpr Rect kSpecimenBox{452, 276, 698, 382};

// Draws in units into the back buffer and leaves the scaling to the last blit, so the drawing
// calls are the same at each scale.
void paintWindow(Window window) {
  platform::PaintInfo info;
  const platform::Canvas target = platform::beginPaint(window, info);
  // Created on the first paint and then kept: its size is in units, so a new scale needs no new
  // buffer.
  if (gallery.backBuffer.width < kWindowWidth) {
    platform::createSurface(gallery.backBuffer, kWindowWidth, kWindowHeight);
  }
  const platform::Canvas canvas = platform::canvasFor(gallery.backBuffer);
  fillUnits(canvas, 0, 0, kWindowWidth, kWindowHeight, 0);
  const Rect& box = kSpecimenBox;
  fillUnits(canvas, box.left, box.top, box.right, box.bottom, 18);
  wellBox(canvas, box);
  std::int32_t y = box.top + 4;
  for (const char* line : kSpecimen) {
    drawText(canvas, box.left + 5, y, line, paletteColour(6), kAlignLeft);
    y += 14;
  }
  blitScaled(target, {0, 0, kWindowWidth, kWindowHeight}, gallery.backBuffer);
  platform::endPaint(window, info);
}

// Finds the sheets by name, so their order in stateSheets() does not decide their place; a name
// without a match adds no panels.
void buildStatePanels(Window parent) {
  // Columns of one state per panel: sliders and fields, buttons, check
  // boxes with tabs and labels.
  struct Place {
    const char* sheet;
    std::int32_t x, y;
  } places[] = {
      {"sliders", 192, 4},     {"fields", 192, 196},          {"buttons", 322, 4},
      {"check_boxes", 452, 4}, {"tabs_and_labels", 452, 140},
  };
  std::int32_t used = 0;
  for (const Place& place : places) {
    for (const StateSheet& sheet : stateSheets()) {
      if (std::strcmp(sheet.name, place.sheet) != 0) continue;
      // The return value moves the write position on: if a sheet used 5 panels, the next would
      // start at states + 5 with 31 - 5 = 26 left.
      used += createStateSheet(sheet, gallery.states + used,
                               static_cast<std::int32_t>(std::size(gallery.states)) - used, parent,
                               place.x, place.y, nullptr);
    }
  }
}

// Resized for the scale and centred on the work area again, so that the
// larger window stays on the screen.
void fitWindowToScale() {
  const Rect insets = platform::frameInsets(platform::windowStyle(gallery.window),
                                            platform::windowExStyle(gallery.window));
  // The client area has to hold the scaled content, so the frame comes on top: at scale 2, 1404 by
  // 800 plus the insets.
  const std::int32_t w = kWindowWidth * uiScale() + insets.left + insets.right;
  const std::int32_t h = kWindowHeight * uiScale() + insets.top + insets.bottom;
  const Rect work = platform::workArea(platform::clientToScreen(gallery.window, {0, 0}));
  // The max matters when the window is larger than the work area: 1404 wide in 0 to 1280 would
  // centre at -62, and the left edge is held at 0 instead. The top is held likewise, which keeps
  // the title bar on the screen.
  platform::setWindowPos(gallery.window, std::max(work.left, (work.left + work.right - w) / 2),
                         std::max(work.top, (work.top + work.bottom - h) / 2), w, h,
                         platform::kPosNoZOrder);
  platform::invalidateRect(gallery.window, nullptr, false);
}

platform::LResult galleryProcedure(Window window, std::uint32_t message, platform::WParam wParam,
                                   platform::LParam lParam) {
  if (message == platform::kMsgDestroy) {
    platform::postQuitMessage(0);
    return 0;
  }
  if (message == platform::kMsgPaint) {
    paintWindow(window);
    return 0;
  }
  // Reports the background as done, since paintWindow covers the client area and erasing first
  // would only flicker.
  if (message == platform::kMsgEraseBackground) return 1;
  return platform::defaultWindowProc(window, message, wParam, lParam);
}

// A letter key's code is its upper case letter, with or without Shift. Bit 0x8000 of the key state
// means that Ctrl is held down.
bool isZoomKey(const platform::Message& m) {
  return m.message == platform::kMsgKeyDown && m.wParam == 'D' &&
         (platform::keyState(platform::kKeyControl) & 0x8000) != 0;
}

// The program's loop hands the wheel to the window under the pointer, not to
// the one with the keyboard focus.
void routeWheel(platform::Message& m) {
  if (m.message != platform::kMsgMouseWheel) return;
  const Window under = platform::windowFromPoint(m.point);
  // An open list gets the wheel wherever the pointer is, even over another window. With no window
  // under the pointer the message keeps its target.
  if (under) m.window = dropDownOpen() ? dropDown().listWindow : under;
}

}  // namespace

// Starts the platform, the toolkit and the window in that order, and ends the toolkit before the
// platform once the loop is over. The window is created before the panels because both builders
// need it as parent.
int main() {
  if (!platform::startPlatform()) {
    std::fprintf(stderr, "zem-gallery: cannot open the display\n");
    return 1;
  }
  startToolkit(builtInFont());
  setPixelCursors(true);
  platform::WindowClass windowClass;
  windowClass.name = kWindowClass;
  windowClass.procedure = galleryProcedure;
  windowClass.cursor = platform::systemCursor(platform::kCursorArrow);
  platform::registerClass(windowClass);
  // Clipping the children keeps paintWindow's full-size blit off the panels.
  const std::uint32_t style = platform::kStyleCaption | platform::kStyleSysMenu |
                              platform::kStyleMinimizeBox | platform::kStyleClipChildren;
  const Rect insets = platform::frameInsets(style, 0);
  gallery.window =
      platform::createWindow(0, kWindowClass, "zem gallery", style, platform::kUseDefault,
                             platform::kUseDefault, kWindowWidth + insets.left + insets.right,
                             kWindowHeight + insets.top + insets.bottom, nullptr, 0, nullptr);
  if (!gallery.window) {
    std::fprintf(stderr, "zem-gallery: cannot create the window\n");
    return 1;
  }
  buildLivePanel(gallery.window);
  buildStatePanels(gallery.window);
  platform::showWindow(gallery.window, platform::kShowDefault);
  platform::Message m;
  // Zero stands for the quit message posted on destruction and a negative value for an error; both
  // end the loop.
  while (platform::getMessage(m) > 0) {
    if (isZoomKey(m)) {
      // The scale is set first because fitWindowToScale reads it. The change also closes an open
      // list, and the continue keeps the key from the focused control.
      setUiScale(uiScale() == 1 ? 2 : 1);
      fitWindowToScale();
      continue;
    }
    // Has to run before the dispatch, since it changes the window the message goes to.
    routeWheel(m);
    platform::translateMessage(m);
    platform::dispatchMessage(m);
  }
  finishToolkit();
  platform::shutdownPlatform();
  return 0;
}
