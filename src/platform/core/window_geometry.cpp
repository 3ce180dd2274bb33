/*
 * Handles where windows are: coordinate conversion, stacking, hit testing and moving. A child's
 * client rectangle is relative to its parent and a top-level one is on the screen, so conversions
 * add up corners along the parent chain. Stacking lists run from bottom to top, which is why hit
 * tests walk them backwards. setWindowPos ties it together: it updates the rectangle, surfaces and
 * order, recomposites what changed, and only then tells the window.
 */
#include <algorithm>

#include "platform/core/state.h"

namespace zem::platform {

namespace {

Point clientOriginOnScreen(const WindowRecord& record) {
  Point p{record.client.left, record.client.top};
  const WindowRecord* r = &record;
  // Each step adds the parent's corner: a child at x 10 in a top-level window whose client area
  // starts at 200 is at 210. Parents must still have their records.
  while (r->parent) {
    r = findWindow(r->parent);
    p.x += r->client.left;
    p.y += r->client.top;
  }
  return p;
}

}  // namespace

void raiseAmongSiblings(WindowRecord& record) {
  auto& state = platformState();
  if (WindowRecord* parent = findWindow(record.parent)) {
    // Removed first, then appended, so the handle stays in the list exactly once.
    std::erase(parent->children, record.handle);
    parent->children.push_back(record.handle);
    return;
  }
  auto& list = state.topLevels;
  std::erase(list, record.handle);
  if (record.exStyle & kExStyleTopmost) {
    list.push_back(record.handle);
  } else {
    // Other windows go just below the first topmost one: raising A in [A, B, T] with T topmost
    // gives [B, A, T]. With no topmost window this is the end of the list.
    auto it = std::find_if(list.begin(), list.end(), [](Window w) {
      WindowRecord* r = findWindow(w);
      return r && (r->exStyle & kExStyleTopmost);
    });
    list.insert(it, record.handle);
  }
}

namespace {

Window hitChildren(WindowRecord& record, Point p) {
  for (auto it = record.children.rbegin(); it != record.children.rend(); ++it) {
    WindowRecord* child = findWindow(*it);
    if (!child || !child->visible || !rectContains(child->client, p)) continue;
    // A disabled child still covers what lies beneath it: the hit goes to its parent, and lower
    // siblings are not tried.
    if (child->style & kStyleDisabled) return record.handle;
    // Moves the point into the child's coordinates: {50, 40} over a child at {20, 10} becomes {30,
    // 30}. The first child hit decides, with no way back to its siblings.
    return hitChildren(*child, {p.x - child->client.left, p.y - child->client.top});
  }
  return record.handle;
}

}  // namespace

Rect frameInsets(std::uint32_t style, std::uint32_t exStyle) {
  const auto& backend = platformState().backend;
  // Children have no desktop frame, so their window and client rectangles have the same size.
  if ((style & kStyleChild) || !backend.frameInsets) return {};
  return backend.frameInsets(style, exStyle);
}

Rect clientRect(Window window) {
  WindowRecord* r = findWindow(window);
  if (!r) return {};
  return {0, 0, rectWidth(r->client), rectHeight(r->client)};
}

Rect windowRect(Window window) {
  WindowRecord* r = findWindow(window);
  if (!r) return {};
  Point origin = clientOriginOnScreen(*r);
  Rect rect{origin.x, origin.y, origin.x + rectWidth(r->client), origin.y + rectHeight(r->client)};
  if (r->parent) return rect;
  Rect insets = frameInsets(r->style, r->exStyle);
  // The record holds the client area, so the frame is added outwards: a client top of 100 with a
  // top inset of 30 gives 70.
  return {rect.left - insets.left, rect.top - insets.top, rect.right + insets.right,
          rect.bottom + insets.bottom};
}

Point clientToScreen(Window window, Point point) {
  WindowRecord* r = findWindow(window);
  if (!r) return point;
  Point origin = clientOriginOnScreen(*r);
  return {point.x + origin.x, point.y + origin.y};
}

Point screenToClient(Window window, Point point) {
  WindowRecord* r = findWindow(window);
  if (!r) return point;
  Point origin = clientOriginOnScreen(*r);
  return {point.x - origin.x, point.y - origin.y};
}

Rect rectInTopLevel(const WindowRecord& record) {
  if (!record.parent) return {0, 0, rectWidth(record.client), rectHeight(record.client)};
  Point p{record.client.left, record.client.top};
  const WindowRecord* r = findWindow(record.parent);
  // Stops before adding the top-level window's own corner, which is a screen position and not part
  // of framebuffer coordinates.
  while (r->parent) {
    p.x += r->client.left;
    p.y += r->client.top;
    r = findWindow(r->parent);
  }
  return {p.x, p.y, p.x + rectWidth(record.client), p.y + rectHeight(record.client)};
}

Window hitTestTopLevel(WindowRecord& topLevel, Point client) {
  if (!rectContains({0, 0, rectWidth(topLevel.client), rectHeight(topLevel.client)}, client)) {
    return nullptr;
  }
  return hitChildren(topLevel, client);
}

Window windowFromPoint(Point screen) {
  auto& list = platformState().topLevels;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    WindowRecord* r = findWindow(*it);
    // Minimised windows and those with the transparent style let the point through to the windows
    // below.
    if (!r || !r->visible || r->iconic || (r->exStyle & kExStyleTransparent)) continue;
    // Tests the client area only, so a point on a window's frame does not hit that window.
    if (!rectContains(r->client, screen)) continue;
    return hitChildren(*r, {screen.x - r->client.left, screen.y - r->client.top});
  }
  return nullptr;
}

