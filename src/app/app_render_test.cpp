// Rendering through the save dialog, the progress window, cancel, the
// refusals while a render runs and a render's failure, with the output
// compared to zem-render's for the same settings and seed.
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/app_test_fixture.h"
#include "audio/param_store.h"
#include "audio/player.h"
#include "audio/render_job.h"
#include "graph/graph_view.h"

namespace zem::test {
namespace {

// Holds the render's worker in its progress calls while closed.
std::atomic<bool> gateOpen{true};
// Raised on the render's worker thread and read by the test. It must be zeroed before each render
// that is to be held, or workerHeld would return at once on the count of the previous one.
std::atomic<int> progressCalls{0};

bool gatedProgress(void* userData, double fraction) {
  // Counted before the wait, so the test can tell that the worker has arrived while the gate is
  // still closed.
  ++progressCalls;
  while (!gateOpen.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The real callback's answer is passed on, so a cancel requested while the gate was closed takes
  // effect once it opens.
  return reportProgress(userData, fraction);
}

// Waits in real time, the test clock standing still, until the worker sits
// in its first progress call.
bool workerHeld() {
  // The bound of 5000 sleeps, at least five seconds, turns a worker that never reports into a
  // failed assertion instead of a hang.
  for (int i = 0; i < 5000 && progressCalls.load() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return progressCalls.load() > 0;
}

// A file that cannot be opened gives an empty vector, not an error. Callers therefore check the
// size first where two missing files could pass as equal.
std::vector<char> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Puts the gate between the render job and its progress callback, so a test can stop the worker at
// a known point and act while the render is certain to be running.
class RenderTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    gateOpen = true;
    progressCalls = 0;
    renderJob().progressFn = gatedProgress;
    input_ = writeWave("tone.wav", 22050);
    openByDialog(input_);
    ASSERT_TRUE(wavOpen());
  }
  void TearDown() override {
    // The gate opens first: a test that failed while holding the worker would otherwise leave it
    // waiting, and the run below could not see the job end. The callback is put back only after
    // that, when no worker is using it.
    gateOpen = true;
    runUntil([] { return !isRendering(renderJob()); });
    renderJob().progressFn = reportProgress;
    AppTest::TearDown();
  }

  void renderTo(const std::string& path) {
    // The answer is queued before the click, because the click opens the dialog that takes it. The
    // call returns without waiting for the render to finish.
    pf::scriptDialogAnswer({pf::DialogResult::kOk, path});
    clickControl(kCmdRender);
  }

  // zem-render's output for the same input, seed and `options`.
  std::vector<char> referenceRender(const std::string& options) {
    const char* tool = std::getenv("ZEM_RENDER");
    // An ASSERT cannot be used in a function that returns a value, hence the EXPECT followed by an
    // explicit return.
    EXPECT_NE(tool, nullptr) << "ZEM_RENDER is not set (ctest sets it)";
    if (tool == nullptr) return {};
    const std::string out = dir_.file("reference.wav");
    // The seed is read from the application's current settings, so that both programs draw the
    // same random values. The paths are quoted for the shell.
    const std::string command = std::string(tool) + " --quiet --force --seed " +
                                std::to_string(appState().renderSettings.seed) + " " + options +
                                " '" + input_ + "' '" + out + "'";
    EXPECT_TRUE(test::run(command)) << command;
    return readFile(out);
  }

  std::string input_;
};

TEST_F(RenderTest, TheSaveDialogProposesTheDefaultNameAndTheOutputEqualsZemRender) {
  const std::string target = dir_.file("out.wav");
  renderTo(target);
  const auto saves = dialogsOf(pf::DialogKind::kSave);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].title, "save");
  EXPECT_EQ(saves[0].initialName, "tone_100-0-1764.wav");
  EXPECT_TRUE(saves[0].confirmOverwrite);
  EXPECT_EQ(saves[0].defaultExtension, "wav");
  ASSERT_TRUE(runUntil([] { return !isRendering(renderJob()); }));
  EXPECT_TRUE(messages().empty());
  const std::vector<char> ours = readFile(target);
  // 44 bytes is the usual WAV header, so more than that means samples were written; it also rules
  // out comparing two empty results.
  ASSERT_GT(ours.size(), 44u);
  EXPECT_TRUE(ours == referenceRender(""));
}

