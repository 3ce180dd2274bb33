// Opening, playing and the keyboard, through the program's own loop.
#include "app/app_test_fixture.h"
#include "audio/param_store.h"
#include "audio/player.h"
#include "graph/graph_view.h"
#include "ui/drop_down.h"
#include "ui/units.h"

namespace zem::test {
namespace {

using OpenTest = AppTest;

TEST_F(OpenTest, TheOpenButtonShowsTheChooserAndLoadsTheChosenFile) {
  // The assertions below read the loaded source, the dialog record and the graph in turn, so a
  // break at any stage between the button and the waveform shows up separately.
  const std::string path = writeWave("tone.wav");
  openByDialog(path);
  ASSERT_TRUE(wavOpen());
  EXPECT_EQ(appState().source.sampleRate, 22050u);
  const auto opens = dialogsOf(pf::DialogKind::kOpen);
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].title, "open");
  EXPECT_EQ(opens[0].owner, app_.mainWindow);
  EXPECT_EQ(opens[0].defaultExtension, "wav");
  EXPECT_EQ(opens[0].initialName, "");
  using Filter = std::pair<std::string, std::string>;
  EXPECT_EQ(opens[0].filters,
            (std::vector<Filter>{{"wave audio (*.wav)", "*.wav"}, {"all files", "*.*"}}));
  EXPECT_TRUE(messages().empty());
  // The waveform reaches the graph.
  float peak = 0;
  // The peak is taken from the graph's own copy of the overview rather than from the source. It
  // starts at 0, so an overview that never arrived fails the check below.
  for (float v : graphView().overviewMax) peak = std::max(peak, v);
  EXPECT_GT(peak, 0.3f);
}

TEST_F(OpenTest, CancellingTheChooserOrAFailedLoadKeepsTheOpenSound) {
  // The length serves as a marker: as long as sampleCount reads 4000, this is still the open
  // sound.
  openByDialog(writeWave("tone.wav", 4000));
  ASSERT_EQ(appState().source.sampleCount, 4000);
  // The answer is queued before the click, so it is ready when the command opens the chooser.
  pf::scriptDialogAnswer({pf::DialogResult::kCancel, ""});
  clickControl(kCmdOpen);
  EXPECT_EQ(appState().source.sampleCount, 4000);
  EXPECT_TRUE(messages().empty());

  // Sixteen bytes with valid RIFF and WAVE marks, then only four bytes where an eight-byte chunk
  // header would have to start, so neither a format nor a data chunk can be found.
  const std::string junk = dir_.write("junk.wav", std::string_view("RIFF1234WAVEjunk"));
  openByDialog(junk);
  EXPECT_EQ(appState().source.sampleCount, 4000);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "malformed wave file");
  const auto box = dialogsOf(pf::DialogKind::kMessage)[0];
  EXPECT_EQ(box.title, "zem");
  EXPECT_EQ(box.icon, pf::MessageIcon::kError);
  EXPECT_EQ(box.owner, app_.mainWindow);
}

TEST_F(OpenTest, ADropOfOneFileLoadsItAndOtherDropsDoNothing) {
  const std::string a = writeWave("a.wav", 3000);
  const std::string b = writeWave("b.wav", 5000);
  // Two paths in one drop load neither file, not even the first.
  drop({a, b});
  EXPECT_FALSE(wavOpen());
  // A path longer than the 260 characters of old survives; one that does
  // not fit the path buffer is refused rather than cut.
  std::string deep = dir_.path();
  // Each pass adds 37 characters and makes one directory, because create_directory creates only
  // the last level of a path. A single component stays short while the whole path reaches at least
  // 300.
  while (deep.size() < 300) {
    deep += "/abcdefghijklmnopqrstuvwxyz0123456789";
    std::filesystem::create_directory(deep);
  }
  const std::string deepFile = deep + "/deep.wav";
  // The copy has b's 5000 samples, so the count proves that the deep file itself was loaded.
  std::filesystem::copy_file(b, deepFile);
  drop({deepFile});
  EXPECT_EQ(appState().source.sampleCount, 5000);
  // Ten characters more than the path buffer's size: the drop is refused without a message, and
  // the sound from the deep path stays open.
  drop({std::string(pf::kPathSize + 10, 'x')});
  EXPECT_EQ(appState().source.sampleCount, 5000);
  drop({a});
  EXPECT_EQ(appState().source.sampleCount, 3000);
  EXPECT_TRUE(messages().empty());
}

