#pragma once
// The whole program on the headless desktop: ZEM started from its own
// descriptor, its own loop run with the test clock, the fake audio device
// playing in time, and helpers that click the panel's controls by command id.
// Header-only; the app tests include it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "app/param_panel.h"
#include "app/run_application.h"
#include "app/zem_app.h"
#include "audio/job_progress.h"
#include "audio/wave_builder_test_util.h"
#include "platform/headless/fake_audio_device.h"
#include "platform/headless/headless.h"
#include "platform/headless/scripted_dialogs.h"
#include "platform/keys.h"
#include "platform/message_loop.h"
#include "ui/control_state.h"
#include "ui/panel.h"

namespace zem::test {

namespace pf = platform;
namespace hl = platform::headless;

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pf::startPlatform());
    ui::setUiScale(1);
    pf::clearDialogScript();
    pf::fakeAudioClear();
    pf::fakeAudioPlayInTime(true);
    initZemDescriptor(app_);
    // The reporter's own tests install it; here it would only stand in the
    // sanitizers' way.
    app_.installCrashHandler = false;
    int result = 0;
    ASSERT_TRUE(startApplication(app_, pf::kShowNormal, &result));
    hl::setProgramFocus(true, app_.mainWindow);
    run(20);
  }

  void TearDown() override {
    finishApplication(app_, true, 0);
    pf::shutdownPlatform();
    pf::fakeAudioPlayInTime(false);
    pf::fakeAudioClear();
    pf::clearDialogScript();
  }

  // The program's own loop for `ms` on the clock; false when it quit.
  bool run(std::uint32_t ms) {
    return hl::runLoopFor(
        ms, [](void* d) { runMessageLoop(*static_cast<AppDescriptor*>(d)); }, &app_);
  }

  // Runs the loop in steps of 10 ms on the clock, giving the workers real
  // time too, until `done` holds or 5 s of real time have passed.
  template <typename Done>
  bool runUntil(Done done) {
    for (int i = 0; i < 1000; ++i) {
      if (done()) return true;
      run(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }

  // A mono 16-bit sound of `frames` frames at 22050 Hz.
  std::string writeWave(const char* name, std::size_t frames = 11025) {
    return dir_.write(name, pcm16Wave(1, 22050, testSignal(frames, 1, 22050)));
  }

  ui::Control* control(std::int32_t id, ui::Panel** panel = nullptr,
                       std::int32_t* index = nullptr) {
    ui::Panel* p = nullptr;
    std::int32_t i = -1;
    if (!findControl(id, &p, &i)) return nullptr;
    if (panel) *panel = p;
    if (index) *index = i;
    return &p->controls[i];
  }

  pf::Point controlCentre(std::int32_t id) {
    ui::Panel* p = nullptr;
    std::int32_t i = -1;
    EXPECT_NE(control(id, &p, &i), nullptr) << "no control " << id;
    if (p == nullptr) return {};
    const pf::Rect r = ui::controlScreenRect(p, i);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  void clickControl(std::int32_t id, std::uint32_t ms = 20) {
    hl::click(controlCentre(id));
    run(ms);
  }

  void clickWindow(pf::Window window, pf::Point client = {-1, -1}) {
    const pf::Rect r = pf::clientRect(window);
    if (client.x < 0) client = {r.right / 2, r.bottom / 2};
    hl::click(pf::clientToScreen(window, client));
    run(20);
  }

  void openByDialog(const std::string& path) {
    pf::scriptDialogAnswer({pf::DialogResult::kOk, path});
    clickControl(kCmdOpen);
  }

  void drop(const std::vector<std::string>& paths) {
    std::vector<const char*> names;
    for (const std::string& p : paths) names.push_back(p.c_str());
    hl::dropFiles(pf::clientToScreen(app_.mainWindow, {90, 200}), names.data(), names.size());
    run(20);
  }

  void press(std::uint32_t key, std::uint32_t modifier = 0) {
    if (modifier) hl::keyDown(modifier);
    hl::pressKey(key);
    if (modifier) hl::keyUp(modifier);
    run(20);
  }

  std::vector<pf::ShownDialog> dialogsOf(pf::DialogKind kind) const {
    std::vector<pf::ShownDialog> out;
    for (const pf::ShownDialog& d : pf::shownDialogs()) {
      if (d.kind == kind) out.push_back(d);
    }
    return out;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const pf::ShownDialog& d : dialogsOf(pf::DialogKind::kMessage)) out.push_back(d.text);
    return out;
  }

  bool playing() const { return pf::fakeAudioState().open; }
  bool wavOpen() const { return appState().source.sampleCount > 0; }
  pf::Rect client() const { return pf::clientRect(app_.mainWindow); }

  bool progressShown() const {
    const JobProgress& job = jobProgress();
    return job.popup != nullptr && pf::isWindowVisible(job.popup) &&
           hl::nativeWindowShown(job.popup);
  }

  AppDescriptor app_;
  TempDir dir_{"zem_app"};
};

}  // namespace zem::test
