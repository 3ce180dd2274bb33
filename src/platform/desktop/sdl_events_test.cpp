// SDL events pushed into SDL's own queue, as its video driver would queue
// them, must reach our windows as the classic messages. Runs on SDL's
// offscreen driver (SDL_VIDEODRIVER=offscreen): dropped files cannot be made
// with xdotool, and none of this needs an X server.

#include <atomic>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/desktop/sdl_backend.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "platform/message_loop.h"
#include "platform/window.h"

namespace zem::platform {
namespace {

// One message as the window procedure saw it. The dropped paths are copied out, because the drop
// handle is finished before a test looks at them.
struct Received {
  Window window;
  std::uint32_t message;
  WParam wParam;
  LParam lParam;
  std::vector<std::string> files;
};

// Global because the window procedure is a plain function that knows nothing of the fixture. Tests
// that go through several cases clear it before each one, so that the size checks count a single
// case.
std::vector<Received> received;

// The messages the tests count. Others, such as moves and focus changes, stay out so that a check
// for exactly one message is not upset by side effects. The button messages are tested as one run
// of numbers.
bool recorded(std::uint32_t message) {
  return message == kMsgDropFiles || message == kMsgClose || message == kMsgCaptureChanged ||
         message == kMsgKeyDown || message == kMsgKeyUp || message == kMsgMouseWheel ||
         (message >= kMsgLButtonDown && message <= kMsgMButtonDoubleClick);
}

// Recorded messages end here with 0 and never reach defaultWindowProc; a close request, for
// example, is noted without any default handling.
LResult recordingProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (!recorded(message)) return defaultWindowProc(window, message, wParam, lParam);
  Received r{window, message, wParam, lParam, {}};
  if (message == kMsgDropFiles) {
    auto drop = reinterpret_cast<DropHandle>(wParam);
    for (std::size_t i = 0; i < droppedFileCount(drop); ++i) {
      // Has to hold the longest path the tests drop, which is 317 characters, plus its terminator.
      char path[kPathSize];
      droppedFile(drop, i, path, sizeof path);
      r.files.emplace_back(path);
    }
    // Only after the last droppedFile call, since the handle is not to be used once finished.
    finishDrop(drop);
  }
  received.push_back(r);
  return 0;
}

// Starts the platform afresh for each test, with two windows of one class; only main_ accepts
// files, and it is given the focus. A test pushes SDL events, lets dispatchPendingMessages carry
// them through translation to recordingProc, and then checks what was received or the state of the
// window.
class SdlEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startPlatform()) << SDL_GetError();
    // On a real desktop, events from the user or the window manager could mix with the pushed
    // ones.
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    WindowClass windowClass;
    windowClass.name = "recorder";
    windowClass.procedure = recordingProc;
    ASSERT_TRUE(registerClass(windowClass));
    main_ = makeWindow(100, 100);
    other_ = makeWindow(400, 100);
    acceptDroppedFiles(main_, true);
    setFocus(main_);
    // Delivers whatever creating and focusing the windows has queued, so that the clear below
    // really leaves each test with an empty start.
    dispatchPendingMessages();
    received.clear();
  }
  void TearDown() override {
    shutdownPlatform();
    // After the shutdown, so that anything recorded while it runs is dropped too.
    received.clear();
  }

  static Window makeWindow(std::int32_t x, std::int32_t y) {
    return createWindow(0, "recorder", "", kStyleCaption | kStyleVisible, x, y, 120, 80,
                        nullptr, 0, nullptr);
  }
  static Uint32 idOf(Window window) { return SDL_GetWindowID(sdlWindowOf(window)); }

  // SDL copies the event into its queue, so callers may change and push the same one again. The
  // result is 1 only when it was queued; 0 means a filter dropped it and a negative value is an
  // error.
  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  // Leaves data1 and data2 at zero; an event that needs them, such as a move, has to be filled in
  // by hand.
  static void pushWindowEvent(Window window, SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = idOf(window);
    event.window.event = static_cast<Uint8>(what);
    push(event);
  }
  static void pushButton(Window window, Uint32 type, Uint8 button, Sint32 x, Sint32 y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = idOf(window);
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    push(event);
  }
  static void pushDrop(Window window, Uint32 type, const char* file) {
    SDL_Event event{};
    event.type = type;
    event.drop.windowID = idOf(window);
    // translateSdlEvent releases the path with SDL_free, so it must come from SDL's allocator; a
    // literal or a std::string's buffer would not do.
    event.drop.file = file ? SDL_strdup(file) : nullptr;
    push(event);
  }

  Window main_ = nullptr;
  Window other_ = nullptr;
};