TEST_F(OpenTest, ClosingTheWindowDuringALoadWaitsForTheLoad) {
  const std::string path = writeWave("long.wav", 22050 * 20);
  // Static because the hook is passed as a plain function pointer, so its lambda cannot capture
  // locals. Both are set anew below, since statics outlive one run of the test.
  static pf::Window mainWindow;
  static int asked;
  mainWindow = app_.mainWindow;
  asked = 0;
  hl::setPeekHook(
      [](void*) {
        // Only the first peek asks for the close; the later ones just count.
        if (asked++ == 0) hl::requestClose(mainWindow);
      },
      nullptr);
  drop({path});
  // The hook comes off before the assertions, because a failing ASSERT leaves the test at once and
  // would otherwise leave it installed.
  hl::setPeekHook(nullptr, nullptr);
  // Without this the checks below would also pass if the load never peeked at the messages and no
  // close was ever requested.
  ASSERT_GT(asked, 0);
  EXPECT_TRUE(pf::isWindow(app_.mainWindow));
  // All 441,000 samples are there, so the close request did not cut the load short.
  EXPECT_EQ(appState().source.sampleCount, 22050 * 20);
  hl::requestClose(app_.mainWindow);
  EXPECT_FALSE(run(20));
  EXPECT_FALSE(pf::isWindow(app_.mainWindow));
}

TEST_F(OpenTest, PlayAndRenderWithoutASoundSayOpenAWavFirst) {
  clickControl(kCmdPlay);
  press(pf::kKeySpace);
  clickControl(kCmdRender);
  EXPECT_EQ(messages(),
            (std::vector<std::string>{"open a wav first", "open a wav first", "open a wav first"}));
  // The render command stops at the message and never gets as far as asking for a file name.
  EXPECT_TRUE(dialogsOf(pf::DialogKind::kSave).empty());
  EXPECT_FALSE(playing());
}

using PlayTest = AppTest;

TEST_F(PlayTest, ThePlayButtonPlaysIntoTheDeviceAndStopsIt) {
  openByDialog(writeWave("tone.wav", 44100));
  clickControl(kCmdPlay);
  EXPECT_TRUE(control(kCmdPlay)->flags & ui::kFlagStopGlyph);
  EXPECT_FALSE(control(kCmdPlay)->flags & ui::kFlagPlayGlyph);
  // Waits for a small part of the 44100-frame sound, so the next click finds playback still
  // running.
  ASSERT_TRUE(runUntil([] { return pf::fakeAudioPlayed().size() > 3000u; }));
  EXPECT_TRUE(playing());
  EXPECT_EQ(pf::fakeAudioState().sampleRate, 22050u);
  clickControl(kCmdPlay);
  EXPECT_FALSE(playing());
  EXPECT_FALSE(isPlaying());
  EXPECT_TRUE(control(kCmdPlay)->flags & ui::kFlagPlayGlyph);
  EXPECT_TRUE(messages().empty());
}

TEST_F(PlayTest, PlaybackThatEndsByItselfResetsTheButton) {
  // 2205 frames at 22050 Hz last a tenth of a second, so the end comes soon without a stop
  // command.
  openByDialog(writeWave("short.wav", 2205));
  clickControl(kCmdPlay);
  ASSERT_TRUE(control(kCmdPlay)->flags & ui::kFlagStopGlyph);
  ASSERT_TRUE(runUntil([] { return !isPlaying(); }));
  EXPECT_TRUE(control(kCmdPlay)->flags & ui::kFlagPlayGlyph);
  EXPECT_TRUE(messages().empty());
}

