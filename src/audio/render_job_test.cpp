/*
 * Drives the render job and its progress window on a desktop whose clock the tests advance
 * themselves. A gate in the job's progress function stops the worker at each report, so a test can
 * look at a steady state, pass some test time and then let the worker on. The usual order is
 * start, workerWaiting, checks, release, waitForEnd and finishRender. The later tests open the
 * progress window without a render and report to it directly.
 */
#include "audio/render_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "audio/job_test_util.h"
#include "audio/source.h"
#include "audio/wave_builder_test_util.h"
#include "platform/event.h"
#include "platform/keys.h"

namespace zem {
namespace {

namespace pf = platform;
using Clock = std::chrono::steady_clock;

// Holds the worker in each progress call (after it was reported) until the
// test lets it go on, so that the test clock alone decides how long the
// render "takes".
struct Gate {
  pf::EventHandle reached = nullptr;  // the worker waits in a progress call
  pf::EventHandle step = nullptr;     // lets it leave that call
  // Once true, progress calls pass straight through and the render runs to its end unheld.
  std::atomic<bool> open{false};
};
Gate gate;

bool heldProgress(void* userData, double fraction) {
  // The report comes before the hold, so the job already shows this progress when the test sees
  // `reached`. The answer is also fixed here: a cancel made during the hold takes effect at the
  // worker's next progress call.
  const bool keep = reportProgress(userData, fraction);
  if (!gate.open.load()) {
    pf::setEvent(gate.reached);
    pf::waitEvent(gate.step, pf::kWaitForever);
  }
  return keep;
}

class RenderJobTest : public test::JobDesktop {
 protected:
  void SetUp() override {
    JobDesktop::SetUp();
    gate.reached = pf::createEvent(false, false);
    gate.step = pf::createEvent(false, false);
    gate.open = false;
    renderJob().progressFn = heldProgress;
    const std::string input =
        dir_.write("in.wav", test::pcm16Wave(2, 44100, test::testSignal(44100, 2)));
    ASSERT_TRUE(loadSource(source_, input.c_str(), nullptr, nullptr, nullptr));
    target_ = dir_.path() + "/out.wav";
  }
  void TearDown() override {
    // A test may have stopped at a failed assertion with the worker still held; without the
    // release, the join in finishRender would wait forever.
    release();
    if (isRendering(renderJob())) finishRender(renderJob());
    // The job outlives the fixture, so the held function must not stay in it.
    renderJob().progressFn = reportProgress;
    pf::closeEvent(gate.reached);
    pf::closeEvent(gate.step);
    destroySource(source_);
    JobDesktop::TearDown();
  }

