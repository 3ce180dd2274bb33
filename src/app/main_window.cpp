/*
 * Turns the main window's messages into actions on the open sound, the player, the render job and
 * the curve graph. Menu-like commands, shortcuts and drops end in the same few functions, which
 * work on the one AppState and then bring the panel into line. Playback and rendering are started
 * here and report their end by a message to this window. While a render runs, commands, closing,
 * drops and shortcuts are turned away, so the sound it was given is not replaced from here.
 */
#include "app/main_window.h"

#include "app/app_state.h"
#include "app/file_dialog.h"
#include "app/param_panel.h"
#include "audio/curves.h"
#include "audio/job_progress.h"
#include "audio/load_job.h"
#include "audio/param_store.h"
#include "audio/playback.h"
#include "audio/player.h"
#include "audio/render_job.h"
#include "graph/graph.h"
#include "graph/graph_view.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace zem {

using platform::LParam;
using platform::LResult;
using platform::Window;
using platform::WParam;

// Built on the first call and shared by every caller afterwards.
AppState& appState() {
  static AppState state;
  return state;
}

bool jobRunning() { return isRendering(renderJob()); }

namespace {

// A cancelled job leaves no text and shows nothing.
void showError(const char* text) {
  if (text == nullptr) return;
  platform::showMessageBox(appState().mainWindow, kMessageTitle, text,
                           platform::MessageIcon::kError);
}

bool wavOpen() { return appState().source.sampleCount > 0; }

void stopPlaying() {
  stopPlayer();
  setPlaying(false);
}

void togglePlayback() {
  AppState& app = appState();
  if (isPlaying()) {
    stopPlaying();
    return;
  }
  if (!wavOpen()) {
    showError(kNoWaveMessage);
    return;
  }
  // The settings are gathered once per start, so the playback begins with the values the controls
  // hold at this moment.
  const SettingsSnapshot snapshot = buildSnapshot();
  if (!startPlayback(app.mainWindow, app.source, snapshot)) {
    setPlaying(false);
    showError(playerMessage());
    return;
  }
  setPlaying(true);
}

void render() {
  AppState& app = appState();
  if (!wavOpen()) {
    showError(kNoWaveMessage);
    return;
  }
  // Playback stops before the file chooser opens, so cancelling the chooser leaves it stopped.
  stopPlaying();
  // The snapshot and the path are kept in AppState, not in locals, so they are still there after
  // this function returns and the render goes on.
  app.renderSettings = buildSnapshot();
  if (!fileDialog(app.outputPath, sizeof app.outputPath, true)) return;
  const char* message = nullptr;
  if (!startRender(renderJob(), jobProgress(), app.mainWindow, app.source, app.renderSettings,
                   app.outputPath, &message)) {
    showError(message);
    return;
  }
  setJobRunning(true);
}

void graphOption() {
  AppState& app = appState();
  app.curvesOn = paramValue(kParamGraph) != 0;
  setGraphFlag(app.curvesOn);
  // The curves are seeded from the sliders only the first time the graph is switched on. Switching
  // it off and on again keeps the user's edits. The factor 0.01 turns a stored 150 into 1.5.
  if (app.curvesOn && !app.curvesInitialised) {
    seedCurves(editingCurves(), paramValue(kParamPitch) * 0.01, paramValue(kParamDuration) * 0.01,
               clampedGrainMs());
    app.curvesInitialised = true;
  }
  buildLayout(app.mainWindow, app.curvesOn);
  showGraphState();
}

void focusGraph() { platform::setFocus(appState().graphWindow); }

void resetCurves() {
  // A drag still in progress is ended before the points it works on are reset.
  cancelDrag();
  CurveSet& set = editingCurves();
  for (Curve& curve : set.curves) resetCurve(curve);
  reportChange();
  focusGraph();
}

void command(std::uint32_t id, std::uint32_t code) {
  switch (id) {
    case kCmdOpen: {
      char path[platform::kPathSize];
      if (fileDialog(path, sizeof path, false)) openSoundFile(path);
      return;
    }
    case kCmdPlay:
      togglePlayback();
      return;
    case kCmdRender:
      render();
      return;
    case kParamGraph:
      if (code == 0) graphOption();
      return;
    case kCmdPitchTab:
    case kCmdDurationTab:
    case kCmdGrainTab:
      if (code != 0) return;
      selectCurve(id == kCmdPitchTab      ? kPitchCurve
                  : id == kCmdDurationTab ? kDurationCurve
                                          : kGrainCurve);
      focusGraph();
      return;
    case kCmdReset:
      if (code == 0) resetCurves();
      return;
    case kParamCurveShape:
      // Other notifications from the list are ignored, so the shape and the focus change only on a
      // choice.
      if (code != kListChoiceCode) return;
      setPointShape(chosenShape());
      focusGraph();
      return;
    default:
      // Sliders and options: their values are read when a snapshot is built.
      return;
  }
}

void dropFiles(platform::DropHandle drop) {
  char path[platform::kPathSize];
  platform::Point at;
  const bool one = platform::droppedFileCount(drop) == 1;
  // Called without a buffer, this asks for the length alone. A path as long as the buffer is
  // refused, since the terminator would not fit.
  const std::size_t length = one ? platform::droppedFile(drop, 0, nullptr, 0) : 0;
  const bool accepted = one && length >= 1 && length < sizeof path && platform::dropPoint(drop, at);
  if (accepted) platform::droppedFile(drop, 0, path, sizeof path);
  // The handle is released on every path, refused drops included, and only after the last read
  // from it.
  platform::finishDrop(drop);
  if (!accepted || jobRunning() || !platform::isWindowEnabled(appState().mainWindow)) return;
  openSoundFile(path);
}

void renderEnded() {
  AppState& app = appState();
  // The message is fetched first but shown last, when the main window is active again and the
  // panel has left its running state.
  const char* message = finishRender(renderJob());
  if (platform::activeWindow() != app.mainWindow) platform::setActiveWindow(app.mainWindow);
  setJobRunning(false);
  showError(message);
}

void playbackEnded(WParam generation) {
  // An end message may still be queued when a newer playback has begun. If it carries 4 and the
  // player is at 5, it is dropped and the new playback goes on.
  if (static_cast<std::uint32_t>(generation) != playerGeneration()) return;
  const char* message = playerMessage();
  stopPlaying();
  showError(message);
}

void eraseBackground(Window window, WParam wParam) {
  const auto* canvas = reinterpret_cast<const platform::Canvas*>(wParam);
  if (canvas == nullptr) return;
  const platform::Rect client = platform::clientRect(window);
  ui::fillUnits(*canvas, client.left, client.top, client.right, client.bottom, 0);
}

LResult create(Window window) {
  AppState& app = appState();
  platform::acceptDroppedFiles(window, true);
  // Set before the graph and the layout are made, because functions such as showError and
  // fileDialog take their owner window from here.
  app.mainWindow = window;
  app.curvesOn = false;
  app.curvesInitialised = false;
  // A window made again in the same process (the tests do) starts from a
  // clean store, as the program does.
  for (std::int32_t id = kFirstParamId; id <= kLastParamId; ++id) setParamValue(id, 0);
  storeParamDefaults();
  setGraphFlag(false);
  app.graphWindow = createGraph(window);
  // Answering the create message with -1 makes the window's creation fail.
  if (app.graphWindow == nullptr) return -1;
  buildLayout(window, false);
  selectCurve(kPitchCurve);
  return 0;
}

bool withoutModifiers() {
  for (std::uint32_t key : {platform::kKeyControl, platform::kKeyAlt, platform::kKeyLeftSuper,
                            platform::kKeyRightSuper}) {
    // The top bit of the state means the key is down now. Shift is not tested, so shortcuts work
    // with it held.
    if ((platform::keyState(key) & 0x8000) != 0) return false;
  }
  return true;
}

}  // namespace