TEST_F(PlayTest, ALateEndMessageOfAnOlderPlaybackChangesNothing) {
  openByDialog(writeWave("tone.wav", 44100));
  clickControl(kCmdPlay);
  ASSERT_TRUE(isPlaying());
  // The end message carries the generation of the playback it belongs to; one less than the
  // current number stands for an earlier playback.
  pf::postMessage(app_.mainWindow, kPlaybackEndMessage, playerGeneration() - 1, 0);
  run(50);
  EXPECT_TRUE(isPlaying());
  EXPECT_TRUE(control(kCmdPlay)->flags & ui::kFlagStopGlyph);
  // The same message with the current number does end playback, which shows that the first was
  // ignored for its number and not because the message goes unhandled.
  pf::postMessage(app_.mainWindow, kPlaybackEndMessage, playerGeneration(), 0);
  run(50);
  EXPECT_FALSE(isPlaying());
  EXPECT_TRUE(control(kCmdPlay)->flags & ui::kFlagPlayGlyph);
}

TEST_F(PlayTest, SpaceTogglesPlaybackFromASliderAndFromTheGraphButNotWithCtrl) {
  openByDialog(writeWave("tone.wav", 44100));
  // The pitch slider takes the focus when clicked.
  clickControl(kParamSpacing);
  press(pf::kKeySpace);
  EXPECT_TRUE(isPlaying());
  press(pf::kKeySpace);
  EXPECT_FALSE(isPlaying());
  // Holding Space toggles once.
  hl::keyDown(pf::kKeySpace);
  hl::keyDown(pf::kKeySpace, true);
  hl::keyDown(pf::kKeySpace, true);
  hl::keyUp(pf::kKeySpace);
  run(20);
  EXPECT_TRUE(isPlaying());
  press(pf::kKeySpace);
  // Playback is stopped by the press before, so if Ctrl+Space counted as Space it would start
  // again here.
  press(pf::kKeySpace, pf::kKeyControl);
  EXPECT_FALSE(isPlaying());

  clickControl(kParamGraph);
  clickWindow(appState().graphWindow);
  ASSERT_EQ(pf::focusWindow(), appState().graphWindow);
  press(pf::kKeySpace);
  EXPECT_TRUE(isPlaying());
  // Turning the graph off keeps playback running, and the rebuilt play
  // button still shows it.
  clickControl(kParamGraph);
  EXPECT_TRUE(isPlaying());
  EXPECT_TRUE(control(kCmdPlay)->flags & ui::kFlagStopGlyph);
  press(pf::kKeySpace);
  EXPECT_FALSE(isPlaying());
}

TEST_F(PlayTest, QWESelectTheCurveOnlyWhileTheGraphIsOn) {
  editingCurves().currentCurve = 0;
  // Curve 0 is current, so a W that got through with the graph off would show as curve 1.
  press('W');
  EXPECT_EQ(editingCurves().currentCurve, 0);
  clickControl(kParamGraph);
  const struct {
    std::uint32_t key;
    std::int32_t curve;
    std::int32_t tab;
  } cases[] = {{'E', 2, kCmdGrainTab}, {'W', 1, kCmdDurationTab}, {'Q', 0, kCmdPitchTab}};
  for (const auto& c : cases) {
    press(c.key);
    EXPECT_EQ(editingCurves().currentCurve, c.curve) << char(c.key);
    EXPECT_TRUE(control(c.tab)->flags & ui::kFlagChecked) << char(c.key);
  }
  press('E', pf::kKeyControl);
  EXPECT_EQ(editingCurves().currentCurve, 0);
}

TEST_F(PlayTest, TheWheelMovesTheSliderUnderThePointerWhereverTheFocusIs) {
  clickControl(kParamGraph);
  clickWindow(appState().graphWindow);
  ASSERT_EQ(pf::focusWindow(), appState().graphWindow);
  // The wheel call takes no position, so the pointer has to be over the slider first.
  hl::mouseMove(controlCentre(kParamSpacing));
  hl::wheel(pf::kWheelDelta);
  run(20);
  EXPECT_EQ(paramValue(kParamSpacing), 1);
  EXPECT_STREQ(control(kParamSpacing)->text, "1%");
  EXPECT_EQ(pf::focusWindow(), appState().graphWindow);
}

using ZoomTest = AppTest;

