#pragma once
// A headless desktop for the job tests: an owner window that records what
// reaches it, with one focusable child, and a main loop that gives messages to
// the progress window's dialog keys first, as the program's loop does.
// Header-only; the job tests include it.

#include <gtest/gtest.h>

#include <vector>

#include "audio/job_progress.h"
#include "platform/controls/controls.h"
#include "platform/headless/headless.h"
#include "platform/message_loop.h"

namespace zem::test {

namespace pf = platform;

struct Received {
  std::uint32_t message;
  pf::WParam wParam;
};
inline std::vector<Received>& ownerReceived() {
  static std::vector<Received> received;
  return received;
}

inline pf::LResult ownerProc(pf::Window window, std::uint32_t message, pf::WParam wParam,
                             pf::LParam lParam) {
  if (message == pf::kMsgCommand || message == pf::kMsgClose || message >= pf::kMsgApp ||
      (message >= pf::kMsgKeyFirst && message <= pf::kMsgKeyLast) ||
      (message >= pf::kMsgMouseFirst && message <= pf::kMsgMouseLast)) {
    ownerReceived().push_back({message, wParam});
    return 0;
  }
  return pf::defaultWindowProc(window, message, wParam, lParam);
}

class JobDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pf::startPlatform());
    ASSERT_TRUE(pf::registerStandardControls());
    pf::WindowClass ownerClass;
    ownerClass.name = "zemJobOwner";
    ownerClass.procedure = ownerProc;
    ASSERT_TRUE(pf::registerClass(ownerClass));
    owner_ = pf::createWindow(0, "zemJobOwner", "zem", pf::kStyleOverlapped | pf::kStyleVisible,
                              100, 100, 400, 300, nullptr, 0, nullptr);
    ASSERT_NE(owner_, nullptr);
    child_ = pf::createWindow(0, pf::kButtonClass, "play",
                              pf::kStyleChild | pf::kStyleVisible | pf::kStyleTabStop, 10, 10, 60,
                              20, owner_, 7, nullptr);
    ASSERT_NE(child_, nullptr);
    pf::headless::setProgramFocus(true, owner_);
    pf::headless::pump();
    pf::setFocus(child_);
    ownerReceived().clear();
  }
  void TearDown() override {
    pf::shutdownPlatform();
    ownerReceived().clear();
  }

  // The program's loop for `ms` of the test clock, 10 ms at a time.
  void runLoop(std::uint32_t ms) {
    for (std::uint32_t t = 0; t <= ms; t += 10) {
      if (t > 0) pf::headless::advanceClock(10);
      pf::Message m;
      while (pf::peekMessage(m, true)) {
        if (m.message == pf::kMsgQuit) return;
        if (!progressDialogMessage(jobProgress(), m)) {
          pf::translateMessage(m);
          pf::dispatchMessage(m);
        }
      }
    }
  }

  bool ownerGot(std::uint32_t message) const {
    for (const Received& r : ownerReceived()) {
      if (r.message == message) return true;
    }
    return false;
  }

  bool popupShown() const {
    const JobProgress& job = jobProgress();
    return job.popup != nullptr && (pf::windowStyle(job.popup) & pf::kStyleVisible) != 0 &&
           pf::headless::nativeWindowShown(job.popup);
  }

  std::string labelText() const {
    char text[64] = {};
    pf::windowText(jobProgress().label, text, sizeof text);
    return text;
  }

  pf::Window owner_ = nullptr;
  pf::Window child_ = nullptr;
};

}  // namespace zem::test