void openSoundFile(const char* path) {
  AppState& app = appState();
  const char* message = nullptr;
  const bool loaded =
      loadFile(jobProgress(), app.mainWindow, app.source, app.loadingSource, path, &message);
  // The load stopped any playback.
  setPlaying(false);
  // On failure the current source and the overview are not set again. A cancelled load has no
  // message, so showError stays silent.
  if (!loaded) {
    showError(message);
    return;
  }
  setCurrentSource(&app.source);
  setOverview(app.source.overviewMax, app.source.overviewMin);
}

LResult mainWindowProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case platform::kMsgCreate:
      return create(window);
    case platform::kMsgDestroy:
      // The player was started on this source, so it is stopped before the samples are released.
      stopPlaying();
      releaseSource(appState().source);
      platform::postQuitMessage(0);
      return 0;
    case platform::kMsgClose:
      // Returning 0 without destroying the window swallows the close request while a render runs.
      if (!jobRunning()) platform::destroyWindow(window);
      return 0;
    case platform::kMsgEraseBackground:
      eraseBackground(window, wParam);
      // A non-zero answer says the background is done, so the system does not erase it again.
      return 1;
    case platform::kMsgCommand:
      if (!jobRunning()) command(platform::lowWord(wParam), platform::highWord(wParam));
      return 0;
    case platform::kMsgDropFiles:
      dropFiles(reinterpret_cast<platform::DropHandle>(wParam));
      return 0;
    case kRenderEndMessage:
      renderEnded();
      return 0;
    case kGraphChangeMessage:
    case kGraphSelectionMessage:
      showGraphState();
      return 0;
    case kPlaybackEndMessage:
      playbackEnded(wParam);
      return 0;
    default:
      return platform::defaultWindowProc(window, message, wParam, lParam);
  }
}