TEST_F(ZoomTest, CtrlDDoublesAndRestoresTheWindowInEveryState) {
  const pf::Rect one{0, 0, kClientWidthOff, kClientHeightOff};
  const pf::Rect two{0, 0, 2 * kClientWidthOff, 2 * kClientHeightOff};
  EXPECT_EQ(client(), one);
  press('D', pf::kKeyControl);
  EXPECT_EQ(client(), two);
  EXPECT_EQ(ui::uiScale(), 2);
  press('D', pf::kKeyControl);
  EXPECT_EQ(client(), one);

  // Ctrl+Alt+D does nothing; holding Ctrl+D toggles once.
  hl::keyDown(pf::kKeyControl);
  // Ctrl and Alt are held by separate key events here, as the combination needs both down while D
  // is pressed.
  hl::keyDown(pf::kKeyAlt);
  hl::pressKey('D');
  hl::keyUp(pf::kKeyAlt);
  run(20);
  EXPECT_EQ(client(), one);
  hl::keyDown('D');
  hl::keyDown('D', true);
  hl::keyDown('D', true);
  hl::keyUp('D');
  hl::keyUp(pf::kKeyControl);
  run(20);
  EXPECT_EQ(client(), two);
  press('D', pf::kKeyControl);

  // From the graph, with the graph's window placed again at each scale.
  ASSERT_EQ(client(), one);
  clickControl(kParamGraph);
  ASSERT_EQ(paramValue(kParamGraph), 1);
  clickWindow(appState().graphWindow);
  press('D', pf::kKeyControl);
  EXPECT_EQ(client(), (pf::Rect{0, 0, 2 * kClientWidthOn, 2 * kClientHeightOn}));
  const pf::Point graphAt = pf::clientToScreen(appState().graphWindow, {0, 0});
  const pf::Point mainAt = pf::clientToScreen(app_.mainWindow, {0, 0});
  // Taking the difference of two screen positions cancels out where the main window stands. At
  // scale 2, 24 and 152 pixels are 12 and 76 units, and the 424 x 200 client area is 212 x 100
  // units.
  EXPECT_EQ(graphAt.x - mainAt.x, 24);
  EXPECT_EQ(graphAt.y - mainAt.y, 152);
  EXPECT_EQ(pf::clientRect(appState().graphWindow), (pf::Rect{0, 0, 424, 200}));
  press('D', pf::kKeyControl);
  EXPECT_EQ(client(), (pf::Rect{0, 0, kClientWidthOn, kClientHeightOn}));

  // With the shape field's list open: the list closes and the scale changes.
  editingCurves().curves[0].selected = 0;
  // The selection was written straight into the curve, so the controls are brought up to date
  // before the shape field is clicked.
  showGraphState();
  clickControl(kParamCurveShape);
  ASSERT_TRUE(ui::dropDownOpen());
  press('D', pf::kKeyControl);
  EXPECT_FALSE(ui::dropDownOpen());
  EXPECT_EQ(ui::uiScale(), 2);
  press('D', pf::kKeyControl);
  EXPECT_EQ(ui::uiScale(), 1);
}

TEST_F(ZoomTest, TheDoubledWindowMustFitTheWorkAreaAndIsMovedInsideIt) {
  // The first rectangle is the screen, the second the work area. This one is too small for the
  // doubled window, so Ctrl+D leaves both scale and size alone.
  hl::setScreen({0, 0, 800, 600}, {0, 0, 800, 600});
  run(20);
  press('D', pf::kKeyControl);
  EXPECT_EQ(ui::uiScale(), 1);
  EXPECT_EQ(client(), (pf::Rect{0, 0, kClientWidthOff, kClientHeightOff}));

  hl::setScreen({0, 0, 1024, 768}, {0, 20, 1024, 768});
  // From here the window fits at scale 1 or not, but doubled it would reach past the right and
  // bottom edges, which forces the move.
  hl::moveByUser(app_.mainWindow, {900, 400});
  run(20);
  press('D', pf::kKeyControl);
  ASSERT_EQ(ui::uiScale(), 2);
  // The outer rectangle is compared, not the client area, because the window's frame must fit
  // inside the work area too.
  const pf::Rect outer = pf::windowRect(app_.mainWindow);
  // Moved up and left by its overhang, just inside the work area.
  EXPECT_EQ(outer.right, 1024);
  EXPECT_EQ(outer.bottom, 768);
}

}  // namespace
}  // namespace zem::test
