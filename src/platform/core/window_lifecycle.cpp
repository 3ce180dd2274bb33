/*
 * Creates and destroys windows and keeps the shared platform state in step with them: the record
 * map, the live handles, the child and top-level lists and the class window counts. Creation
 * registers the record first, then asks the backend and the window procedure, and undoes the
 * registration when either refuses. Destruction marks the whole subtree, moves focus away, sends
 * the farewell messages and frees the records last, because handlers may still look the windows
 * up. Handlers can call back into this code, so windows are looked up again by handle after
 * messages.
 */
#include <algorithm>

#include "platform/core/state.h"
#include "platform/display.h"

namespace zem::platform {

namespace {

constexpr std::int32_t kDefaultWidth = 640;
constexpr std::int32_t kDefaultHeight = 480;

// Handles are counter values, not addresses of records, so a handle has to be looked up to reach
// its record.
Window newHandle() {
  auto& state = platformState();
  return reinterpret_cast<Window>(state.nextHandle++);
}

// Mirrors the record map in a set guarded by the mutex: creation adds to both, destruction and a
// failed creation remove from both.
void setLive(Window window, bool live) {
  auto& state = platformState();
  std::lock_guard lock(state.mutex);
  if (live) {
    state.liveHandles.insert(reinterpret_cast<std::uintptr_t>(window));
  } else {
    state.liveHandles.erase(reinterpret_cast<std::uintptr_t>(window));
  }
}

// The screen rectangle of a new top-level window's client area.
Rect topLevelClient(std::uint32_t style, std::uint32_t exStyle, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height) {
  Rect insets = frameInsets(style, exStyle);
  // The caller's sizes describe the outer frame, so the insets are added to the default client
  // size here and taken off again below. With side insets of 4, the default width is 640 + 4 + 4 =
  // 648 and the client is 640 wide.
  if (width == kUseDefault) width = kDefaultWidth + insets.left + insets.right;
  if (height == kUseDefault) height = kDefaultHeight + insets.top + insets.bottom;
  if (x == kUseDefault || y == kUseDefault) {
    Rect area = workArea(cursorPosition());
    // Centring needs the final width: in a work area from 0 to 1920, a frame 648 wide starts at
    // (1920 - 648) / 2 = 636.
    if (x == kUseDefault) x = area.left + (rectWidth(area) - width) / 2;
    if (y == kUseDefault) y = area.top + (rectHeight(area) - height) / 2;
  }
  std::int32_t clientWidth = std::max(0, width - insets.left - insets.right);
  std::int32_t clientHeight = std::max(0, height - insets.top - insets.bottom);
  return {x + insets.left, y + insets.top, x + insets.left + clientWidth,
          y + insets.top + clientHeight};
}

// The list runs from the bottom window to the top one, topmost windows at its end. Inserting C
// into A, B, T, with T topmost, gives A, B, C, T.
void insertTopLevel(Window window, bool topmost) {
  auto& list = platformState().topLevels;
  if (topmost) {
    list.push_back(window);
    return;
  }
  // Below every topmost window.
  auto it = std::find_if(list.begin(), list.end(), [](Window w) {
    WindowRecord* r = findWindow(w);
    return r && (r->exStyle & kExStyleTopmost);
  });
  list.insert(it, window);
}

void unlink(WindowRecord& record) {
  auto& state = platformState();
  if (WindowRecord* parent = findWindow(record.parent)) {
    std::erase(parent->children, record.handle);
  } else {
    std::erase(state.topLevels, record.handle);
  }
}

// Parents come before their children: for A with children B and C, and D inside B, the order is A,
// B, D, C.
void collectSubtree(Window window, std::vector<Window>& out) {
  out.push_back(window);
  if (WindowRecord* r = findWindow(window)) {
    for (Window child : r->children) collectSubtree(child, out);
  }
}

void sendNcDestroy(Window window) {
  WindowRecord* record = findWindow(window);
  if (!record) return;
  // Copied because a handler may change the child list during the walk. Children hear before their
  // parent, so the same tree gives D, B, C, A.
  std::vector<Window> children = record->children;
  for (Window child : children) sendNcDestroy(child);
  sendMessage(window, kMsgNcDestroy, 0, 0);
}

}  // namespace

TopLevelKind topLevelKind(std::uint32_t style, std::uint32_t exStyle, bool owned) {
  if (exStyle & kExStyleTransparent) return TopLevelKind::kTooltip;
  if ((style & kStylePopup) && owned) {
    return (style & kStyleDialogFrame) ? TopLevelKind::kUtility : TopLevelKind::kPopupMenu;
  }
  return TopLevelKind::kNormal;
}

bool isWindow(Window window) { return findWindow(window) != nullptr; }

Window createWindow(std::uint32_t exStyle, const char* className, const char* title,
                    std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height, Window parent, std::uintptr_t id, void* param) {
  auto& state = platformState();
  if (!state.started) return nullptr;
  ClassRecord* windowClass = findClass(className);
  if (!windowClass) return nullptr;
  exStyle |= windowClass->info.exStyle;
  const bool child = (style & kStyleChild) != 0;
  WindowRecord* parentRecord = findWindow(parent);
  if (child && !parentRecord) return nullptr;
  // A top-level window may have no parent at all, but a handle that names no window is refused.
  if (!child && parent && !parentRecord) return nullptr;

  auto owned = std::make_unique<WindowRecord>();
  WindowRecord& record = *owned;
  record.handle = newHandle();
  record.windowClass = windowClass;
  // The visible bit stays out of the stored style; showing waits until the create messages have
  // been accepted.
  record.style = style & ~kStyleVisible;
  record.exStyle = exStyle;
  record.text = title ? title : "";
  if (child) {
    record.parent = parent;
    record.id = id;
    if (x == kUseDefault) x = 0;
    if (y == kUseDefault) y = 0;
    if (width == kUseDefault) width = 0;
    if (height == kUseDefault) height = 0;
    // Relative to the parent's client area, unlike a top-level window's screen coordinates. A
    // negative size becomes an empty rectangle.
    record.client = {x, y, x + std::max(0, width), y + std::max(0, height)};
  } else {
    // A popup owned by a child is owned by that child's top-level window.
    record.owner = parent ? topLevelOf(parent) : nullptr;
    record.client = topLevelClient(style, exStyle, x, y, width, height);
  }
  // Nothing is registered yet, so on failure the unique_ptr simply frees the record.
  if (!createSurface(record.pixels, rectWidth(record.client), rectHeight(record.client))) {
    return nullptr;
  }
  record.invalid = {0, 0, rectWidth(record.client), rectHeight(record.client)};
  record.eraseWanted = true;

  Window handle = record.handle;
  // The map takes ownership, and `record` stays valid because the object itself does not move.
  state.windows.emplace(reinterpret_cast<std::uintptr_t>(handle), std::move(owned));
  windowClass->windowCount += 1;
  setLive(handle, true);
  if (child) {
    parentRecord->children.push_back(handle);
  } else {
    createSurface(record.framebuffer, rectWidth(record.client), rectHeight(record.client));
    record.dpi = screenDpi({record.client.left, record.client.top});
    insertTopLevel(handle, (exStyle & kExStyleTopmost) != 0);
    NativeWindowInfo info;
    info.kind = topLevelKind(style, exStyle, record.owner != nullptr);
    info.owner = record.owner;
    info.client = record.client;
    info.scale = record.scale;
    info.title = record.text.c_str();
    info.topmost = (exStyle & kExStyleTopmost) != 0;
    if (state.backend.createWindow && !state.backend.createWindow(handle, info)) {
      // No message has been sent yet, so the registration is undone by hand instead of through
      // destroyWindow. The erase comes last because it frees the record.
      unlink(record);
      windowClass->windowCount -= 1;
      setLive(handle, false);
      state.windows.erase(reinterpret_cast<std::uintptr_t>(handle));
      return nullptr;
    }
  }

  CreateInfo create;
  create.param = param;
  create.parent = child ? parent : record.owner;
  create.id = record.id;
  // The resolved client rectangle, so the procedure sees no kUseDefault here.
  create.x = record.client.left;
  create.y = record.client.top;
  create.width = rectWidth(record.client);
  create.height = rectHeight(record.client);
  create.style = style;
  create.exStyle = exStyle;
  create.title = title;
  create.className = windowClass->name.c_str();
  // A 0 from the first message or -1 from the second refuses the window; after a refused first
  // message the second is not sent.
  if (sendMessage(handle, kMsgNcCreate, 0, reinterpret_cast<LParam>(&create)) == 0 ||
      sendMessage(handle, kMsgCreate, 0, reinterpret_cast<LParam>(&create)) == -1) {
    destroyWindow(handle);
    return nullptr;
  }
  if (!isWindow(handle)) return nullptr;  // the procedure destroyed it
  if (style & kStyleVisible) showWindow(handle, child ? kShowNa : kShow);
  return handle;
}

bool destroyWindow(Window window) {
  auto& state = platformState();
  WindowRecord* record = findWindow(window);
  if (!record) return false;
  // A handler that destroys the window again during its own destruction ends here.
  if (record->destroying) return true;

  // Owned windows go first.
  if (!record->parent) {
    // Collected first, since each destruction removes entries from topLevels and would upset the
    // loop over it.
    std::vector<Window> owned;
    for (Window top : state.topLevels) {
      WindowRecord* r = findWindow(top);
      if (r && r->owner == window) owned.push_back(top);
    }
    for (Window w : owned) destroyWindow(w);
    record = findWindow(window);
    if (!record || record->destroying) return true;
  }

  std::vector<Window> subtree;
  collectSubtree(window, subtree);
  // Marked before any message goes out, so that nested calls return early and successorOf passes
  // these windows over.
  for (Window w : subtree) findWindow(w)->destroying = true;

  // Read before the flag is cleared, as it decides whether the parent or the backend has anything
  // to update.
  const bool wasVisible = isWindowVisible(window);
  record->visible = false;
  forgetWindowInFocus(window);
  record = findWindow(window);

  if (record->parent) {
    if (wasVisible) {
      if (WindowRecord* parent = findWindow(record->parent)) {
        Rect area = record->client;
        invalidateRect(parent->handle, &area, true);
      }
    }
  } else if (state.backend.showWindow && wasVisible) {
    state.backend.showWindow(window, false, false);
  }

  for (Window w : subtree) {
    if (isWindow(w)) sendMessage(w, kMsgDestroy, 0, 0);
  }
  for (Window w : subtree) removeTimersOf(w);
  sendNcDestroy(window);

  record = findWindow(window);
  if (!record->parent && state.backend.destroyWindow) state.backend.destroyWindow(window);
  // Just the root leaves a list; its descendants' lists disappear with their parents' records.
  unlink(*record);
  if (state.dropWindow &&
      std::find(subtree.begin(), subtree.end(), state.dropWindow) != subtree.end()) {
    state.dropWindow = nullptr;
    state.dropPaths.clear();
  }
  for (Window w : subtree) {
    WindowRecord* r = findWindow(w);
    if (!r) continue;
    r->windowClass->windowCount -= 1;
    if (state.lastActive == w) state.lastActive = nullptr;
    if (state.lastClickWindow == w) state.lastClickWindow = nullptr;
    setLive(w, false);
    state.windows.erase(reinterpret_cast<std::uintptr_t>(w));
  }
  // A message already taken up for a destroyed window must not be delivered. The subtree holds
  // handles, so this search works after the records are gone.
  if (state.ready &&
      std::find(subtree.begin(), subtree.end(), state.ready->message.window) != subtree.end()) {
    state.ready.reset();
  }
  return true;
}

}  // namespace zem::platform