// For a top-level window, position and size describe the outer frame; for a child, its client
// rectangle in the parent. The NoMove and NoSize flags make the matching arguments ignored.
bool setWindowPos(Window window, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height, std::uint32_t flags) {
  auto& state = platformState();
  WindowRecord* r = findWindow(window);
  if (!r) return false;
  const Rect old = r->client;
  Rect next = old;
  if (r->parent) {
    if (!(flags & kPosNoMove)) next = offsetRect(next, x - old.left, y - old.top);
    if (!(flags & kPosNoSize)) {
      next.right = next.left + std::max(0, width);
      next.bottom = next.top + std::max(0, height);
    }
  } else {
    Rect insets = frameInsets(r->style, r->exStyle);
    if (!(flags & kPosNoMove)) {
      // Turns the outer corner into the client corner: x 100 with a left inset of 8 puts the
      // client area at 108.
      next = offsetRect(next, x + insets.left - old.left, y + insets.top - old.top);
    }
    if (!(flags & kPosNoSize)) {
      // An outer width of 300 with side insets of 8 each leaves 284. A frame wider than the
      // request gives 0, never a negative size.
      next.right = next.left + std::max(0, width - insets.left - insets.right);
      next.bottom = next.top + std::max(0, height - insets.top - insets.bottom);
    }
  }
  const bool moved = next.left != old.left || next.top != old.top;
  const bool sized = rectWidth(next) != rectWidth(old) || rectHeight(next) != rectHeight(old);
  const bool visible = isWindowVisible(window);
  WindowRecord* top = findWindow(topLevelOf(window));

  // Taken before the rectangle is replaced, as the area the window leaves must be recomposited
  // too.
  Rect oldInTop = rectInTopLevel(*r);
  r->client = next;
  if (sized) {
    resizeSurface(r->pixels, rectWidth(next), rectHeight(next));
    // The framebuffer always follows the client size, since composeArea copies between the two at
    // equal coordinates.
    if (!r->parent) resizeSurface(r->framebuffer, rectWidth(next), rectHeight(next));
    if (!(flags & kPosNoRedraw)) invalidateRect(window, nullptr, true);
  }
  if (!(flags & kPosNoZOrder)) raiseAmongSiblings(*r);
  if (r->parent) {
    if (visible && (moved || sized) && !(flags & kPosNoRedraw)) {
      Rect exposed = old;
      // `old` is already in the parent's client coordinates, which is what invalidating the parent
      // expects.
      invalidateRect(r->parent, &exposed, true);
    }
    // Runs even without a move or resize, because raising the child alone can change what is seen
    // there.
    if (visible && top) {
      composeArea(*top, oldInTop);
      composeArea(*top, rectInTopLevel(*r));
    }
  } else {
    if ((moved || sized) && state.backend.placeWindow) state.backend.placeWindow(window, next);
    if (sized) composeArea(*r, {0, 0, rectWidth(next), rectHeight(next)});
  }
  // Sent once all state is updated, so handlers see the new geometry. A handler may destroy the
  // window, so from here on only the handle is used and not `r`.
  if (moved) sendMessage(window, kMsgMove, 0, packPoint(next.left, next.top));
  if (sized) sendMessage(window, kMsgSize, 0, packPoint(rectWidth(next), rectHeight(next)));
  if (flags & kPosShowWindow) showWindow(window, (flags & kPosNoActivate) ? kShowNa : kShow);
  // Comes after the show, so a call with both flags ends hidden.
  if (flags & kPosHideWindow) showWindow(window, kShowHide);
  return true;
}

bool moveWindow(Window window, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, bool repaint) {
  // Keeps the stacking order, whereas setWindowPos without kPosNoZOrder raises the window.
  return setWindowPos(window, x, y, width, height,
                      kPosNoZOrder | kPosNoActivate | (repaint ? 0 : kPosNoRedraw));
}

bool bringWindowToTop(Window window) {
  WindowRecord* r = findWindow(window);
  if (!r) return false;
  raiseAmongSiblings(*r);
  if (r->parent) {
    // A raised child only needs its own area composited again, as its pixels are unchanged. A
    // visible top-level window is activated instead.
    if (WindowRecord* top = findWindow(topLevelOf(window))) composeArea(*top, rectInTopLevel(*r));
  } else if (r->visible) {
    setActiveWindow(window);
  }
  return true;
}

void setWindowIcon(Window window, const Surface& small, const Surface& large) {
  WindowRecord* r = findWindow(window);
  const auto& backend = platformState().backend;
  if (r && !r->parent && backend.setIcon) backend.setIcon(window, small, large);
}

bool setWindowScale(Window window, std::int32_t scale) {
  WindowRecord* r = findWindow(window);
  // The scale belongs to top-level windows and must be at least 1; anything else is refused and
  // nothing changes.
  if (!r || r->parent || scale < 1) return false;
  r->scale = scale;
  const auto& backend = platformState().backend;
  if (backend.setScale) backend.setScale(window, scale);
  return true;
}

std::int32_t windowScale(Window window) {
  // A child reports the scale of its top-level window, and an unknown window reports 1.
  WindowRecord* r = findWindow(topLevelOf(window));
  return r ? r->scale : 1;
}

}  // namespace zem::platform