  bool start(const std::string& target) {
    SettingsSnapshot snapshot;
    // A value that is not null, so that the check below proves startRender cleared it.
    const char* message = "untouched";
    const bool started = startRender(renderJob(), jobProgress(), owner_, source_, snapshot,
                                     target.c_str(), &message);
    EXPECT_EQ(message, nullptr);
    return started;
  }
  bool workerWaiting() { return pf::waitEvent(gate.reached, 10000) == pf::WaitResult::kFirst; }
  void release() {
    // Opened before the signal: a worker woken first could reach its next progress call, find the
    // gate closed and wait again with no signal to come.
    gate.open = true;
    pf::setEvent(gate.step);
  }
  // Runs the loop (no test time passes) until the end message is in.
  bool waitForEnd() {
    const auto limit = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < limit) {
      runLoop(0);
      if (ownerGot(kRenderEndMessage)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  test::TempDir dir_;
  Source source_;
  std::string target_;
};

TEST_F(RenderJobTest, ARenderShorterThan350msNeverShowsTheWindow) {
  ASSERT_TRUE(start(target_));
  ASSERT_TRUE(workerWaiting());
  EXPECT_FALSE(pf::isWindowEnabled(owner_));
  // Just short of the 350 ms limit. waitForEnd adds no test time, so the window stays hidden
  // however long the render really takes.
  runLoop(340);
  EXPECT_FALSE(popupShown());
  release();
  ASSERT_TRUE(waitForEnd());
  EXPECT_FALSE(popupShown());
  EXPECT_EQ(finishRender(renderJob()), nullptr);
  EXPECT_FALSE(isRendering(renderJob()));
  EXPECT_EQ(jobProgress().popup, nullptr);
  // A 44-byte header and 44100 frames of two 16-bit channels, 44 + 176400 = 176444 bytes.
  EXPECT_EQ(dir_.read("out.wav").size(), 44u + 44100u * 4);
  EXPECT_TRUE(pf::isWindowEnabled(owner_));
  EXPECT_EQ(pf::focusWindow(), child_) << "the focus goes back where it was";
}

TEST_F(RenderJobTest, ALongRenderShowsTheWindowAndItsBarFollowsTheProgress) {
  ASSERT_TRUE(start(target_));
  ASSERT_TRUE(workerWaiting());
  runLoop(340);
  ASSERT_FALSE(popupShown());
  // 340 + 20 = 360 ms of test time, now past the limit.
  runLoop(20);
  ASSERT_TRUE(popupShown());
  JobProgress& job = jobProgress();
  EXPECT_EQ(pf::focusWindow(), pf::childWithId(job.popup, kProgressCancelId));
  EXPECT_EQ(labelText(), "rendering");

  // Let the worker on by one block at a time: the bar shows each block's
  // progress once the timer has run.
  for (int block = 0; block < 3; ++block) {
    pf::setEvent(gate.step);
    ASSERT_TRUE(workerWaiting());
    // The worker is held again, so this value cannot move between the read and the comparison with
    // the bar.
    const std::int32_t permille = job.permille.load();
    EXPECT_GT(permille, 0);
    runLoop(50);
    EXPECT_EQ(pf::sendMessage(job.bar, pf::kProgressGetPos, 0, 0), permille);
  }
  release();
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(finishRender(renderJob()), nullptr);
  EXPECT_FALSE(pf::isWindow(job.popup));
}

TEST_F(RenderJobTest, CancellingByButtonEscapeOrCloseBoxShowsNothingAfterwards) {
  enum class Way { kButton, kEscape, kCloseBox };
  for (Way way : {Way::kButton, Way::kEscape, Way::kCloseBox}) {
    SCOPED_TRACE(static_cast<int>(way));
    // The release at the end of the previous round left the gate open, and its end message would
    // satisfy waitForEnd at once, so both are reset.
    gate.open = false;
    test::ownerReceived().clear();
    ASSERT_TRUE(start(target_));
    ASSERT_TRUE(workerWaiting());
    runLoop(400);
    ASSERT_TRUE(popupShown());
    JobProgress& job = jobProgress();
    const pf::Window button = pf::childWithId(job.popup, kProgressCancelId);
    switch (way) {
      case Way::kButton:
        pf::headless::click(pf::clientToScreen(button, {36, 12}));
        break;
      case Way::kEscape:
        pf::headless::pressKey(pf::kKeyEscape);
        break;
      case Way::kCloseBox:
        pf::headless::requestClose(job.popup);
        break;
    }
    runLoop(20);
    // The worker is still held here, so the flag and the label are the work of the window alone.
    EXPECT_EQ(job.cancelled.load(), 1);
    EXPECT_EQ(labelText(), "cancelling...");
    EXPECT_TRUE(pf::isWindow(job.popup)) << "the window waits for the worker";
    release();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(finishRender(renderJob()), nullptr) << "a cancel shows no message";
    EXPECT_TRUE(dir_.read("out.wav").empty()) << "the target was never written";
    EXPECT_FALSE(ownerGot(pf::kMsgClose));
  }
}

TEST_F(RenderJobTest, ARenderFailureIsHandedBackOnceTheWorkerIsJoined) {
  // This render fails before its first progress call, so no test step waits for the worker at the
  // gate.
  gate.open = true;
  ASSERT_TRUE(start(dir_.path() + "/missing/out.wav"));
  ASSERT_TRUE(waitForEnd());
  EXPECT_TRUE(isRendering(renderJob())) << "the worker is joined by finishRender";
  EXPECT_STREQ(finishRender(renderJob()), "cannot write file");
  EXPECT_FALSE(isRendering(renderJob()));
  EXPECT_TRUE(pf::isWindowEnabled(owner_));
}

TEST_F(RenderJobTest, ASecondRenderOrAnOverlongPathIsRefused) {
  ASSERT_TRUE(start(target_));
  ASSERT_TRUE(workerWaiting());
  SettingsSnapshot snapshot;
  const char* message = nullptr;
  // The refusal comes before anything of the job is changed, so the held render can still finish
  // normally below.
  EXPECT_FALSE(startRender(renderJob(), jobProgress(), owner_, source_, snapshot, target_.c_str(),
                           &message));
  EXPECT_STREQ(message, "cannot start render");
  release();
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(finishRender(renderJob()), nullptr);

  const std::string overlong = dir_.path() + "/" + std::string(PATH_MAX, 'a');
  EXPECT_FALSE(startRender(renderJob(), jobProgress(), owner_, source_, snapshot, overlong.c_str(),
                           &message));
  EXPECT_STREQ(message, "cannot write file");
  // The length is checked before the progress window is opened and the owner disabled.
  EXPECT_EQ(jobProgress().popup, nullptr);
  EXPECT_TRUE(pf::isWindowEnabled(owner_));
}

// The window alone, driven through reportProgress from a worker and from the
// window's own thread.
class ProgressWindowTest : public test::JobDesktop {};

TEST_F(ProgressWindowTest, ProgressIsClampedAndTruncatedToPermille) {
  JobProgress& job = jobProgress();
  openProgressWindow(job, owner_);
  struct Case {
    double fraction;
    std::int32_t permille;
  };
  // Fractions outside 0 to 1 are clamped and the rest cut, not rounded: 0.4567 gives 456.7 and so
  // 456, and 0.9999 stays at 999, so that 1000 means the end.
  const Case cases[] = {{-0.2, 0},     {0.0, 0},    {0.4567, 456},
                        {0.9999, 999}, {1.0, 1000}, {1.7, 1000}};
  for (const Case& c : cases) {
    // Reporting from a second thread only stores the value; the join makes it ready to be read.
    std::thread worker([&] { EXPECT_TRUE(reportProgress(&job, c.fraction)); });
    worker.join();
    EXPECT_EQ(job.permille.load(), c.permille) << c.fraction;
  }
  // On the window's own thread the bar follows at once.
  EXPECT_TRUE(reportProgress(&job, 0.25));
  EXPECT_EQ(pf::sendMessage(job.bar, pf::kProgressGetPos, 0, 0), 250);
  job.cancelled.store(1);
  EXPECT_FALSE(reportProgress(&job, 0.5));
  closeProgressWindow(job);
}

TEST_F(ProgressWindowTest, TheWindowIsCentredOnItsOwnerAndLaidOut) {
  JobProgress& job = jobProgress();
  openProgressWindow(job, owner_);
  ASSERT_NE(job.popup, nullptr);
  EXPECT_EQ(pf::ownerWindow(job.popup), owner_);
  const pf::Rect client = pf::clientRect(job.popup);
  EXPECT_EQ(client.right, kProgressWidth);
  EXPECT_EQ(client.bottom, kProgressHeight);
  const pf::Rect popup = pf::windowRect(job.popup);
  const pf::Rect owner = pf::windowRect(owner_);
  // The sum of two opposite edges is twice the centre, so equal sums mean equal centres without a
  // division that could round.
  EXPECT_EQ(popup.left + popup.right, owner.left + owner.right);
  EXPECT_EQ(popup.top + popup.bottom, owner.top + owner.bottom);
  char title[32] = {};
  pf::windowText(job.popup, title, sizeof title);
  EXPECT_STREQ(title, "rendering");
  const pf::Window button = pf::childWithId(job.popup, kProgressCancelId);
  ASSERT_NE(button, nullptr);
  char text[32] = {};
  pf::windowText(button, text, sizeof text);
  EXPECT_STREQ(text, "cancel");

  // No worker runs here: the progress is stored by hand, and 400 ms of test time take the window
  // past its delay before the loop runs.
  job.permille.store(400);
  pf::headless::advanceClock(400);
  runLoop(50);
  ASSERT_TRUE(popupShown());
  const pf::Surface* frame = pf::windowFramebuffer(job.popup);
  ASSERT_NE(frame, nullptr);
  const std::string png = ::testing::TempDir() + "zem_progress_window.png";
  EXPECT_TRUE(pf::headless::savePng(*frame, png.c_str()));
  closeProgressWindow(job);
}

// Closing restores what opening found: the focus returns to the child, or to the owner if the
// child is gone, and an owner that was disabled before stays disabled.
TEST_F(ProgressWindowTest, TheFocusGoesBackOnlyWhereItStillCan) {
  struct Case {
    const char* what;
    bool ownerEnabled;
    bool destroyFocus;
    bool focusOnChild;  // else on the owner, or untouched
  };
  const Case cases[] = {
      {"focus kept", true, false, true},
      {"focused child gone", true, true, false},
      {"owner was disabled", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pf::Window child =
        pf::createWindow(0, pf::kButtonClass, "x", pf::kStyleChild | pf::kStyleVisible, 80, 10, 20,
                         20, owner_, 8, nullptr);
    pf::enableWindow(owner_, true);
    pf::setFocus(child);
    // Applied after the focus is set, so that the child gets the focus under an enabled owner in
    // each case.
    pf::enableWindow(owner_, c.ownerEnabled);
    JobProgress& job = jobProgress();
    openProgressWindow(job, owner_);
    EXPECT_FALSE(pf::isWindowEnabled(owner_));
    if (c.destroyFocus) pf::destroyWindow(child);
    closeProgressWindow(job);
    EXPECT_EQ(pf::isWindowEnabled(owner_), c.ownerEnabled);
    // With the owner still disabled there is no focus to expect, so only its state is checked.
    if (c.ownerEnabled) {
      EXPECT_EQ(pf::focusWindow(), c.focusOnChild ? child : owner_);
      EXPECT_EQ(pf::activeWindow(), owner_);
    }
    if (!c.destroyFocus) pf::destroyWindow(child);
  }
}

}  // namespace
}  // namespace zem
