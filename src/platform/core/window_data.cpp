/*
 * Reads and writes the data held in a window's record: relations, user data, properties, styles
 * and text. Each accessor looks the handle up afresh and gives null, zero or false for an unknown
 * window. Text takes a longer path: the public calls send a message to the window procedure, and
 * the default procedure ends in the storage functions at the bottom.
 */
#include <cstring>

#include "platform/core/state.h"

namespace zem::platform {

namespace {

std::size_t copyText(const std::string& text, char* out, std::size_t size) {
  if (!out || size == 0) return 0;
  // Leaves room for the terminator: "hello" into 4 bytes becomes "hel" and returns 3, so a result
  // of size - 1 may mean the text was cut.
  std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return n;
}

}  // namespace

Window parentWindow(Window window) {
  WindowRecord* r = findWindow(window);
  if (!r) return nullptr;
  // Top-level windows have no parent, so they answer with their owner, which may be null.
  return r->parent ? r->parent : r->owner;
}

Window ownerWindow(Window window) {
  WindowRecord* r = findWindow(window);
  return r ? r->owner : nullptr;
}

// A top-level window returns itself. Owners are not followed, so an owned window is its own top
// level.
Window topLevelOf(Window window) {
  WindowRecord* r = findWindow(window);
  while (r && r->parent) r = findWindow(r->parent);
  return r ? r->handle : nullptr;
}

// True at any depth below the ancestor, but a window is not its own child, and ownership does not
// count.
bool isChild(Window ancestor, Window window) {
  if (!ancestor) return false;
  WindowRecord* r = findWindow(window);
  while (r && r->parent) {
    if (r->parent == ancestor) return true;
    r = findWindow(r->parent);
  }
  return false;
}

Window childWithId(Window parent, std::uintptr_t id) {
  WindowRecord* r = findWindow(parent);
  if (!r) return nullptr;
  // Searches direct children only; if ids repeat, the lowest in the z-order is returned.
  for (Window child : r->children) {
    if (findWindow(child)->id == id) return child;
  }
  return nullptr;
}

std::size_t childWindows(Window parent, Window* out, std::size_t capacity) {
  WindowRecord* r = findWindow(parent);
  if (!r) return 0;
  for (std::size_t i = 0; i < r->children.size() && i < capacity; ++i) out[i] = r->children[i];
  // Returns the full count even when `capacity` is smaller, so a caller can ask with capacity 0
  // and then allocate. Only the first min(count, capacity) entries are written.
  return r->children.size();
}

std::size_t topLevelWindows(Window* out, std::size_t capacity) {
  const auto& list = platformState().topLevels;
  for (std::size_t i = 0; i < list.size() && i < capacity; ++i) out[i] = list[i];
  return list.size();
}

void setWindowUserData(Window window, std::intptr_t value) {
  if (WindowRecord* r = findWindow(window)) r->userData = value;
}

std::intptr_t windowUserData(Window window) {
  WindowRecord* r = findWindow(window);
  return r ? r->userData : 0;
}

bool setProperty(Window window, const char* name, std::intptr_t value) {
  WindowRecord* r = findWindow(window);
  if (!r || !name || !name[0]) return false;
  for (auto& [key, v] : r->properties) {
    // Property names are compared exactly, with case, unlike class names. An existing name has its
    // value replaced, so names stay unique.
    if (key == name) {
      v = value;
      return true;
    }
  }
  r->properties.emplace_back(name, value);
  return true;
}

std::intptr_t property(Window window, const char* name) {
  WindowRecord* r = findWindow(window);
  if (!r || !name) return 0;
  for (const auto& [key, v] : r->properties) {
    if (key == name) return v;
  }
  // Zero also stands for a missing property, so a stored zero cannot be told apart from it.
  return 0;
}

std::intptr_t removeProperty(Window window, const char* name) {
  WindowRecord* r = findWindow(window);
  if (!r || !name) return 0;
  for (auto it = r->properties.begin(); it != r->properties.end(); ++it) {
    if (it->first == name) {
      std::intptr_t v = it->second;
      r->properties.erase(it);
      return v;
    }
  }
  return 0;
}

std::uint32_t windowStyle(Window window) {
  WindowRecord* r = findWindow(window);
  if (!r) return 0;
  // The `visible` field is the truth for visibility; the bit in the stored style is ignored and
  // filled in here.
  return (r->style & ~kStyleVisible) | (r->visible ? kStyleVisible : 0);
}

std::uint32_t windowExStyle(Window window) {
  WindowRecord* r = findWindow(window);
  return r ? r->exStyle : 0;
}

void setWindowStyle(Window window, std::uint32_t style) {
  WindowRecord* r = findWindow(window);
  if (!r) return;
  constexpr std::uint32_t kKept = kStyleVisible | kStyleDisabled | kStyleChild;
  // Callers cannot show, enable or reparent a window through its style: the disabled and child
  // bits keep their old values, and the visible bit is dropped because windowStyle derives it.
  r->style = (style & ~kKept) | (r->style & (kStyleDisabled | kStyleChild));
}

void setWindowExStyle(Window window, std::uint32_t exStyle) {
  // Only stores the bits. A changed topmost bit affects the stacking when the window is next
  // raised.
  if (WindowRecord* r = findWindow(window)) r->exStyle = exStyle;
}

std::uintptr_t windowId(Window window) {
  WindowRecord* r = findWindow(window);
  return r ? r->id : 0;
}

std::size_t windowClassName(Window window, char* out, std::size_t size) {
  WindowRecord* r = findWindow(window);
  if (!r) {
    // Leaves the caller an empty string instead of an untouched buffer.
    if (out && size) out[0] = '\0';
    return 0;
  }
  return copyText(r->windowClass->name, out, size);
}

bool setWindowText(Window window, const char* text) {
  if (!isWindow(window)) return false;
  // Goes through the window procedure so that a window can handle its own text. Null is sent as an
  // empty string.
  return sendMessage(window, kMsgSetText, 0, reinterpret_cast<LParam>(text ? text : "")) != 0;
}

std::size_t windowText(Window window, char* out, std::size_t size) {
  if (!out || size == 0) return 0;
  // Set before the send, so a procedure that writes nothing still leaves a terminated string.
  out[0] = '\0';
  if (!isWindow(window)) return 0;
  return static_cast<std::size_t>(
      sendMessage(window, kMsgGetText, size, reinterpret_cast<LParam>(out)));
}

// Used by the default procedure.
bool storeWindowText(Window window, const char* text) {
  WindowRecord* r = findWindow(window);
  if (!r) return false;
  r->text = text ? text : "";
  const auto& backend = platformState().backend;
  // Only top-level windows have a title on the desktop; a child's text is just stored.
  if (!r->parent && backend.setTitle) backend.setTitle(window, r->text.c_str());
  return true;
}

std::size_t readWindowText(Window window, char* out, std::size_t size) {
  WindowRecord* r = findWindow(window);
  return r ? copyText(r->text, out, size) : 0;
}

}  // namespace zem::platform
