#pragma once
// A window class for the behaviour tests that writes down the messages its
// windows receive, as "<name> <message> [detail]", and lets a test answer
// some of them itself.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_loop.h"
#include "platform/tests/driver.h"
#include "platform/window.h"

namespace zem::platform::testing {

using Log = std::vector<std::string>;
using Answer = std::function<std::optional<LResult>(Window, std::uint32_t, WParam, LParam)>;

struct Spy {
  explicit Spy(std::string n, Log* l = nullptr, Answer a = {})
      : name(std::move(n)), log(l), answer(std::move(a)) {}
  std::string name;
  Log* log = nullptr;
  Answer answer;  // may answer a message instead of the default procedure
  Window window = nullptr;
};

inline const char* messageName(std::uint32_t m) {
  switch (m) {
    case kMsgCreate:
      return "create";
    case kMsgDestroy:
      return "destroy";
    case kMsgNcDestroy:
      return "ncdestroy";
    case kMsgMove:
      return "move";
    case kMsgSize:
      return "size";
    case kMsgActivate:
      return "activate";
    case kMsgSetFocus:
      return "setfocus";
    case kMsgKillFocus:
      return "killfocus";
    case kMsgEnable:
      return "enable";
    case kMsgPaint:
      return "paint";
    case kMsgClose:
      return "close";
    case kMsgEraseBackground:
      return "erase";
    case kMsgShowWindow:
      return "show";
    case kMsgActivateApp:
      return "activateapp";
    case kMsgKeyDown:
      return "keydown";
    case kMsgKeyUp:
      return "keyup";
    case kMsgChar:
      return "char";
    case kMsgSysKeyDown:
      return "syskeydown";
    case kMsgSysKeyUp:
      return "syskeyup";
    case kMsgTimer:
      return "timer";
    case kMsgMouseMove:
      return "mousemove";
    case kMsgLButtonDown:
      return "ldown";
    case kMsgLButtonUp:
      return "lup";
    case kMsgLButtonDoubleClick:
      return "ldouble";
    case kMsgRButtonDown:
      return "rdown";
    case kMsgRButtonUp:
      return "rup";
    case kMsgMButtonDown:
      return "mdown";
    case kMsgMButtonUp:
      return "mup";
    case kMsgMouseWheel:
      return "wheel";
    case kMsgCaptureChanged:
      return "capturechanged";
    case kMsgDropFiles:
      return "dropfiles";
    case kMsgDpiChanged:
      return "dpichanged";
    default:
      return nullptr;
  }
}

inline LResult spyProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == kMsgNcCreate) {
    auto* create = reinterpret_cast<const CreateInfo*>(lParam);
    auto* spy = static_cast<Spy*>(create->param);
    if (spy) spy->window = window;
    setWindowUserData(window, reinterpret_cast<std::intptr_t>(spy));
  }
  auto* spy = reinterpret_cast<Spy*>(windowUserData(window));
  if (spy && spy->log) {
    std::string entry = spy->name + " ";
    if (const char* name = messageName(message)) {
      entry += name;
    } else if (message >= kMsgApp) {
      entry += "app+" + std::to_string(message - kMsgApp);
    } else {
      entry.clear();
    }
    if (!entry.empty()) spy->log->push_back(entry);
  }
  if (spy && spy->answer) {
    if (auto result = spy->answer(window, message, wParam, lParam)) return *result;
  }
  return defaultWindowProc(window, message, wParam, lParam);
}

// Starts the platform (skipping the test without a display), registers the
// spy classes "spy" and "spyDouble" (with double clicks) and stops again.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testdriver::start()) GTEST_SKIP() << "no display";
    started_ = true;
    WindowClass c;
    c.name = "spy";
    c.procedure = &spyProc;
    ASSERT_TRUE(registerClass(c));
    c.name = "spyDouble";
    c.style = kClassDoubleClicks;
    ASSERT_TRUE(registerClass(c));
  }
  void TearDown() override {
    if (started_) testdriver::stop();
  }

  // Spies live as long as the platform, which may still send to their
  // windows while it shuts down.
  Spy& spy(std::string name, Answer answer = {}) {
    spies_.emplace_back(std::move(name), &log, std::move(answer));
    return spies_.back();
  }

  // A top-level window at a screen position, shown and active.
  Window topLevel(Spy& spy, Rect client, std::uint32_t style = kStyleOverlapped) {
    spy.log = &log;
    Rect insets = frameInsets(style, 0);
    Window w = createWindow(0, "spy", spy.name.c_str(), style, client.left - insets.left,
                            client.top - insets.top, rectWidth(client) + insets.left + insets.right,
                            rectHeight(client) + insets.top + insets.bottom, nullptr, 0, &spy);
    EXPECT_NE(w, nullptr);
    showWindow(w, kShow);
    testdriver::pump();
    return w;
  }

  Window child(Spy& spy, Window parent, Rect rect, std::uintptr_t id = 0,
               const char* className = "spy") {
    spy.log = &log;
    Window w = createWindow(0, className, spy.name.c_str(), kStyleChild | kStyleVisible, rect.left,
                            rect.top, rectWidth(rect), rectHeight(rect), parent, id, &spy);
    EXPECT_NE(w, nullptr);
    return w;
  }

  // The entries of the log that contain one of the given texts.
  Log only(std::initializer_list<const char*> names) const {
    Log out;
    for (const auto& e : log) {
      for (const char* n : names) {
        if (e.find(n) != std::string::npos) {
          out.push_back(e);
          break;
        }
      }
    }
    return out;
  }

  Log log;
  std::deque<Spy> spies_;
  bool started_ = false;
};

}  // namespace zem::platform::testing
