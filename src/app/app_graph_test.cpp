// The graph option and the graph's edits reaching the panel, and a render
// with curves compared to zem-render's with the same curves file.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/app_test_fixture.h"
#include "audio/param_store.h"
#include "audio/render_job.h"
#include "graph/graph_view.h"
#include "ui/drop_down.h"

namespace zem::test {
namespace {

using GraphOptionTest = AppTest;

TEST_F(GraphOptionTest, TheFirstGraphOnSeedsFlatCurvesFromTheSlidersAndLaterOnesKeepTheEdits) {
  // Pitch +1 semitone and duration 200 % before the graph is first shown.
  clickControl(kParamPitch);
  for (int i = 0; i < 10; ++i) press(pf::kKeyPageUp);
  setParamValue(kParamDuration, 200);
  clickControl(kParamGraph);
  ASSERT_TRUE(appState().curvesOn);
  EXPECT_EQ(client(), (pf::Rect{0, 0, kClientWidthOn, kClientHeightOn}));
  EXPECT_TRUE(pf::isWindowVisible(appState().graphWindow));
  EXPECT_EQ(control(kParamDuration), nullptr);  // from the curves now
  ASSERT_NE(control(kParamSpacing), nullptr);
  const CurveSet& set = editingCurves();
  EXPECT_EQ(set.curves[kPitchCurve].count, 2);
  EXPECT_NEAR(pitchSemitonesAt(set, 0.5), 1.0, 1e-9);
  EXPECT_NEAR(durationAt(set, 0.5), 2.0, 1e-9);
  EXPECT_NEAR(grainMsAt(set, 0.5), 80.0, 1e-9);

  // A point added in the graph, then the graph off and on again.
  clickWindow(appState().graphWindow, {50, 20});
  ASSERT_EQ(set.curves[kPitchCurve].count, 3);
  clickControl(kParamGraph);
  EXPECT_FALSE(appState().curvesOn);
  EXPECT_FALSE(pf::isWindowVisible(appState().graphWindow));
  EXPECT_EQ(client(), (pf::Rect{0, 0, kClientWidthOff, kClientHeightOff}));
  ASSERT_NE(control(kParamDuration), nullptr);
  EXPECT_EQ(control(kParamDuration)->value, 200);
  EXPECT_STREQ(control(kParamPitch)->text, "+1st");
  clickControl(kParamGraph);
  EXPECT_EQ(set.curves[kPitchCurve].count, 3);
  EXPECT_TRUE(control(kParamGraph)->flags & ui::kFlagChecked);
}

TEST_F(GraphOptionTest, GraphEditsReachTheTabsAndTheShapeField) {
  clickControl(kParamGraph);
  ui::Control* shape = control(kParamCurveShape);
  ASSERT_NE(shape, nullptr);
  EXPECT_STREQ(shape->text, "");
  EXPECT_TRUE(shape->flags & ui::kFlagDisabled);
  EXPECT_TRUE(control(kCmdPitchTab)->flags & ui::kFlagChecked);
  EXPECT_TRUE(control(kCmdDurationTab)->flags & ui::kFlagOutlineSwatch);

  // A tab selects the curve and focuses the graph.
  clickControl(kCmdDurationTab);
  EXPECT_EQ(editingCurves().currentCurve, kDurationCurve);
  EXPECT_TRUE(control(kCmdDurationTab)->flags & ui::kFlagChecked);
  EXPECT_FALSE(control(kCmdDurationTab)->flags & ui::kFlagOutlineSwatch);
  EXPECT_FALSE(control(kCmdPitchTab)->flags & ui::kFlagChecked);
  EXPECT_EQ(pf::focusWindow(), appState().graphWindow);

  // A new point is selected: the field shows its shape and can be used.
  clickWindow(appState().graphWindow, {106, 30});
  const Curve& curve = editingCurves().curves[kDurationCurve];
  ASSERT_EQ(curve.count, 3);
  ASSERT_EQ(curve.selected, 1);
  EXPECT_STREQ(shape->text, "linear");
  EXPECT_FALSE(shape->flags & ui::kFlagDisabled);

  // The graph's own key for a shape reaches the field.
  press('4');
  EXPECT_STREQ(shape->text, "smooth");

  // The field's list sets the selected point's shape.
  clickControl(kParamCurveShape);
  ASSERT_TRUE(ui::dropDownOpen());
  EXPECT_EQ(ui::dropDown().currentItem, kShapeSmooth);
  press(pf::kKeyUp);
  press(pf::kKeyReturn);
  EXPECT_FALSE(ui::dropDownOpen());
  EXPECT_EQ(curve.points[1].shape, kShapeExp);
  EXPECT_STREQ(shape->text, "exp");
  EXPECT_EQ(pf::focusWindow(), appState().graphWindow);

  // Reset: every curve back to two points, nothing selected.
  editingCurves().curves[kPitchCurve].count = 2;
  clickControl(kCmdReset);
  for (const Curve& c : editingCurves().curves) EXPECT_EQ(c.count, 2);
  EXPECT_STREQ(shape->text, "");
  EXPECT_TRUE(shape->flags & ui::kFlagDisabled);
}

TEST_F(GraphOptionTest, ResetDuringADragEndsItAndLeavesNeutralCurvesWhateverTheSliders) {
  setParamValue(kParamPitch, 700);
  setParamValue(kParamDuration, 300);
  clickControl(kParamGraph);
  clickControl(kCmdDurationTab);
  const pf::Window graph = appState().graphWindow;
  // A point pressed and held: the graph drags it and holds the mouse.
  hl::mouseMove(pf::clientToScreen(graph, {106, 30}));
  hl::mouseDown(0);
  run(20);
  ASSERT_NE(editingCurves().dragState, 0);
  ASSERT_EQ(pf::captureWindow(), graph);
  pf::sendMessage(app_.mainWindow, pf::kMsgCommand, kCmdReset, 0);
  run(20);
  const CurveSet& set = editingCurves();
  EXPECT_EQ(set.dragState, 0);
  EXPECT_EQ(pf::captureWindow(), nullptr);
  EXPECT_EQ(set.currentCurve, kDurationCurve);
  EXPECT_NEAR(pitchSemitonesAt(set, 0.5), 0.0, 1e-12);
  EXPECT_NEAR(durationAt(set, 0.5), 1.0, 1e-12);
  EXPECT_NEAR(grainMsAt(set, 0.5), 80.0, 1e-12);
  EXPECT_EQ(pf::focusWindow(), graph);
  // Letting go afterwards moves nothing back in.
  hl::mouseMove(pf::clientToScreen(graph, {150, 10}));
  hl::mouseUp(0);
  run(20);
  for (const Curve& c : set.curves) EXPECT_EQ(c.count, 2);
}

std::vector<char> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The curves in zem-render's file format, every number exact.
std::string curvesText(const CurveSet& set) {
  const char* names[kCurveCount] = {"pitch", "duration", "grain"};
  std::string text;
  for (std::int32_t c = 0; c < kCurveCount; ++c) {
    const Curve& curve = set.curves[c];
    for (std::int32_t i = 0; i < curve.count; ++i) {
      char line[128];
      std::snprintf(line, sizeof line, "%s %.17g %.17g %s\n", names[c], curve.points[i].x,
                    curve.points[i].y, kCurveShapeNames[curve.points[i].shape]);
      text += line;
    }
  }
  return text;
}

TEST_F(GraphOptionTest, ARenderWithCurvesEqualsZemRenderWithTheSameCurvesFile) {
  const std::string input = writeWave("tone.wav", 22050);
  openByDialog(input);
  clickControl(kParamGraph);
  const pf::Window graph = appState().graphWindow;
  clickWindow(graph, {60, 15});  // pitch up in the first half
  press('3');                    // exp segment
  press('W');
  clickWindow(graph, {150, 70});  // shorter towards the end
  press('E');
  clickWindow(graph, {30, 40});
  for (const Curve& c : editingCurves().curves) ASSERT_EQ(c.count, 3);

  const std::string target = dir_.file("curves.wav");
  pf::scriptDialogAnswer({pf::DialogResult::kOk, target});
  clickControl(kCmdRender);
  ASSERT_TRUE(runUntil([] { return !isRendering(renderJob()); }));
  ASSERT_TRUE(messages().empty());

  const std::string curvesFile = dir_.write("curves.txt", curvesText(editingCurves()));
  const char* tool = std::getenv("ZEM_RENDER");
  ASSERT_NE(tool, nullptr) << "ZEM_RENDER is not set (ctest sets it)";
  const std::string reference = dir_.file("reference.wav");
  const std::string command = std::string(tool) + " --quiet --seed " +
                              std::to_string(appState().renderSettings.seed) + " --curves '" +
                              curvesFile + "' '" + input + "' '" + reference + "'";
  ASSERT_TRUE(test::run(command)) << command;
  const std::vector<char> ours = readFile(target);
  ASSERT_GT(ours.size(), 44u);
  EXPECT_TRUE(ours == readFile(reference));
}

}  // namespace
}  // namespace zem::test
