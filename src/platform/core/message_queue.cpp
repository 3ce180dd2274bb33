/*
 * Feeds the program's message loop from several sources in a fixed order: posted messages first,
 * then a pending quit, input, paint requests and due timers. Posted messages and the quit flag sit
 * behind the state's mutex and end in a wake-up call, while paint and timer messages are made on
 * demand and never queued. The blocking, peeking and dispatching loops all go through
 * fetchMessage, and they present finished drawing once nothing is left to take. Key messages
 * become character messages by being translated and posted back to the same queue.
 */
#include "platform/core/state.h"
#include "platform/keys.h"

namespace zem::platform {

namespace {

// The hook is copied under the lock but called after it is released, because the mutex is not
// recursive: a hook that posts a message or sets a new hook would otherwise deadlock.
void wakeAll() {
  auto& state = platformState();
  void (*hook)() = nullptr;
  {
    std::lock_guard lock(state.mutex);
    hook = state.wakeHook;
  }
  if (state.backend.wake) state.backend.wake();
  if (hook) hook();
}

// The character a key types on a plain US layout, or 0.
std::uint32_t typedCharacter(std::uint32_t key, bool shift, bool control) {
  // Indexed by the digit itself, so the string starts with the character above 0: shift and 2
  // reads index 2 and gives '@'.
  static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
  if (key >= 'A' && key <= 'Z') {
    // Control wins over shift and gives the control codes 1 to 26: C is 'C' - 'A' + 1 = 3.
    if (control) return key - 'A' + 1;
    return shift ? key : key - 'A' + 'a';
  }
  if (key >= '0' && key <= '9') {
    return shift ? static_cast<std::uint32_t>(kShiftedDigits[key - '0']) : key;
  }
  switch (key) {
    case kKeySpace:
    case kKeyReturn:
    case kKeyBackspace:
    case kKeyTab:
    case kKeyEscape:
      return key;
    default:
      return 0;
  }
}

bool takePosted(Message& message, bool remove) {
  auto& state = platformState();
  std::lock_guard lock(state.mutex);
  while (!state.posted.empty()) {
    const Message& front = state.posted.front();
    // The window may have gone after the message was posted. Such messages are dropped here even
    // on a peek, while messages without a window pass.
    if (front.window &&
        !state.liveHandles.contains(reinterpret_cast<std::uintptr_t>(front.window))) {
      state.posted.pop_front();
      continue;
    }
    message = front;
    if (remove) state.posted.pop_front();
    return true;
  }
  // Reached only when no posted message is left, so everything posted before or after the quit
  // request is delivered ahead of it.
  if (state.quitPending) {
    message = Message{};
    message.message = kMsgQuit;
    // Going through 32 unsigned bits keeps a negative code from being sign-extended into a wider
    // WParam. The cast back to int32 in dispatchReady restores it.
    message.wParam = static_cast<WParam>(static_cast<std::uint32_t>(state.quitCode));
    if (remove) state.quitPending = false;
    return true;
  }
  return false;
}

void pollBackend() {
  const auto& backend = platformState().backend;
  if (backend.poll) backend.poll();
}

}  // namespace

bool fetchMessage(Message& message, bool remove) {
  auto& state = platformState();
  // A posted message keeps the time of its posting, but its point becomes the cursor position at
  // the moment it is fetched.
  if (takePosted(message, remove)) {
    message.point = state.cursorPos;
    return true;
  }
  if (takeInput(message, remove)) return true;
  // Paint comes before timers, so a timer waits while a visible window is invalid. Paint ignores
  // `remove`: the same request returns until the region is validated.
  if (!nextPaint(message) && !dueTimer(message, remove)) return false;
  message.time = platformNow();
  message.point = state.cursorPos;
  return true;
}

bool postMessage(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  auto& state = platformState();
  Message m;
  m.window = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = platformNow();
  {
    std::lock_guard lock(state.mutex);
    // A null window is accepted and queued for the loop itself; a handle that is no longer live is
    // refused.
    if (window && !state.liveHandles.contains(reinterpret_cast<std::uintptr_t>(window))) {
      return false;
    }
    state.posted.push_back(m);
  }
  // Must stay outside the locked block, since wakeAll takes the same mutex.
  wakeAll();
  return true;
}

void postQuitMessage(std::int32_t exitCode) {
  auto& state = platformState();
  {
    std::lock_guard lock(state.mutex);
    // This is a flag and not a queue entry: asking twice before it is taken yields one quit
    // message with the later code.
    state.quitPending = true;
    state.quitCode = exitCode;
  }
  wakeAll();
}

void wakeMessageLoop() { wakeAll(); }

void setWakeHook(void (*hook)()) {
  auto& state = platformState();
  std::lock_guard lock(state.mutex);
  state.wakeHook = hook;
}

// Returns -1 before a backend is installed, 0 for quit and 1 for other messages, so a loop must
// test for more than zero.
int getMessage(Message& message) {
  auto& state = platformState();
  if (!state.started) return -1;
  for (;;) {
    pollBackend();
    if (fetchMessage(message, true)) return message.message == kMsgQuit ? 0 : 1;
    // Drawing has to reach the screen before the wait, which may last until the next timer or
    // input.
    presentPending();
    if (state.backend.wait) state.backend.wait(timeUntilNextTimer());
  }
}

bool peekMessage(Message& message, bool remove) {
  auto& state = platformState();
  if (!state.started) return false;
  if (state.backend.peek) state.backend.peek();
  pollBackend();
  if (fetchMessage(message, remove)) return true;
  presentPending();
  return false;
}

bool translateMessage(const Message& message) {
  if (message.message != kMsgKeyDown && message.message != kMsgSysKeyDown) return false;
  // Uses the key state as of the last message taken, not the physical keys, so characters match
  // the order of the key messages even when input has piled up.
  const bool shift = keyState(kKeyShift) < 0;
  const bool control = keyState(kKeyControl) < 0;
  std::uint32_t c = typedCharacter(static_cast<std::uint32_t>(message.wParam), shift, control);
  if (c == 0) return false;
  return postMessage(message.window, message.message == kMsgSysKeyDown ? kMsgSysChar : kMsgChar, c,
                     message.lParam);
}

LResult dispatchMessage(const Message& message) {
  if (!message.window) return 0;
  return sendMessage(message.window, message.message, message.wParam, message.lParam);
}

std::size_t dispatchReady(bool& quitSeen) {
  auto& state = platformState();
  quitSeen = false;
  std::size_t count = 0;
  pollBackend();
  Message message;
  while (fetchMessage(message, true)) {
    // The quit is not counted. It was taken off by the fetch, so posting it again is what lets an
    // outer getMessage still see it.
    if (message.message == kMsgQuit) {
      // Left for the loop that owns the program's end.
      postQuitMessage(static_cast<std::int32_t>(message.wParam));
      quitSeen = true;
      break;
    }
    translateMessage(message);
    dispatchMessage(message);
    ++count;
    pollBackend();
  }
  if (state.started) presentPending();
  return count;
}

bool dispatchPendingMessages() {
  bool quitSeen = false;
  dispatchReady(quitSeen);
  return !quitSeen;
}

bool waitForMessages(std::uint32_t timeoutMs) {
  auto& state = platformState();
  if (!state.started) return false;
  Message message;
  pollBackend();
  if (fetchMessage(message, false)) return true;
  presentPending();
  std::uint32_t next = timeUntilNextTimer();
  // Sleeps for the shorter limit: with a timer due in 30 ms and a timeout of 100, it waits 30.
  // Both fetches only peek, so the message stays for the caller's loop.
  if (state.backend.wait) state.backend.wait(next < timeoutMs ? next : timeoutMs);
  return fetchMessage(message, false);
}

std::int16_t keyState(std::uint32_t virtualKey) {
  if (virtualKey > 255) return 0;
  std::uint8_t k = platformState().keys[virtualKey];
  // Bit 15 makes the result negative while the key is down, which is what the `< 0` tests rely on:
  // 0x81 becomes 0x8001, that is -32767.
  return static_cast<std::int16_t>(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}

}  // namespace zem::platform