TEST_F(RenderTest, ChangedSlidersAndOptionsRenderAsZemRenderWithTheSameOptions) {
  // Three pages up on the pitch slider (10 cents a page), two on dur rnd.
  clickControl(kParamPitch);
  for (int i = 0; i < 3; ++i) press(pf::kKeyPageUp);
  clickControl(kParamDurRandom);
  for (int i = 0; i < 2; ++i) press(pf::kKeyPageUp);
  clickControl(kParamReverseGrains);
  clickControl(kParamEqualPower);
  clickControl(kParamInterpolation);
  // Checked before rendering, so that a slider or option that did not move is reported here and
  // not as a puzzling difference in the output. Three pages of 10 cents are 30, the 0.3 semitones
  // passed to the tool below.
  ASSERT_EQ(paramValue(kParamPitch), 30);
  ASSERT_EQ(paramValue(kParamDurRandom), 20);
  ASSERT_EQ(paramValue(kParamInterpolation), 0);
  const std::string target = dir_.file("changed.wav");
  renderTo(target);
  ASSERT_TRUE(runUntil([] { return !isRendering(renderJob()); }));
  EXPECT_TRUE(
      readFile(target) ==
      referenceRender("--pitch 0.3 --dur-rnd 20 --reverse --equal-power --no-interpolation"));
}

TEST_F(RenderTest, TheProgressWindowAppearsAfter350msAndCancelLeavesNoFile) {
  gateOpen = false;
  const std::string target = dir_.file("cancelled.wav");
  renderTo(target);
  ASSERT_TRUE(isRendering(renderJob()));
  ASSERT_TRUE(workerHeld());
  const std::uint32_t elapsed = hl::clockNow() - jobProgress().startTick;
  // Keeps the unsigned subtraction below from wrapping. If 20 ms have already gone by, the run
  // lasts 280 and stops 300 ms after the start, before the window is due; 100 more reach 400, past
  // the 350.
  ASSERT_LT(elapsed, 300u);
  run(300 - elapsed);
  EXPECT_FALSE(progressShown());
  run(100);
  ASSERT_TRUE(progressShown());
  EXPECT_FALSE(pf::isWindowEnabled(app_.mainWindow));

  const pf::Window cancel = pf::childWithId(jobProgress().popup, kProgressCancelId);
  ASSERT_NE(cancel, nullptr);
  // Clicked while the worker is still held. Opening the gate first could let this short render
  // finish before the cancel arrives.
  clickWindow(cancel);
  gateOpen = true;
  ASSERT_TRUE(runUntil([] { return !isRendering(renderJob()); }));
  EXPECT_EQ(jobProgress().popup, nullptr);
  EXPECT_TRUE(pf::isWindowEnabled(app_.mainWindow));
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_FALSE(control(kCmdRender)->flags & ui::kFlagDisabled);
  // The keys reach the main window again: the focus left the closed window.
  EXPECT_EQ(pf::activeWindow(), app_.mainWindow);
  press(pf::kKeySpace);
  EXPECT_TRUE(isPlaying());
}

// The progress window takes its dialog keys before any other handler of
// the loop: Escape, or Return on its default cancel button, cancels.
TEST_F(RenderTest, EscapeOrReturnInTheProgressWindowCancelsTheRender) {
  for (const std::uint32_t key : {pf::kKeyEscape, pf::kKeyReturn}) {
    SCOPED_TRACE(key);
    gateOpen = false;
    // Without this the second key's workerHeld would be satisfied by the first render's calls.
    progressCalls = 0;
    const std::string target = dir_.file("keyed.wav");
    renderTo(target);
    ASSERT_TRUE(workerHeld());
    run(400);
    ASSERT_TRUE(progressShown());
    press(key);
    gateOpen = true;
    ASSERT_TRUE(runUntil([] { return !isRendering(renderJob()); }));
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(messages().empty());
  }
}

