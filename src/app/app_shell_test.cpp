// The shell on its own: a descriptor's derived names, start-up failures,
// the recorded client size across a density change.
#include <gtest/gtest.h>

#include <string>

#include "app/client_size.h"
#include "app/run_application.h"
#include "platform/headless/headless.h"
#include "platform/headless/scripted_dialogs.h"
#include "platform/message_loop.h"
#include "ui/builtin_font.h"

namespace zem {
namespace {

namespace pf = platform;
namespace hl = platform::headless;

// Counts the create messages testProc has seen. It is a global that outlives each test, so SetUp
// sets it back to zero.
int created = 0;
// Counts runs of the exit hook, whose lambdas capture nothing and so need a global to write to.
int exits = 0;

pf::LResult testProc(pf::Window window, std::uint32_t message, pf::WParam wParam,
                     pf::LParam lParam) {
  if (message == pf::kMsgCreate) ++created;
  // 3 differs from both the 0 of an untouched result and the 1 of a failed start, so a test can
  // tell that the quit code came from here.
  if (message == pf::kMsgDestroy) pf::postQuitMessage(3);
  return pf::defaultWindowProc(window, message, wParam, lParam);
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the framework skip the test body, so no test runs without a
    // platform.
    ASSERT_TRUE(pf::startPlatform());
    pf::clearDialogScript();
    created = 0;
    exits = 0;
  }
  void TearDown() override { pf::shutdownPlatform(); }
};

TEST_F(ShellTest, NamesTitleAndClassDeriveFromTheName) {
  AppDescriptor d;
  // 60 letters are more than the 48 the class name keeps: the title must show all 60, the class
  // name 48 and then "Window", 54 characters in all.
  const std::string name(60, 'n');
  initAppDescriptor(d, name.c_str(), testProc, 120, 80);
  d.installCrashHandler = false;
  d.bitmapFont = &ui::builtInFont();
  d.onExit = [](AppDescriptor&) { ++exits; };
  int result = 0;
  ASSERT_TRUE(startApplication(d, pf::kShowNormal, &result));
  char text[128] = "";
  pf::windowText(d.mainWindow, text, sizeof text);
  EXPECT_EQ(std::string(text), name);
  char className[128] = "";
  pf::windowClassName(d.mainWindow, className, sizeof className);
  EXPECT_EQ(std::string(className), std::string(48, 'n') + "Window");
  EXPECT_EQ(pf::clientRect(d.mainWindow), (pf::Rect{0, 0, 120, 80}));
  EXPECT_EQ(created, 1);
  // Closing ends the loop with the quit code.
  hl::requestClose(d.mainWindow);
  // The close request destroys the window, testProc answers that with quit code 3, and the loop
  // hands it back.
  EXPECT_EQ(runMessageLoop(d), 3);
  EXPECT_EQ(finishApplication(d, true, 3), 3);
  EXPECT_EQ(exits, 1);
}

TEST_F(ShellTest, AFailedStartHookShowsTheMessageAndCreatesNoWindow) {
  AppDescriptor d;
  initAppDescriptor(d, "zem", testProc, 182, 350);
  d.installCrashHandler = false;
  // A start hook that returns false ends start-up before a window exists. The exit hook still runs
  // once, and the message has no owner because there is no window to own it.
  d.onStart = [](AppDescriptor&) { return false; };
  d.onExit = [](AppDescriptor&) { ++exits; };
  int result = 0;
  EXPECT_FALSE(startApplication(d, pf::kShowNormal, &result));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(exits, 1);
  ASSERT_EQ(pf::shownDialogs().size(), 1u);
  EXPECT_EQ(pf::shownDialogs()[0].text, "not enough memory to start zem.");
  EXPECT_EQ(pf::shownDialogs()[0].title, "zem");
  EXPECT_EQ(pf::shownDialogs()[0].owner, nullptr);
  EXPECT_EQ(pf::shownDialogs()[0].icon, pf::MessageIcon::kError);
}

TEST_F(ShellTest, ARefusingRegistrationHookEndsStartUpWithOne) {
  AppDescriptor d;
  initAppDescriptor(d, "zem", testProc, 182, 350);
  d.installCrashHandler = false;
  d.onBeforeRegister = [](AppDescriptor&) { return false; };
  // Adding 100 keeps the two hooks apart in one counter: a shutdown call would leave 101 instead
  // of 1.
  d.onShutdown = [](AppDescriptor&) { exits += 100; };
  d.onExit = [](AppDescriptor&) { ++exits; };
  int result = 0;
  EXPECT_FALSE(startApplication(d, pf::kShowNormal, &result));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(exits, 1);  // no shutdown hook
}

TEST_F(ShellTest, TheClientKeepsItsPixelSizeAcrossADensityChangeAndAFrameChange) {
  AppDescriptor d;
  initAppDescriptor(d, "zem", testProc, 182, 350);
  d.installCrashHandler = false;
  int result = 0;
  ASSERT_TRUE(startApplication(d, pf::kShowNormal, &result));
  // Both the frame and the density change before the loop is pumped, so the client must come
  // through the two together. The new frame adds 4 to the width and 26 to the height.
  hl::setFrameInsets({2, 24, 2, 2});
  hl::changeDpi(d.mainWindow, 192);
  hl::pump();
  EXPECT_EQ(pf::clientRect(d.mainWindow), (pf::Rect{0, 0, 182, 350}));
  EXPECT_EQ(getClientSize(d.mainWindow).width, 182);
  setClientSize(d.mainWindow, 236, 438);
  EXPECT_EQ(pf::clientRect(d.mainWindow), (pf::Rect{0, 0, 236, 438}));
  // The frame's share must not depend on the client size: what is added around 100 by 100 has to
  // equal what the real window has around 236 by 438.
  const Size outer = outerSizeForClient(d.mainWindow, 100, 100);
  const pf::Rect r = pf::windowRect(d.mainWindow);
  EXPECT_EQ(outer.width - 100, r.right - r.left - 236);
  EXPECT_EQ(outer.height - 100, r.bottom - r.top - 438);
  finishApplication(d, true, 0);
}

}  // namespace
}  // namespace zem