bool progressKeys(AppDescriptor&, const platform::Message& message) {
  return progressDialogMessage(jobProgress(), message);
}

// Takes key messages for the main window and its children and returns true for those it uses.
// Key-up and auto-repeat of a shortcut are used as well but trigger nothing.
bool mainShortcuts(AppDescriptor& d, const platform::Message& m) {
  if (m.message != platform::kMsgKeyDown && m.message != platform::kMsgKeyUp) return false;
  if (m.window == nullptr ||
      (m.window != d.mainWindow && !platform::isChild(d.mainWindow, m.window))) {
    return false;
  }
  if (jobRunning() || !platform::isWindowEnabled(d.mainWindow) || !withoutModifiers()) return false;
  // The flag is set on repeats of a held key, so holding Space toggles playback once instead of
  // over and over.
  const bool first = m.message == platform::kMsgKeyDown &&
                     (static_cast<std::uint32_t>(m.lParam) & platform::kKeyFlagWasDown) == 0;
  const auto key = static_cast<std::uint32_t>(m.wParam);
  if (key == platform::kKeySpace) {
    // The bare id leaves the high word, the notification code, at 0. Sending it as a command takes
    // the same path as the button.
    if (first) platform::sendMessage(d.mainWindow, platform::kMsgCommand, kCmdPlay, 0);
    return true;
  }
  // A letter's place in the string is its curve index: Q is 0, W is 1, E is 2. The string needs a
  // letter for each curve, in the curves' order.
  const char* const curveKeys = "QWE";
  for (std::int32_t c = 0; c < kCurveCount; ++c) {
    if (key != static_cast<std::uint32_t>(curveKeys[c])) continue;
    // With the graph off the letter is not used and is left to the normal handling.
    if (!appState().curvesOn) return false;
    if (first) selectCurve(c);
    return true;
  }
  return false;
}

void replaceGraph(AppDescriptor&, Window) { placeGraphForScale(); }

}  // namespace zem
