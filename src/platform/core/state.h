#pragma once
// The platform's common state: window records, classes, the queue, timers,
// focus and capture. Internal to the platform's common code.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/message_loop.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace zem::platform {

struct ClassRecord {
  std::string name;
  WindowClass info;  // info.name points at `name`
  std::size_t windowCount = 0;
};

struct WindowRecord {
  Window handle = nullptr;
  ClassRecord* windowClass = nullptr;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  std::uintptr_t id = 0;
  std::intptr_t userData = 0;
  std::string text;
  std::vector<std::pair<std::string, std::intptr_t>> properties;
  Window parent = nullptr;       // children only
  Window owner = nullptr;        // top-level only
  std::vector<Window> children;  // bottom of the z-order first
  Rect client;                   // children: in the parent's client area; top-level: on the screen
  Surface pixels;                // the client area's own pixels
  Rect invalid;                  // client coordinates; empty when valid
  bool eraseWanted = false;
  bool visible = false;
  bool iconic = false;
  bool destroying = false;
  Window lastFocus = nullptr;  // top-level: the focus to give back on activation
  // Top-level only.
  Surface framebuffer;  // composited: the window and its visible children
  Rect unpresented;     // framebuffer area changed since the last present
  std::int32_t scale = 1;
  std::uint32_t dpi = 96;
};

struct Timer {
  Window window = nullptr;
  std::uintptr_t id = 0;
  std::uint32_t period = 0;
  std::uint32_t due = 0;
};

// An input event whose path was copied.
struct QueuedInput {
  InputEvent event;
  std::string path;
};

// A message made from input, waiting to be taken (a peek without removal
// made it); taking it applies its key state.
struct ReadyInput {
  Message message;
  std::uint32_t key = 0;  // the virtual key whose state changes, or 0
  bool down = false;
};

struct DropRecord {
  std::vector<std::string> paths;
  Point point;
  bool inClient = false;
};

struct PlatformState {
  Backend backend;
  bool started = false;
  std::uintptr_t nextHandle = 1;
  std::unordered_map<std::uintptr_t, std::unique_ptr<WindowRecord>> windows;
  std::vector<Window> topLevels;  // bottom of the z-order first
  std::vector<std::unique_ptr<ClassRecord>> classes;

  Window focus = nullptr;
  Window active = nullptr;
  Window capture = nullptr;
  bool programFocused = true;
  Window lastActive = nullptr;  // to activate again when the program gets the focus back
  bool systemCapture = true;

  // Shared with posting threads: guarded by `mutex`.
  std::mutex mutex;
  std::deque<Message> posted;
  bool quitPending = false;
  std::int32_t quitCode = 0;
  std::unordered_set<std::uintptr_t> liveHandles;
  void (*wakeHook)() = nullptr;

  std::deque<QueuedInput> input;
  std::optional<ReadyInput> ready;
  std::vector<Timer> timers;

  std::uint8_t keys[256] = {};      // as of the last message taken: bit 7 down, bit 0 toggle
  std::uint8_t physical[256] = {};  // as the input arrived: 1 down
  Point cursorPos;
  std::int32_t lastClickButton = -1;
  Window lastClickWindow = nullptr;
  std::uint32_t lastClickTime = 0;
  Point lastClickPos;

  std::unordered_map<std::uint32_t, std::unique_ptr<CursorRecord>> systemCursors;
  std::vector<std::unique_ptr<CursorRecord>> maskCursors;
  Cursor cursor = nullptr;

  std::vector<std::string> dropPaths;
  Window dropWindow = nullptr;
  Point dropPosition;
  std::vector<std::unique_ptr<DropRecord>> drops;
};

PlatformState& platformState();

// Text storage behind the default procedure's set-text and get-text.
bool storeWindowText(Window window, const char* text);
std::size_t readWindowText(Window window, char* out, std::size_t size);

ClassRecord* findClass(const char* name);

WindowRecord* findWindow(Window window);
std::uint32_t platformNow();

// Client area of `window` in the client coordinates of its top-level window.
Rect rectInTopLevel(const WindowRecord& record);
// Composites `area` (top-level client coordinates) of the top-level window
// from the pixels of it and its visible children, and marks it unpresented.
void composeArea(WindowRecord& topLevel, const Rect& area);
// Presents every unpresented area; the loop does it before it sleeps.
void presentPending();
// Marks the whole framebuffer for presenting again (the desktop lost it).
void representWindow(Window window);
// A paint message for the first visible window with an invalid region.
bool nextPaint(Message& message);

// Moves the window to the top of its siblings (topmost ones stay above).
void raiseAmongSiblings(WindowRecord& record);
// Activates a top-level window; `how` is the wParam of kMsgActivate.
Window activateWindow(Window topLevel, std::uint32_t how);

// The deepest visible window at the point (client coordinates of the
// top-level window), a disabled child counting as its parent.
Window hitTestTopLevel(WindowRecord& topLevel, Point client);

// Focus and activation after the program's focus changed (input.cpp).
void programFocusLost();
void programFocusGained(Window window);
// Called before a subtree goes away: ends capture and focus inside it and
// activates another window if the active one is in it.
void forgetWindowInFocus(Window root);
void removeTimersOf(Window window);
bool dueTimer(Message& message, bool take);
// The window and all its ancestors are enabled.
bool takesInput(Window window);

// Takes (or with remove false, looks at) the next message; false when none
// is ready.
bool fetchMessage(Message& message, bool remove);
// The next message made from queued input (input.cpp).
bool takeInput(Message& message, bool remove);
// Dispatches what is ready; returns the count, and whether a quit stopped it.
std::size_t dispatchReady(bool& quitSeen);

}  // namespace zem::platform