TEST_F(RenderTest, WhileARenderRunsCommandsCloseDropsShortcutsAndTheGraphAreRefused) {
  clickControl(kParamGraph);
  ASSERT_TRUE(appState().curvesOn);
  // A copy of the curves, to compare with after the refused edits.
  const CurveSet before = editingCurves();
  gateOpen = false;
  renderTo(dir_.file("held.wav"));
  ASSERT_TRUE(workerHeld());
  run(400);

  const std::int32_t controls[] = {kCmdPitchTab, kParamXfade, kParamSpacing, kCmdOpen,
                                   kCmdPlay,     kParamGraph, kCmdReset,     kParamInterpolation};
  for (std::int32_t id : controls) {
    const ui::Control* c = control(id);
    ASSERT_NE(c, nullptr) << id;
    EXPECT_TRUE(c->flags & ui::kFlagDisabled) << id;
  }
  EXPECT_FALSE(pf::isWindowEnabled(appState().graphWindow));
  // Sent straight to the window, as a stray command would come.
  pf::scriptDialogAnswer({pf::DialogResult::kOk, writeWave("other.wav", 999)});
  // The answer queued above names a file of 999 samples, so an open command that slipped through
  // would show in the sample count below.
  pf::sendMessage(app_.mainWindow, pf::kMsgCommand, kCmdOpen, 0);
  pf::sendMessage(app_.mainWindow, pf::kMsgCommand, kCmdPlay, 0);
  pf::sendMessage(app_.mainWindow, pf::kMsgCommand, kParamGraph, 0);
  hl::requestClose(app_.mainWindow);
  pf::postMessage(app_.mainWindow, pf::kMsgClose, 0, 0);
  drop({dir_.file("other.wav")});
  hl::pressKey(pf::kKeySpace);
  hl::pressKey('W');
  clickWindow(appState().graphWindow, {100, 20});
  run(50);
  EXPECT_TRUE(pf::isWindow(app_.mainWindow));
  EXPECT_EQ(appState().source.sampleCount, 22050);
  EXPECT_FALSE(isPlaying());
  EXPECT_TRUE(appState().curvesOn);
  EXPECT_EQ(editingCurves().currentCurve, before.currentCurve);
  EXPECT_EQ(editingCurves().curves[0].count, before.curves[0].count);
  // The one open dialog is the fixture's own, from loading the input; a refused command must not
  // add a second.
  EXPECT_EQ(dialogsOf(pf::DialogKind::kOpen).size(), 1u);

  gateOpen = true;
  ASSERT_TRUE(runUntil([] { return !isRendering(renderJob()); }));
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(pf::isWindowEnabled(appState().graphWindow));
  EXPECT_FALSE(control(kCmdOpen)->flags & ui::kFlagDisabled);
  // No point is selected: the shape field stays greyed after the render.
  EXPECT_TRUE(control(kParamCurveShape)->flags & ui::kFlagDisabled);
  // Closing works again.
  hl::requestClose(app_.mainWindow);
  // The run reports false once the application has ended, which the close request is now allowed
  // to bring about.
  EXPECT_FALSE(run(50));
  EXPECT_FALSE(pf::isWindow(app_.mainWindow));
}

TEST_F(RenderTest, ARenderIntoAFolderRemovedMidwayShowsItsMessageAndAddsNothing) {
  const std::string folder = dir_.file("gone");
  std::filesystem::create_directory(folder);
  gateOpen = false;
  renderTo(folder + "/out.wav");
  ASSERT_TRUE(workerHeld());
  // Removed while the worker is held, so the folder existed when the dialog was answered but is
  // gone before the render can complete its file.
  std::filesystem::remove_all(folder);
  gateOpen = true;
  ASSERT_TRUE(runUntil([] { return !isRendering(renderJob()); }));
  EXPECT_EQ(messages(), std::vector<std::string>{"cannot write file"});
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(pf::isWindowEnabled(app_.mainWindow));
}

// A disk that fills: the process's file-size limit stops the writes.
TEST_F(RenderTest, ARenderOnAFullDiskShowsItsMessageAndKeepsTheTarget) {
  const std::string target = dir_.write("kept.wav", std::string_view("the old contents"));
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // 22050 samples of two bytes and the header make 44144 bytes, so the limit strikes before half
  // of the file is written. Only the soft limit is lowered, which lets the process raise it again
  // afterwards.
  small.rlim_cur = 20000;  // the render needs 44 KB
  // By default this signal ends the process when a write passes the limit. Ignored, it leaves the
  // write to fail with an error, which is the path under test.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  renderTo(target);
  // The result is kept and asserted only after the limit and the signal handler are restored; an
  // assertion here would return early and leave both in place for the tests that follow.
  const bool ended = runUntil([] { return !isRendering(renderJob()); });
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_TRUE(ended);
  EXPECT_EQ(messages(), std::vector<std::string>{"cannot write file"});
  const std::vector<char> kept = readFile(target);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "the old contents");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                          std::filesystem::directory_iterator()),
            2);  // tone.wav and kept.wav: no temporary file left behind
}

}  // namespace
}  // namespace zem::test