// The offscreen driver does not know where the pointer is, so this drop
// seems to lie outside the window; SDL said which window took it, and the
// files must not be lost.
TEST_F(SdlEvents, DroppedFilesArriveAsOneDropEvenWithoutAPointerPosition) {
  // A file deep in folders, longer than the old 260-character limit.
  const std::string deep = "/music/" + std::string(300, 'd') + "/third.wav";
  // The begin event has no case in translateSdlEvent and queues nothing. Each file then becomes an
  // input event of its own, and the complete event marks the end of the set, so three files have
  // to arrive as one message.
  pushDrop(main_, SDL_DROPBEGIN, nullptr);
  pushDrop(main_, SDL_DROPFILE, "/music/first take.wav");
  pushDrop(main_, SDL_DROPFILE, "/music/second.wav");
  pushDrop(main_, SDL_DROPFILE, deep.c_str());
  pushDrop(main_, SDL_DROPCOMPLETE, nullptr);
  dispatchPendingMessages();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, kMsgDropFiles);
  EXPECT_EQ(received[0].window, main_);
  EXPECT_EQ(received[0].files,
            (std::vector<std::string>{"/music/first take.wav", "/music/second.wav", deep}));
}

// Three ways to be dropped: translateDrop queues nothing for text, no window of ours has the id
// 9999, and buttonIndex gives -1 for the extra button.
TEST_F(SdlEvents, DroppedTextAndEventsOfUnknownWindowsAreIgnored) {
  pushDrop(main_, SDL_DROPTEXT, "just some text");
  SDL_Event stray{};
  stray.type = SDL_DROPFILE;
  stray.drop.windowID = 9999;
  stray.drop.file = SDL_strdup("/nowhere.wav");
  push(stray);
  pushButton(main_, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 5);
  dispatchPendingMessages();
  EXPECT_TRUE(received.empty());
}

TEST_F(SdlEvents, ButtonsMapToTheirMessagesInClientPixels) {
  struct Case {
    Uint32 type;
    Uint8 button;
    std::uint32_t message;
  };
  const Case cases[] = {
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, kMsgLButtonDown},
      {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, kMsgLButtonUp},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, kMsgRButtonDown},
      {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, kMsgRButtonUp},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, kMsgMButtonDown},
      {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, kMsgMButtonUp},
  };
  for (const Case& c : cases) {
    received.clear();
    pushButton(main_, c.type, c.button, 17, 33);
    dispatchPendingMessages();
    ASSERT_EQ(received.size(), 1u) << c.message;
    EXPECT_EQ(received[0].message, c.message);
    EXPECT_EQ(received[0].lParam, packPoint(17, 33));
  }
}

TEST_F(SdlEvents, ScaledWindowsGetPositionsDividedByTheScale) {
  ASSERT_TRUE(setWindowScale(main_, 2));
  setCapture(main_);
  // The capture keeps positions outside the window coming; one SDL pixel
  // left of it is still client pixel -1.
  const struct {
    Sint32 x, y;
    std::int32_t clientX, clientY;
  } cases[] = {{17, 33, 8, 16}, {-1, -1, -1, -1}, {-3, 240, -2, 120}};
  // Positions are rounded down, not towards zero: 17 / 2 gives 8, -1 / 2 gives -1 where plain
  // division would give 0, and -3 / 2 gives -2.
  for (const auto& c : cases) {
    received.clear();
    pushButton(main_, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.x, c.y);
    dispatchPendingMessages();
    ASSERT_EQ(received.size(), 1u);
    // The position is packed as x in the low half and y in the high half; both must be read as
    // signed, or -1 would come out as a large positive number.
    EXPECT_EQ(signedLow(static_cast<std::uintptr_t>(received[0].lParam)), c.clientX);
    EXPECT_EQ(signedHigh(static_cast<std::uintptr_t>(received[0].lParam)), c.clientY);
  }
}

TEST_F(SdlEvents, KeysArriveAsVirtualKeysWithTheirRepeatBit) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = idOf(main_);
  event.key.keysym.sym = SDLK_SPACE;
  event.key.keysym.scancode = SDL_SCANCODE_SPACE;
  push(event);
  // SDL's repeat field is what becomes the was-down bit of the second key-down.
  event.key.repeat = 1;
  push(event);
  event.type = SDL_KEYUP;
  event.key.repeat = 0;
  push(event);
  // A key without a virtual key is not delivered at all.
  event.type = SDL_KEYDOWN;
  // Both fields are cleared because virtualKeyFromSdl is given the symbol and the scancode.
  event.key.keysym.sym = SDLK_UNKNOWN;
  event.key.keysym.scancode = SDL_SCANCODE_UNKNOWN;
  push(event);
  dispatchPendingMessages();
  ASSERT_EQ(received.size(), 3u);
  const std::uint32_t messages[] = {kMsgKeyDown, kMsgKeyDown, kMsgKeyUp};
  // The key-up carries the bit too, although its SDL repeat is 0: a key being released was down.
  const bool wasDown[] = {false, true, true};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(received[i].message, messages[i]) << i;
    EXPECT_EQ(received[i].wParam, kKeySpace) << i;
    EXPECT_EQ((static_cast<std::uint32_t>(received[i].lParam) & kKeyFlagWasDown) != 0, wasDown[i])
        << i;
  }
}

