// The graph driven by injected mouse and keys on the headless backend, at
// pixel scales 1, 2 and 3. The graph is 212 x 100 logical pixels, so w = 211
// and h = 99: a point (x, y) sits at column trunc(211 x + 0.5) and row
// trunc(((1 - y) 99 + 1) / 2), and a flat curve at y 0 has its points on row
// 50.

#include <gtest/gtest.h>

#include "graph/curve_edit.h"
#include "graph/point_text.h"
#include "graph/graph_test_util.h"
#include "platform/cursor.h"
#include "platform/keys.h"

namespace zem::graphtest {
namespace {

using Log = std::vector<std::string>;

// Opens a graph at the scale under test and closes it afterwards. The tests give logical
// positions, so the same numbers hold at each scale.
class GraphInput : public ::testing::TestWithParam<std::int32_t> {
 protected:
  void SetUp() override { g.open(GetParam()); }
  void TearDown() override { g.close(); }
  // A curve with one interior point at (0.5, 0.5): column 106, row 25.
  void triangle(std::int32_t which = kPitchCurve) {
    g.setPoints(which, {{0.0, 0.0, kShapeLinear}, {0.5, 0.5, kShapeLinear},
                        {1.0, 0.0, kShapeLinear}});
  }
  GraphWindow g;
};

// Row 20 lies 30 rows above the flat curve, so nothing is hit and a point is inserted at index 1,
// then carried at once to the mouse row: y = 1 - 2 * 20 / 99. That move reports the change before
// the press reports the selection, which fixes the order in the log.
TEST_P(GraphInput, AClickBesideTheCurveAddsAPointAndDragsIt) {
  g.down({106, 20});
  const Curve& c = g.current();
  ASSERT_EQ(c.count, 3);
  EXPECT_EQ(c.points[1].x, 106.0 / 211.0);
  EXPECT_EQ(c.points[1].y, 1.0 - 40.0 / 99.0);
  EXPECT_EQ(c.points[1].shape, kShapeLinear);
  EXPECT_EQ(c.selected, 1);
  EXPECT_EQ(g.drag(), 1);
  EXPECT_EQ(platform::captureWindow(), g.graph);
  EXPECT_EQ(platform::focusWindow(), g.graph);
  EXPECT_EQ(parentLog, (Log{"change", "selection"}));
  g.up();
  EXPECT_EQ(g.drag(), 0);
  EXPECT_EQ(platform::captureWindow(), nullptr);
  EXPECT_EQ(c.selected, 1) << "the point stays selected after the drag";
}

TEST_P(GraphInput, NewPointsGoBetweenTheirNeighbours) {
  struct Case {
    std::int32_t column;
    std::int32_t index;
  };
  // triangle() restores the points at x 0, 0.5 and 1 before each case. Column 30 gives x 0.142 and
  // so index 1; columns 150 and 209 give 0.711 and 0.991 and so index 2. Row 80 is too far from
  // the three points to hit one.
  for (const Case& k : {Case{30, 1}, Case{150, 2}, Case{209, 2}}) {
    triangle();
    g.click({k.column, 80});
    const Curve& c = g.current();
    ASSERT_EQ(c.count, 4) << k.column;
    EXPECT_EQ(c.selected, k.index) << k.column;
    for (std::int32_t i = 0; i + 1 < c.count; ++i) {
      EXPECT_LT(c.points[i].x, c.points[i + 1].x) << k.column;
    }
    EXPECT_EQ(c.points[3].x, 1.0) << "the end point stays last";
  }
}

TEST_P(GraphInput, AClickOutsideThePlotDoesNothingButTakeTheFocus) {
  // Column 211 and row 99 are the plot's right and bottom edges, excluded.
  for (const Point at : {Point{211, 30}, Point{100, 99}}) {
    // The press takes the focus before it tests the plot, so a rejected click still moves the
    // focus while the parent hears nothing.
    g.click(at);
    EXPECT_EQ(g.current().count, 2);
    EXPECT_EQ(g.drag(), 0);
    EXPECT_EQ(platform::focusWindow(), g.graph);
  }
  EXPECT_TRUE(parentLog.empty());
}

TEST_P(GraphInput, ADraggedPointStaysBetweenItsNeighboursAndWithinRange) {
  g.setPoints(kPitchCurve, {{0.0, 0.0, kShapeLinear}, {0.3, 0.0, kShapeLinear},
                            {0.5, 0.0, kShapeLinear}, {1.0, 0.0, kShapeLinear}});
  const Curve& c = g.current();
  // Point 1 is drawn at column 63: 211 * 0.3 + 0.5 is 63.8, truncated.
  g.down({63, 50});  // point 1
  ASSERT_EQ(c.selected, 1);
  // Row -30 maps to a value above 1 and column 200 lies beyond point 2, so y stops at 1 and x
  // stops kPointGap short of the neighbour. The next move tests the opposite two limits.
  g.move({200, -30});
  EXPECT_EQ(c.points[1].x, 0.5 - kPointGap);
  EXPECT_EQ(c.points[1].y, 1.0);
  g.move({-5, 120});
  EXPECT_EQ(c.points[1].x, 0.0 + kPointGap);
  EXPECT_EQ(c.points[1].y, -1.0);
  g.move({40, 60});
  EXPECT_EQ(c.points[1].x, 40.0 / 211.0);
  EXPECT_EQ(c.points[1].y, 1.0 - 120.0 / 99.0);
  g.up();
  EXPECT_EQ(c.count, 4);
}

TEST_P(GraphInput, PointsAGapApartCannotPassEachOther) {
  // Point 2 lies a gap right of point 1 but far above it, so each can be
  // picked up alone.
  g.setPoints(kPitchCurve, {{0.0, 0.0, kShapeLinear}, {0.5, 0.0, kShapeLinear},
                            {0.5 + kPointGap, 0.9, kShapeLinear}, {1.0, 0.0, kShapeLinear}});
  const Curve& c = g.current();
  // Point 2 at y 0.9 is drawn on row 5, 45 rows above this press and so out of reach, although it
  // is in the same column.
  g.down({106, 50});
  ASSERT_EQ(c.selected, 1);
  g.move({180, 50});
  g.up();
  EXPECT_LT(c.points[1].x, c.points[2].x);
  EXPECT_EQ(c.points[2].x, 0.5 + kPointGap);
  // The same from the other side: pulled left to column 20, point 2 has to stop to the right of
  // point 1.
  g.down({106, 5});
  ASSERT_EQ(c.selected, 2);
  g.move({20, 5});
  g.up();
  EXPECT_GT(c.points[2].x, c.points[1].x);
}

TEST_P(GraphInput, EndPointsMoveOnlyUpAndDown) {
  const Curve& c = g.current();
  for (const std::int32_t end : {0, 1}) {
    // Column 211 is the plot's excluded right edge: the last point is taken
    // from within reach.
    const std::int32_t column = end == 0 ? 0 : 205;
    // The last point is drawn at column 211, so a press at 205 is 6 pixels off and still hits.
    // Dragging to column 100 then changes y alone; x stays exactly 0 or 1.
    g.down({column, 50});
    ASSERT_EQ(c.selected, end);
    ASSERT_EQ(c.count, 2) << "an end point was hit, nothing added";
    g.move({100, 10});
    EXPECT_EQ(c.points[end].x, end == 0 ? 0.0 : 1.0);
    EXPECT_EQ(c.points[end].y, 1.0 - 20.0 / 99.0);
    g.up();
  }
}

TEST_P(GraphInput, TheHitTestPrefersTheHigherIndexWithinEightPixels) {
  g.setPoints(kPitchCurve, {{0.0, 0.0, kShapeLinear}, {0.5, 0.0, kShapeLinear},
                            {0.5 + kPointGap, 0.0, kShapeLinear}, {1.0, 0.0, kShapeLinear}});
  const Curve& c = g.current();
  struct Case {
    Point at;
    std::int32_t selected;
    std::int32_t count;
  };
  const Case cases[] = {
      {{106, 50}, 2, 4},  // both points at column 106
      {{114, 50}, 2, 4},  // 8 pixels away: still a hit
      {{100, 44}, 1, 5},  // 6 and 6 from point 1: 72 > 64, a new point before it
  };
  // The cases share one curve and depend on their order. A press also moves the point it hits, so
  // the second click carries point 2 to column 114, and the third has only point 1 near it.
  for (const Case& k : cases) {
    g.click(k.at);
    EXPECT_EQ(c.selected, k.selected) << k.at.x << "," << k.at.y;
    EXPECT_EQ(c.count, k.count) << k.at.x << "," << k.at.y;
  }
}

TEST_P(GraphInput, RightClickDeletesInteriorPointsOnly) {
  triangle();
  const Curve& c = g.current();
  g.click({106, 25});
  ASSERT_EQ(c.selected, 1);
  parentLog.clear();
  g.click({0, 50}, 1);    // the first point
  // Column 211 is outside the plot, but a right click has no plot test: the last point is hit and
  // deletePoint refuses it. The miss after it passes -1, which deletes nothing either.
  g.click({211, 50}, 1);  // the last point
  g.click({50, 80}, 1);   // nothing
  EXPECT_EQ(c.count, 3);
  EXPECT_TRUE(parentLog.empty());
  // Deleting clears the selection too, yet the parent gets the change message alone.
  g.click({106, 25}, 1);
  EXPECT_EQ(c.count, 2);
  EXPECT_EQ(c.selected, -1);
  EXPECT_EQ(c.points[1].x, 1.0);
  EXPECT_EQ(parentLog, (Log{"change"}));
}

TEST_P(GraphInput, NoRightClickDeletesWhileDragging) {
  triangle();
  g.down({106, 25});
  // The click is exactly on point 1 and would delete it, but a right press is ignored while a drag
  // runs.
  g.down({106, 25}, 1);
  g.up(1);
  EXPECT_EQ(g.current().count, 3);
  EXPECT_EQ(g.drag(), 1);
  g.up();
}

TEST_P(GraphInput, TheMiddleButtonDragsASegmentWithinRange) {
  triangle();
  const Curve& c = g.current();
  g.down({150, 60}, 2);  // right of the interior point: segment 1
  EXPECT_EQ(c.selected, 1);
  EXPECT_EQ(g.drag(), 2);
  EXPECT_EQ(platform::captureWindow(), g.graph);
  EXPECT_EQ(platform::headless::shownCursor(), platform::systemCursor(platform::kCursorSizeNs));
  // The press alone moves no point, so there is a selection message and no change message.
  EXPECT_EQ(parentLog, (Log{"selection"}));
  // From row 60 to row 40 both ends shift by -20 * -2 / 99 = 0.404, to 0.904 and 0.404. The column
  // plays no part.
  g.move({20, 40});
  EXPECT_EQ(c.points[1].y, 0.5 + (40 - 60) * -2.0 / 99.0);
  EXPECT_EQ(c.points[2].y, 0.0 + (40 - 60) * -2.0 / 99.0);
  EXPECT_EQ(c.points[1].x, 0.5) << "a segment moves only up and down";
  EXPECT_EQ(platform::headless::shownCursor(), platform::systemCursor(platform::kCursorSizeNs));
  // The shift counts from the heights at the press, 0.5 and 0, not from the last move. It is cut
  // so that neither end leaves -1..1, here to +0.5 and then to -1, and the ends keep their
  // difference of 0.5.
  g.move({150, -200});
  EXPECT_EQ(c.points[1].y, 1.0);
  EXPECT_EQ(c.points[2].y, 0.5);
  g.move({150, 400});
  EXPECT_EQ(c.points[1].y, -0.5);
  EXPECT_EQ(c.points[2].y, -1.0);
  EXPECT_EQ(c.points[0].y, 0.0);
  g.up(0);
  EXPECT_EQ(g.drag(), 2) << "the left button does not end a segment drag";
  g.up(2);
  EXPECT_EQ(g.drag(), 0);
  EXPECT_EQ(platform::captureWindow(), nullptr);
}

TEST_P(GraphInput, TheOnlySegmentOfTwoPointsMovesBothEnds) {
  g.setPoints(kPitchCurve, {{0.0, 1.0, kShapeLinear}, {1.0, 0.0, kShapeLinear}});
  const Curve& c = g.current();
  g.down({100, 50}, 2);
  EXPECT_EQ(c.selected, 0);
  // Point 0 starts at 1, so the upward shift is cut to 0 for both ends. Going down to row 70
  // afterwards shifts them by -0.404, to 0.596 and -0.404.
  g.move({100, 10});
  EXPECT_EQ(c.points[0].y, 1.0) << "one end at the top: no move up";
  EXPECT_EQ(c.points[1].y, 0.0);
  g.move({100, 70});
  EXPECT_EQ(c.points[0].y, 1.0 + (70 - 50) * -2.0 / 99.0);
  EXPECT_EQ(c.points[1].y, 0.0 + (70 - 50) * -2.0 / 99.0);
  g.up(2);
}

TEST_P(GraphInput, TheCursorShowsAPointCanBeMoved) {
  triangle();
  // The pointer is 2 columns and 2 rows from the point, 8 <= 64 in squares, so a press here would
  // pick it up. (60, 80) is out of reach of all three points.
  g.move({108, 27});
  EXPECT_EQ(platform::headless::shownCursor(), platform::systemCursor(platform::kCursorSizeAll));
  g.move({60, 80});
  EXPECT_EQ(platform::headless::shownCursor(), platform::systemCursor(platform::kCursorArrow));
}

TEST_P(GraphInput, QWESelectTheCurrentCurve) {
  platform::setFocus(g.graph);
  // The click adds a point 25 rows above the flat curve and leaves the pointer over it, so the
  // tooltip is up before the first key.
  g.click({106, 25});
  ASSERT_TRUE(g.tooltipShown());
  parentLog.clear();
  struct Case {
    std::uint32_t key;
    std::int32_t current;
  };
  for (const Case& k : {Case{'W', 1}, Case{'E', 2}, Case{'Q', 0}}) {
    g.key(k.key);
    EXPECT_EQ(editingCurves().currentCurve, k.current);
    EXPECT_FALSE(g.tooltipShown());
  }
  EXPECT_EQ(parentLog, (Log{"selection", "selection", "selection"}));
  // R selects no curve: the current one stays and no fourth message is sent.
  g.key('R');
  EXPECT_EQ(editingCurves().currentCurve, 0);
  EXPECT_EQ(parentLog.size(), 3u);
}

TEST_P(GraphInput, EditsGoToTheCurrentCurveOnly) {
  platform::setFocus(g.graph);
  g.key('E');
  g.click({106, 20});
  // The new point lands in the curve that E made current; the other two keep just their end
  // points.
  EXPECT_EQ(g.curve(kGrainCurve).count, 3);
  EXPECT_EQ(g.curve(kPitchCurve).count, 2);
  EXPECT_EQ(g.curve(kDurationCurve).count, 2);
}

TEST_P(GraphInput, DigitKeysShapeTheSelectedPointsSegment) {
  triangle();
  platform::setFocus(g.graph);
  g.key('3');
  EXPECT_EQ(g.current().points[0].shape, kShapeLinear);
  EXPECT_EQ(g.current().points[1].shape, kShapeLinear);
  EXPECT_TRUE(parentLog.empty()) << "no point selected: nothing changes";
  g.click({106, 25});
  parentLog.clear();
  // Key '1' stands for entry 0 and '4' for entry 3. Counting down goes from the initial linear
  // shape to smooth, exp, log and back to linear, so each press makes a real change.
  const std::int32_t shapes[] = {kShapeLinear, kShapeLog, kShapeExp, kShapeSmooth};
  for (std::uint32_t key = '4'; key >= '1'; --key) {
    g.key(key);
    EXPECT_EQ(g.current().points[1].shape, shapes[key - '1']);
  }
  EXPECT_EQ(parentLog, (Log{"change", "change", "change", "change"}));
  // Shape numbers outside the range are refused, and the linear shape set by the last key stays.
  setPointShape(4);
  setPointShape(-1);
  EXPECT_EQ(g.current().points[1].shape, kShapeLinear);
}

TEST_P(GraphInput, AFullCurveTakesNoNewPointButStillReportsTheSelection) {
  Curve& c = g.current();
  // The curve is filled directly, evenly from x 0 to 1 and at y -1, which is drawn on row 99. The
  // click on row 20 therefore hits nothing and, with no room to insert, the index stays -1: the
  // old selection 5 is cleared and neither drag nor capture begins.
  c.count = kMaxCurvePoints;
  for (std::int32_t i = 0; i < kMaxCurvePoints; ++i) {
    c.points[i] = {static_cast<double>(i) / (kMaxCurvePoints - 1), -1.0, kShapeLinear};
  }
  c.selected = 5;
  g.click({106, 20});
  EXPECT_EQ(c.count, kMaxCurvePoints);
  EXPECT_EQ(c.selected, -1);
  EXPECT_EQ(g.drag(), 0);
  EXPECT_EQ(platform::captureWindow(), nullptr);
  EXPECT_EQ(parentLog, (Log{"selection"}));
  g.click({106, 99 - 1});  // a point of the bottom row is still picked up
  EXPECT_GE(c.selected, 0);
}

TEST_P(GraphInput, CancelDragBeforeAResetLeavesTheNewCurvesAlone) {
  triangle();
  g.down({106, 25});
  ASSERT_EQ(g.drag(), 1);
  // The drag has to end before the curves are reset; one still running could carry a point of the
  // new curve at the next move. Once it has ended, the move to (50, 10) and the release change
  // nothing and send nothing.
  cancelDrag();
  EXPECT_EQ(g.drag(), 0);
  EXPECT_EQ(platform::captureWindow(), nullptr);
  EXPECT_FALSE(g.tooltipShown());
  resetCurveSet(editingCurves());
  parentLog.clear();
  g.move({50, 10});
  g.up();
  const Curve& c = g.current();
  EXPECT_EQ(c.count, 2);
  EXPECT_EQ(c.points[0].y, 0.0);
  EXPECT_EQ(c.points[1].y, 0.0);
  EXPECT_TRUE(parentLog.empty());
}

TEST_P(GraphInput, LosingTheCaptureEndsEitherDrag) {
  triangle();
  const Curve& c = g.current();
  for (const std::int32_t button : {0, 2}) {
    g.down({106, 25}, button);
    ASSERT_NE(g.drag(), 0);
    // Read after the press, because a left press already moves its point to the pointer.
    const CurvePoint before = c.points[1];
    // The parent takes the capture away in the middle of the drag, then gives it up so that the
    // next move reaches the graph. That move has to count as hovering and leave the point alone.
    platform::setCapture(g.parent);
    EXPECT_EQ(g.drag(), 0) << button;
    EXPECT_FALSE(g.tooltipShown()) << button;
    platform::releaseCapture();
    g.move({30, 90});
    EXPECT_EQ(c.points[1].x, before.x) << button;
    EXPECT_EQ(c.points[1].y, before.y) << button;
    g.up(button);
  }
}

TEST_P(GraphInput, HidingTheGraphEndsTheDrag) {
  triangle();
  g.down({106, 25});
  // Hiding the window has to end the drag as a release would, with no capture or tooltip left
  // behind.
  platform::showWindow(g.graph, platform::kShowHide);
  EXPECT_EQ(g.drag(), 0);
  EXPECT_EQ(platform::captureWindow(), nullptr);
  EXPECT_FALSE(g.tooltipShown());
  g.up();
}

TEST_P(GraphInput, TheTooltipFollowsThePointerAndShowsTheValue) {
  triangle();
  const std::int32_t s = g.scale();
  g.move({108, 27});
  ASSERT_TRUE(g.tooltipShown());
  EXPECT_EQ(g.tooltipText(), "+12.00 st");
  const auto expectAt = [&](Point logical) {
    const platform::Rect tip = platform::windowRect(graphView().tooltip);
    // The offset of 12 and 16 is in physical pixels and does not grow with the scale: at scale 3
    // the logical point (108, 27) gives the client position (336, 97).
    const Point want = platform::clientToScreen(g.graph, {logical.x * s + 12, logical.y * s + 16});
    EXPECT_EQ(tip.left, want.x);
    EXPECT_EQ(tip.top, want.y);
  };
  expectAt({108, 27});
  g.down({108, 27});
  // Row 0 is y = 1, the top of the range, so the text shows the dragged value and not the 0.5 of
  // before.
  g.move({100, 0});
  EXPECT_EQ(g.tooltipText(), "+24.00 st");
  expectAt({100, 0});
  g.up();
  g.move({60, 80});
  EXPECT_FALSE(g.tooltipShown());
  // The points are set while the pitch curve is still current; W then brings this curve up for the
  // hover test.
  triangle(kDurationCurve);
  g.key('W');
  g.move({106, 25});
  // The point is at y 0.5, and 100% * 10^0.5 is 316.23%.
  EXPECT_EQ(g.tooltipText(), "316.23%");
}

TEST_P(GraphInput, TheTimerHidesTheTooltipWhileAnotherWindowIsInFront) {
  triangle();
  // The pointer stays here to the end of the test, so each later change of the tooltip comes from
  // the timer and not from a mouse move.
  g.move({106, 25});
  platform::headless::runFor(kGraphTooltipPeriodMs);
  ASSERT_TRUE(g.tooltipShown());
  const Window other = platform::createWindow(0, "zemGraphTestParent", "other",
                                              platform::kStyleOverlapped, 400, 600, 100, 100,
                                              nullptr, 0, nullptr);
  platform::showWindow(other, platform::kShow);
  platform::headless::runFor(kGraphTooltipPeriodMs);
  EXPECT_FALSE(g.tooltipShown());
  platform::setActiveWindow(g.parent);
  platform::headless::runFor(kGraphTooltipPeriodMs);
  EXPECT_TRUE(g.tooltipShown()) << "back in front, the pointer is still over the point";
  platform::enableWindow(g.parent, false);
  platform::headless::runFor(kGraphTooltipPeriodMs);
  EXPECT_FALSE(g.tooltipShown()) << "no tooltip while the parent is disabled";
  platform::enableWindow(g.parent, true);
  platform::headless::runFor(kGraphTooltipPeriodMs);
  ASSERT_TRUE(g.tooltipShown());
  platform::headless::setProgramFocus(false);
  platform::headless::runFor(kGraphTooltipPeriodMs);
  EXPECT_FALSE(g.tooltipShown());
}

TEST_P(GraphInput, DestroyingTheGraphDetachesItsView) {
  // Kept aside, because the view forgets its tooltip window when the graph is destroyed.
  const Window tip = graphView().tooltip;
  ASSERT_TRUE(platform::isWindow(tip));
  platform::destroyWindow(g.graph);
  EXPECT_EQ(graphView().window, nullptr);
  EXPECT_EQ(graphView().tooltip, nullptr);
  EXPECT_FALSE(platform::isWindow(tip));
  EXPECT_FALSE(graphView().paint.created);
  // The calls of the graph do nothing harmful without a window.
  selectCurve(1);
  cancelDrag();
  reportChange();
  // The curve set does not belong to the window, so choosing a curve still takes effect without
  // one.
  EXPECT_EQ(editingCurves().currentCurve, 1);
  g.graph = createGraph(g.parent);
  ASSERT_NE(g.graph, nullptr) << "a new graph can be made";
}

TEST_P(GraphInput, TheTimerKeepsShowingTheDraggedPoint) {
  triangle();
  g.down({106, 25});
  g.move({106, 0});
  // The pointer rests for three periods. The timer must neither hide the tooltip of a running drag
  // nor lose its value, y = 1 on row 0.
  platform::headless::runFor(3 * kGraphTooltipPeriodMs);
  EXPECT_TRUE(g.tooltipShown());
  EXPECT_EQ(g.tooltipText(), "+24.00 st");
  g.up();
}

TEST_P(GraphInput, PlacementFollowsTheScale) {
  const std::int32_t s = g.scale();
  const platform::Rect r = platform::clientRect(g.graph);
  EXPECT_EQ(rectWidth(r), 212 * s);
  EXPECT_EQ(rectHeight(r), 100 * s);
  const Point origin = platform::clientToScreen(g.graph, {0, 0});
  // Position and size both grow with the scale: at 2 the graph starts at (24, 152) and measures
  // 424 x 200 physical pixels.
  EXPECT_EQ(origin, (Point{12 * s, 76 * s}));
  EXPECT_EQ(platform::windowId(g.graph), kGraphWindowId);
  placeGraph(0);
  EXPECT_EQ(graphView().scale, 1) << "the scale is at least 1";
}

// Runs each GraphInput test three times, once for each scale.
INSTANTIATE_TEST_SUITE_P(Scales, GraphInput, ::testing::Values(1, 2, 3));

TEST(PointText, ValuesOfEachCurve) {
  struct Case {
    std::int32_t curve;
    double y;
    const char* text;
  };
  // Pitch is 24 * y. Duration differs on its two sides: y 1 gives ten times the length but -1 a
  // quarter, and -0.5 gives 100% * 4^-0.5 = 50%. Grain is linear below 0: 42 ms is halfway between
  // 4 and 80.
  const Case cases[] = {
      {kPitchCurve, 1.0, "+24.00 st"},    {kPitchCurve, -0.5, "-12.00 st"},
      {kPitchCurve, 0.0, "+0.00 st"},     {kDurationCurve, 1.0, "1000.00%"},
      {kDurationCurve, 0.0, "100.00%"},   {kDurationCurve, -1.0, "25.00%"},
      {kDurationCurve, -0.5, "50.00%"},   {kGrainCurve, 1.0, "200.00 ms"},
      {kGrainCurve, -1.0, "4.00 ms"},     {kGrainCurve, 0.0, "80.00 ms"},
      {kGrainCurve, -0.5, "42.00 ms"},
  };
  for (const Case& k : cases) {
    char text[platform::kToolTextSize];
    formatCurveValue(k.curve, k.y, text, sizeof text);
    EXPECT_STREQ(text, k.text) << k.curve << " " << k.y;
  }
  // Six bytes hold five characters and the terminator.
  char small[6];
  formatCurveValue(kPitchCurve, 1.0, small, sizeof small);
  EXPECT_STREQ(small, "+24.0") << "cut to the buffer";
}

}  // namespace
}  // namespace zem::graphtest
