/*
 * Runs the single drop-down list that can be open at a time, with its state in gList, where a set
 * listWindow means open. openDropDown fills the state, creates a popup window and captures the
 * mouse, so that clicks elsewhere also arrive here. listProcedure then turns messages into
 * scrolling, a moving hot row, a choice or a close. chooseItem closes the list first and then
 * reports the choice through the owner panel. Coordinates are units, except for the window's
 * position and size, which are pixels.
 */
#include "ui/drop_down.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/keys.h"
#include "platform/message_loop.h"
#include "ui/control_state.h"
#include "ui/notifications.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/text.h"
#include "ui/toolkit_procs.h"
#include "ui/units.h"

namespace zem::ui {
namespace {

using namespace zem::platform;

DropDownList gList;
// Reused from one list to the next; it only grows.
Surface gListBuffer;

// Computed anew from the window and gList whenever needed, so it cannot lag behind scrolling.
struct ListGeometry {
  std::int32_t w = 0, h = 0;  // client size in units
  bool scrollBar = false;
  std::int32_t thumbTop = 0, thumbBottom = 0;
};

ListGeometry geometry(Window window) {
  ListGeometry g;
  const Rect client = clientRect(window);
  g.w = toUnits(client.right);
  g.h = toUnits(client.bottom);
  g.scrollBar = gList.itemCount > gList.visibleRows;
  if (g.scrollBar) {
    // The thumb's share of the track equals the visible share of the items, but is at least 8.
    // With 10 of 40 items shown and h = 162, it is 40 long; firstRow 15 of at most 30 puts its top
    // at 1 + 120 * 15 / 30 = 61. The divisor is above zero because the bar exists only when items
    // are hidden.
    const std::int32_t d = std::max(gList.visibleRows * (g.h - 2) / gList.itemCount, 8);
    g.thumbTop = 1 + (g.h - d - 2) * gList.firstRow / (gList.itemCount - gList.visibleRows);
    g.thumbBottom = g.thumbTop + d;
  }
  return g;
}

// Gives the item under a point, or -1 for the top and bottom border, the scroll bar and anything
// outside.
std::int32_t rowAt(const ListGeometry& g, std::int32_t x, std::int32_t y) {
  if (x < 0 || y <= 0 || x >= g.w || y >= g.h - 1) return -1;
  if (g.scrollBar && x >= g.w - (kListScrollBarWidth + 1)) return -1;
  const std::int32_t item = gList.firstRow + (y - 1) / kListRowHeight;
  return item < gList.itemCount ? item : -1;
}

void repaint() {
  if (gList.listWindow) invalidateRect(gList.listWindow, nullptr, false);
}

void scrollTo(std::int32_t first) {
  // Callers pass unchecked targets and rely on this clamp. The upper bound is never negative,
  // since visibleRows is at most itemCount.
  first = std::clamp(first, 0, gList.itemCount - gList.visibleRows);
  if (first == gList.firstRow) return;
  gList.firstRow = first;
  repaint();
}

void bringIntoView(std::int32_t item) {
  if (item >= gList.firstRow && item < gList.firstRow + gList.visibleRows) return;
  // Scrolls as little as possible: with 10 rows from 0, item 12 makes row 3 the first and itself
  // the last.
  scrollTo(item < gList.firstRow ? item : item - gList.visibleRows + 1);
}

bool isOutside(const ListGeometry& g, std::int32_t x, std::int32_t y) {
  return x < 0 || y < 0 || x >= g.w || y >= g.h;
}

// The high bit of the key state means the key is down.
bool shiftDown() { return (keyState(kKeyShift) & 0x8000) != 0; }

void paintList(Window window) {
  PaintInfo info;
  const Canvas target = beginPaint(window, info);
  const ListGeometry g = geometry(window);
  if (gListBuffer.width < g.w || gListBuffer.height < g.h) {
    // Each dimension keeps its larger value: a 150 x 80 list after a 100 x 200 one makes the
    // buffer 150 x 200.
    createSurface(gListBuffer, std::max(g.w, gListBuffer.width), std::max(g.h, gListBuffer.height));
  }
  const Canvas c = canvasFor(gListBuffer);
  fillUnits(c, 0, 0, g.w, g.h, 18);
  frameIndex(c, {0, 0, g.w, g.h}, 29);
  const std::int32_t r = g.scrollBar ? g.w - (kListScrollBarWidth + 1) : g.w - 1;
  for (std::int32_t i = 0; i < gList.visibleRows; ++i) {
    const std::int32_t k = gList.firstRow + i;
    if (k >= gList.itemCount) break;
    const std::int32_t y = 1 + kListRowHeight * i;
    // Zeroed so that the row is simply blank when there is no text routine.
    char item[kListItemTextSize] = {};
    bool marked = false;
    if (gList.itemText) gList.itemText(gList.context, k, item, sizeof item, &marked);
    std::int32_t ink = marked ? 9 : 20;
    // The hot row's fill replaces the frame of the current item when both are the same row.
    if (k == gList.hotRow) {
      fillUnits(c, 1, y, r, y + kListRowHeight, 15);
      ink = 18;
    } else if (k == gList.currentItem) {
      frameIndex(c, {1, y, r, y + kListRowHeight}, 28);
    }
    char shown[kListItemTextSize];
    truncateText(item, r - 7, shown, sizeof shown);
    drawText(c, 4, textTop(y + 3), shown, paletteColour(ink), kAlignLeft);
  }
  if (g.scrollBar) {
    fillUnits(c, r, 1, g.w - 1, g.h - 1, 2);
    fillUnits(c, r, g.thumbTop, g.w - 1, g.thumbBottom, gList.thumbDrag ? 26 : 25);
    raisedBox(c, {r, g.thumbTop, g.w - 1, g.thumbBottom});
  }
  // The list is drawn off screen and copied in one go, so no half-painted state shows.
  blitScaled(target, {0, 0, g.w, g.h}, gListBuffer);
  endPaint(window, info);
}

void pressed(Window window, std::int32_t x, std::int32_t y) {
  const ListGeometry g = geometry(window);
  if (isOutside(g, x, y)) {
    closeDropDown();
    return;
  }
  // A press on a row does nothing yet; the choice is made on release. On the bar, a press above or
  // below the thumb scrolls by a page.
  if (!g.scrollBar || x < g.w - (kListScrollBarWidth + 1)) return;
  if (y < g.thumbTop) {
    scrollTo(gList.firstRow - gList.visibleRows);
  } else if (y < g.thumbBottom) {
    gList.thumbDrag = true;
    // The drag is measured from this fixed point, not from the last move, so rounding does not add
    // up.
    gList.dragAnchorY = y;
    gList.dragAnchorFirst = gList.firstRow;
    repaint();
  } else {
    scrollTo(gList.firstRow + gList.visibleRows);
  }
}

void moved(Window window, std::int32_t x, std::int32_t y) {
  const ListGeometry g = geometry(window);
  if (gList.thumbDrag) {
    const std::int32_t travel = g.h - 2 - (g.thumbBottom - g.thumbTop);
    if (travel > 0) {
      // The reverse of the thumb placement in geometry: with a travel of 120 and 30 scroll
      // positions, dragging 20 units moves the list 5 rows. During a drag the hot row stays put.
      scrollTo((y - gList.dragAnchorY) * (gList.itemCount - gList.visibleRows) / travel +
               gList.dragAnchorFirst);
    }
    return;
  }
  const std::int32_t row = rowAt(g, x, y);
  if (row != gList.hotRow) {
    gList.hotRow = row;
    repaint();
  }
}

void key(std::uint32_t k) {
  // Keys continue from the hot row, or from the current item when the pointer is on no row.
  const std::int32_t n = gList.hotRow >= 0 ? gList.hotRow : gList.currentItem;
  std::int32_t step = 0;
  switch (k) {
    case kKeyEscape:
      closeDropDown();
      return;
    case kKeyReturn:
      if (n >= 0) chooseItem(n, shiftDown());
      return;
    case kKeyUp:
      step = -1;
      break;
    case kKeyDown:
      step = 1;
      break;
    case kKeyPageUp:
      step = -gList.visibleRows;
      break;
    case kKeyPageDown:
      step = gList.visibleRows;
      break;
    case kKeyHome:
      step = -gList.itemCount;
      break;
    case kKeyEnd:
      step = gList.itemCount;
      break;
    default:
      return;
  }
  // The clamp turns the oversized steps of Home and End into the first and last item. With no row
  // at all, n is -1 and Down lands on 0.
  gList.hotRow = std::clamp(n + step, 0, gList.itemCount - 1);
  bringIntoView(gList.hotRow);
  // The hot row can change without any scrolling, so the repaint cannot be left to scrollTo.
  repaint();
}

bool isOpenList(Window window) { return window && window == gList.listWindow; }

}  // namespace

LResult listProcedure(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  // listWindow is set after createWindow returns and cleared before destroyWindow, so messages
  // sent during creation and destruction get the default handling.
  if (!isOpenList(window)) return defaultWindowProc(window, message, wParam, lParam);
  const std::int32_t x = toUnits(signedLow(lParam));
  const std::int32_t y = toUnits(signedHigh(lParam));
  switch (message) {
    case kMsgPaint:
      paintList(window);
      return 0;
    case kMsgEraseBackground:
      // Reports the background as erased, since paintList covers the whole client area.
      return 1;
    case kMsgMouseActivate:
      // A click in the list must not take activation away from the owner's window.
      return kMouseNoActivate;
    case kMsgMouseMove:
      moved(window, x, y);
      return 0;
    case kMsgLButtonDown:
      pressed(window, x, y);
      return 0;
    case kMsgLButtonUp:
      if (gList.thumbDrag) {
        // The release that ends a thumb drag must not also choose a row.
        gList.thumbDrag = false;
        repaint();
      } else if (const std::int32_t row = rowAt(geometry(window), x, y); row >= 0) {
        chooseItem(row, (wParam & kMouseKeyShift) != 0);
      }
      return 0;
    case kMsgRButtonDown:
    case kMsgMButtonDown:
      if (isOutside(geometry(window), x, y)) closeDropDown();
      return 0;
    case kMsgRButtonUp:
      // A right click chooses like a click with Shift held.
      if (const std::int32_t row = rowAt(geometry(window), x, y); row >= 0) chooseItem(row, true);
      return 0;
    case kMsgMouseWheel:
      // Three rows for each full kWheelDelta, towards the start for a positive one; a smaller turn
      // scrolls nothing.
      scrollTo(gList.firstRow - 3 * (signedHigh(wParam) / kWheelDelta));
      return 0;
    case kMsgKeyDown:
      key(static_cast<std::uint32_t>(wParam));
      return 0;
    case kMsgClose:
      closeDropDown();
      return 0;
    case kMsgCaptureChanged:
      // Closing from inside the capture change would destroy the window
      // while the platform is still telling it; the posted close comes next.
      if (reinterpret_cast<Window>(lParam) != window) postMessage(window, kMsgClose, 0, 0);
      return 0;
    default:
      return defaultWindowProc(window, message, wParam, lParam);
  }
}

void openDropDown(Panel* panel, std::int32_t index, std::int32_t itemCount,
                  std::int32_t currentItem, ItemTextRoutine itemText, std::intptr_t context) {
  closeDropDown();
  if (itemCount <= 0 || !panel || !panel->window) return;
  DropDownList list;
  list.ownerPanel = panel;
  list.ownerIndex = index;
  list.itemCount = itemCount;
  list.visibleRows = std::min(itemCount, kListMaxRows);
  list.hotRow = currentItem;
  list.currentItem = currentItem;
  list.itemText = itemText;
  list.context = context;
  list.ownerRect = controlScreenRect(panel, index);
  const Rect& field = list.ownerRect;
  const std::int32_t height = uiScale() * (kListRowHeight * list.visibleRows + 2);
  const std::int32_t width = field.right - field.left;
  const Rect work = workArea({(field.left + field.right) / 2, field.bottom});
  std::int32_t y = field.bottom;
  // The list goes below the field unless it does not fit there and either fits above or has more
  // room above. In a work area from 0 to 1000, a list 400 high for a field at 700 to 720 opens at
  // 300.
  if (field.bottom + height > work.bottom &&
      (field.top - height >= work.top || work.bottom - field.bottom < field.top - work.top)) {
    y = field.top - height;
  }
  registerToolkitClasses();
  gList = list;
  const Window window =
      createWindow(kExStyleTopmost | kExStyleToolWindow, kListClassName, "", kStylePopup,
                   field.left, y, width, height, panel->window, 0, nullptr);
  if (!window) {
    gList = DropDownList{};
    return;
  }
  gList.listWindow = window;
  if (currentItem >= 0) {
    // Places the current item near the middle: item 20 with 10 rows of 40 starts the list at 15.
    gList.firstRow =
        std::clamp(currentItem - gList.visibleRows / 2, 0, gList.itemCount - gList.visibleRows);
  }
  showWindow(window, kShowNoActivate);
  updateWindow(window);
  setCapture(window);
  // The owner's field draws its button sunken while its list is open, so it needs a repaint now
  // and again on closing.
  invalidateControl(panel, index);
}

void closeDropDown() {
  if (!gList.listWindow) return;
  const Window window = gList.listWindow;
  Panel* owner = gList.ownerPanel;
  const std::int32_t index = gList.ownerIndex;
  // The state is cleared before the capture is released and the window destroyed, so messages from
  // those calls find no open list and cannot close it twice. The values still needed are copied
  // first.
  gList = DropDownList{};
  invalidateControl(owner, index);
  if (captureWindow() == window) releaseCapture();
  destroyWindow(window);
}

void chooseItem(std::int32_t item, bool shifted) {
  Panel* owner = gList.ownerPanel;
  const std::int32_t index = gList.ownerIndex;
  // Closing wipes gList, hence the copies above. It also comes before the notification so that the
  // notify routine can open another list.
  closeDropDown();
  if (item < 0 || !owner) return;
  owner->listChoice = item;
  owner->listChoiceShifted = shifted;
  notifyControl(owner, index, kNotifyListChoice);
  // The shifted mark holds only during the notification, while listChoice stays. The owner must
  // still exist when notify returns.
  owner->listChoiceShifted = false;
}

bool dropDownOpen() { return gList.listWindow != nullptr; }

bool dropDownOpenFor(const Panel* panel, std::int32_t index) {
  return gList.listWindow && gList.ownerPanel == panel && gList.ownerIndex == index;
}

// Refers to the live state, so what the caller sees is reset as soon as the list closes.
const DropDownList& dropDown() { return gList; }

}  // namespace zem::ui