TEST_F(SdlEvents, WheelNotchesBecomeClassicDeltas) {
  const struct {
    Sint32 y;
    Uint32 direction;
    std::int32_t delta;
  } cases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 120},
               {-2, SDL_MOUSEWHEEL_NORMAL, -240},
               {1, SDL_MOUSEWHEEL_FLIPPED, -120}};
  // Two notches down give -2 * 120 = -240; a flipped wheel has its sign turned first, so 1 becomes
  // -120.
  for (const auto& c : cases) {
    received.clear();
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = idOf(main_);
    event.wheel.y = c.y;
    event.wheel.direction = c.direction;
    push(event);
    dispatchPendingMessages();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, kMsgMouseWheel);
    // The delta travels in the high half of wParam and is signed.
    EXPECT_EQ(signedHigh(received[0].wParam), c.delta);
  }
  // A sideways scroll has no vertical notch and sends nothing.
  received.clear();
  SDL_Event sideways{};
  sideways.type = SDL_MOUSEWHEEL;
  sideways.wheel.windowID = idOf(main_);
  sideways.wheel.x = 3;
  push(sideways);
  dispatchPendingMessages();
  EXPECT_TRUE(received.empty());
}

TEST_F(SdlEvents, TheCloseBoxSendsCloseToItsWindow) {
  // The focus is on main_, so this also shows that the event's window id decides who gets the
  // close, not the focus.
  pushWindowEvent(other_, SDL_WINDOWEVENT_CLOSE);
  dispatchPendingMessages();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, kMsgClose);
  EXPECT_EQ(received[0].window, other_);
}

TEST_F(SdlEvents, MovesAndMinimisingByTheDesktopReachTheWindow) {
  SDL_Event moved{};
  moved.type = SDL_WINDOWEVENT;
  moved.window.windowID = idOf(main_);
  moved.window.event = SDL_WINDOWEVENT_MOVED;
  moved.window.data1 = 321;
  moved.window.data2 = 234;
  push(moved);
  dispatchPendingMessages();
  // Moves are not recorded, so the window's own idea of its place is asked: client point 0, 0 must
  // lie at the position SDL reported.
  EXPECT_EQ(clientToScreen(main_, {0, 0}), (Point{321, 234}));

  pushWindowEvent(main_, SDL_WINDOWEVENT_MINIMIZED);
  dispatchPendingMessages();
  EXPECT_TRUE(isIconic(main_));
  // Minimising and restoring travel as the same kind of input event, told apart by its repeat
  // field, so both directions are checked.
  pushWindowEvent(main_, SDL_WINDOWEVENT_RESTORED);
  dispatchPendingMessages();
  EXPECT_FALSE(isIconic(main_));
}

TEST_F(SdlEvents, CaptureEndsOnlyWhenNoWindowOfOursKeepsTheFocus) {
  setCapture(main_);
  // The focus moving from one of our windows to another: a loss and a gain
  // in the same batch. The capture stays.
  pushWindowEvent(main_, SDL_WINDOWEVENT_FOCUS_LOST);
  // The gain clears the pending loss before finishSdlEventBatch looks at it. Dispatching between
  // the two pushes would end the batch early and test something else.
  pushWindowEvent(other_, SDL_WINDOWEVENT_FOCUS_GAINED);
  dispatchPendingMessages();
  EXPECT_EQ(captureWindow(), main_);
  EXPECT_TRUE(received.empty());
  // Another program takes the focus.
  pushWindowEvent(other_, SDL_WINDOWEVENT_FOCUS_LOST);
  // Now the loss is still pending when the batch ends. Pushed events do not alter SDL's own focus,
  // so the loss is queued only if SDL_GetKeyboardFocus is null on this driver.
  dispatchPendingMessages();
  EXPECT_EQ(captureWindow(), nullptr);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, kMsgCaptureChanged);
  EXPECT_EQ(received[0].window, main_);
}

TEST_F(SdlEvents, PostsFromAnotherThreadWakeTheWait) {
  // Lives on this test's stack while the other thread uses it, so the thread has to be joined
  // before the test returns.
  struct Post {
    Window window;
    std::atomic<bool> done{false};
  } post{main_};
  SDL_Thread* poster = SDL_CreateThread(
      [](void* data) -> int {
        auto* p = static_cast<Post*>(data);
        // Gives the main thread time to be asleep in waitForMessages, so that the post has a wait
        // to interrupt.
        SDL_Delay(50);
        postMessage(p->window, kMsgApp + 7, 0, 0);
        p->done.store(true);
        return 0;
      },
      "poster", &post);
  ASSERT_NE(poster, nullptr);
  // Not a speed check: without the wake the wait would sleep its full ten
  // seconds, and half of that is far more than a wake takes.
  const Uint64 start = SDL_GetTicks64();
  EXPECT_TRUE(waitForMessages(10000));
  EXPECT_LT(SDL_GetTicks64() - start, 5000u);
  // The post can wake this thread before the poster has stored done; joining first makes the check
  // below certain.
  SDL_WaitThread(poster, nullptr);
  EXPECT_TRUE(post.done.load());
}

}  // namespace
}  // namespace zem::platform
