#pragma once
// The program's message queue and loop. There is one queue, owned by the
// user-interface thread: the thread that called startPlatform.
//
// A fetch returns, in this order: posted messages (first in, first out), the
// quit request, input (mouse moves coalesced), then one paint per invalid
// window, then due timers. When nothing is there getMessage sleeps in the
// backend until input arrives, a message is posted, or the next timer is due:
// an idle program uses no CPU.

#include <cstdint>

#include "platform/event.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace zem::platform {

struct Message {
  Window window = nullptr;  // nullptr for a message posted to no window
  std::uint32_t message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
  std::uint32_t time = 0;  // tickCount when it was queued
  Point point;             // pointer position in screen coordinates then
};

// Starts the backend this program is linked with (each backend library
// defines it) and makes the calling thread the user-interface thread. False
// when no display can be opened.
bool startPlatform();
// Destroys every window, forgets classes, timers, cursors and queued
// messages, and stops the backend. startPlatform may follow again.
void shutdownPlatform();
// The name of the running backend ("headless", "desktop"), nullptr before start.
const char* platformBackendName();

// Waits for and removes the next message. 0 when it is kMsgQuit, -1 when the
// platform is not started, else 1.
int getMessage(Message& message);
// Takes the next message without waiting; `remove` false leaves it queued.
bool peekMessage(Message& message, bool remove);
// For a key-down of a character key, queues the kMsgChar (or kMsgSysChar)
// that it types. True when it did.
bool translateMessage(const Message& message);
// Calls the procedure of the message's window; 0 for no window.
LResult dispatchMessage(const Message& message);

// Safe from any thread. False when `window` is given but is not a window.
bool postMessage(Window window, std::uint32_t message, WParam wParam, LParam lParam);
// kMsgQuit with the code is returned once nothing posted remains.
void postQuitMessage(std::int32_t exitCode);

// Wakes a sleeping getMessage or waitForMessages; safe from any thread.
void wakeMessageLoop();
// A hook called (from the posting thread) whenever the loop is woken, so that
// a nested native loop (a file dialog, a message box) can schedule
// dispatchPendingMessages. nullptr removes it.
void setWakeHook(void (*hook)());

// Runs the loop's work without waiting: every message that is ready now is
// translated and dispatched, paints and due timers included. Meant for a
// nested loop (a modal dialog of the desktop) so that our windows keep
// painting and posted messages keep arriving. It may nest: a procedure it
// dispatches may open another dialog that calls it again. Returns false,
// leaving it queued, when a kMsgQuit comes up.
bool dispatchPendingMessages();
// How long until the next timer falls due (0 when one is due now),
// kWaitForever without timers: a nested loop sleeps at most that long.
std::uint32_t timeUntilNextTimer();
// Sleeps until a message may be ready or `timeoutMs` has passed
// (kWaitForever: no limit); true when something is ready.
bool waitForMessages(std::uint32_t timeoutMs);

// The state of a key (keys.h) as of the last message taken from the queue:
// bit 15 set while down, bit 0 toggled by every press.
std::int16_t keyState(std::uint32_t virtualKey);

}  // namespace zem::platform
