/*
 * Carries drawing from an invalid region to the screen in three steps. Invalidating grows a
 * rectangle per window, from which the queue makes paint messages; beginPaint clears it and hands
 * out a canvas on the window's own pixels; endPaint composites those pixels into the top-level
 * framebuffer. Compositing only marks the framebuffer area as unpresented, and presentPending
 * later passes it to the backend. Drawing outside a paint message follows the same route through
 * windowCanvas and releaseCanvas.
 */
#include "platform/core/state.h"
#include "platform/draw.h"

namespace zem::platform {

namespace {

// `origin` is the parent's client corner in top-level coordinates. Children are stored bottom
// first, so later siblings cover earlier ones, and passing `area` down as the clip keeps
// descendants inside all their ancestors.
void composeChildren(WindowRecord& record, Surface& target, Point origin, const Rect& clip) {
  for (Window w : record.children) {
    WindowRecord* child = findWindow(w);
    if (!child || !child->visible) continue;
    Rect placed = offsetRect(child->client, origin.x, origin.y);
    Rect area = intersectRects(placed, clip);
    if (rectIsEmpty(area)) continue;
    Canvas canvas = canvasFor(target);
    // The source point is the clipped corner relative to the child: a child placed at x 10 with a
    // clip starting at 25 is read from its column 15.
    copyPixels(canvas, {area.left, area.top}, child->pixels,
               {area.left - placed.left, area.top - placed.top},
               {rectWidth(area), rectHeight(area)});
    composeChildren(*child, target, {placed.left, placed.top}, area);
  }
}

bool findInvalid(Window window, Message& message) {
  WindowRecord* r = findWindow(window);
  // A hidden window ends the search for its whole subtree; its region stays invalid until it is
  // shown.
  if (!r || !r->visible) return false;
  // The region is not cleared here. A parent is found before its children, so it paints first.
  if (!rectIsEmpty(r->invalid)) {
    message = Message{};
    message.window = window;
    message.message = kMsgPaint;
    return true;
  }
  for (Window child : r->children) {
    if (findInvalid(child, message)) return true;
  }
  return false;
}

void invalidateSubtree(Window window, bool erase) {
  invalidateRect(window, nullptr, erase);
  if (WindowRecord* r = findWindow(window)) {
    for (Window child : r->children) invalidateSubtree(child, erase);
  }
}

void composeWindow(Window window, const Rect& clientArea) {
  WindowRecord* r = findWindow(window);
  if (!r || !isWindowVisible(window)) return;
  WindowRecord* top = findWindow(topLevelOf(window));
  if (!top) return;
  Rect placed = rectInTopLevel(*r);
  // Clips to the window but not to its ancestors, which does no harm: composeArea rebuilds the
  // area from the top-level window down and clips each child itself.
  Rect area = intersectRects(offsetRect(clientArea, placed.left, placed.top), placed);
  composeArea(*top, area);
}

}  // namespace

void composeArea(WindowRecord& topLevel, const Rect& area) {
  Rect full{0, 0, topLevel.framebuffer.width, topLevel.framebuffer.height};
  Rect clip = intersectRects(area, full);
  if (rectIsEmpty(clip)) return;
  Canvas canvas = canvasFor(topLevel.framebuffer);
  // The top-level window's own pixels go first, as they lie beneath all its children.
  copyPixels(canvas, {clip.left, clip.top}, topLevel.pixels, {clip.left, clip.top},
             {rectWidth(clip), rectHeight(clip)});
  composeChildren(topLevel, topLevel.framebuffer, {0, 0}, clip);
  topLevel.unpresented = uniteRects(topLevel.unpresented, clip);
}

void presentPending() {
  auto& state = platformState();
  // By index and without a copy of the list: this runs on every round of
  // the loop, which must not allocate once the program is painting.
  for (std::size_t i = 0; i < state.topLevels.size(); ++i) {
    const Window w = state.topLevels[i];
    WindowRecord* r = findWindow(w);
    if (!r || rectIsEmpty(r->unpresented)) continue;
    Rect dirty = r->unpresented;
    // Cleared before the backend is called, so an area composited during the call is kept for the
    // next round. A hidden window's area is cleared without being presented.
    r->unpresented = {};
    if (r->visible && state.backend.present) state.backend.present(w, r->framebuffer, dirty);
  }
}

void representWindow(Window window) {
  WindowRecord* r = findWindow(window);
  if (r && !r->parent) r->unpresented = {0, 0, r->framebuffer.width, r->framebuffer.height};
}

bool nextPaint(Message& message) {
  for (Window w : platformState().topLevels) {
    if (findInvalid(w, message)) return true;
  }
  return false;
}

bool invalidateRect(Window window, const Rect* rect, bool erase) {
  WindowRecord* r = findWindow(window);
  if (!r) return false;
  Rect full{0, 0, rectWidth(r->client), rectHeight(r->client)};
  Rect area = rect ? intersectRects(*rect, full) : full;
  // Nothing to mark is still success; false means only that the window does not exist.
  if (rectIsEmpty(area)) return true;
  r->invalid = uniteRects(r->invalid, area);
  // Only ever set here: a later call without `erase` does not cancel an erase still owed.
  if (erase) r->eraseWanted = true;
  return true;
}

bool invalidateTree(Window window, bool erase) {
  if (!isWindow(window)) return false;
  invalidateSubtree(window, erase);
  return true;
}

bool validateRect(Window window, const Rect* rect) {
  WindowRecord* r = findWindow(window);
  if (!r) return false;
  // The region is kept as one rectangle: validating part of it keeps the
  // whole bounding box unless the part covers it.
  if (!rect || (rect->left <= r->invalid.left && rect->top <= r->invalid.top &&
                rect->right >= r->invalid.right && rect->bottom >= r->invalid.bottom)) {
    r->invalid = {};
    r->eraseWanted = false;
  }
  return true;
}

bool updateWindow(Window window) {
  WindowRecord* r = findWindow(window);
  if (!r) return false;
  if (!rectIsEmpty(r->invalid) && isWindowVisible(window)) {
    // Sent directly to the window procedure, ahead of anything in the queue.
    sendMessage(window, kMsgPaint, 0, 0);
  }
  return true;
}

Canvas beginPaint(Window window, PaintInfo& info) {
  info = PaintInfo{};
  WindowRecord* r = findWindow(window);
  if (!r) return {};
  // The window may have shrunk since it was invalidated, so the region is cut to the present
  // client area.
  info.paint = intersectRects(r->invalid, clientRect(window));
  const bool erase = r->eraseWanted;
  // Validated before the erase message goes out, so that an invalidation made by its handler
  // survives and leads to another paint.
  r->invalid = {};
  r->eraseWanted = false;
  Canvas canvas{&r->pixels, {0, 0}, info.paint};
  if (erase) {
    // The canvas lives on this stack frame, so its address holds only during the send. A result of
    // 0 means the handler did not erase, and info.erase passes that on to the caller.
    info.erase =
        sendMessage(window, kMsgEraseBackground, reinterpret_cast<WParam>(&canvas), 0) == 0;
  }
  // The handler may have destroyed or resized the window, so the record is looked up again and the
  // clip recomputed.
  r = findWindow(window);
  if (!r) return {};
  return Canvas{&r->pixels, {0, 0}, intersectRects(info.paint, clientRect(window))};
}

// Only composites: beginPaint has already validated the region, and without this call the drawing
// stays in the window's own pixels.
void endPaint(Window window, const PaintInfo& info) { composeWindow(window, info.paint); }

Canvas windowCanvas(Window window) {
  WindowRecord* r = findWindow(window);
  if (!r) return {};
  return canvasFor(r->pixels);
}

// The composited area is the canvas's clip, so the canvas passed in must still cover what was
// drawn.
void releaseCanvas(Window window, const Canvas& canvas) { composeWindow(window, canvas.clip); }

const Surface* windowFramebuffer(Window window) {
  WindowRecord* r = findWindow(window);
  if (!r || r->parent) return nullptr;
  return &r->framebuffer;
}

}  // namespace zem::platform
