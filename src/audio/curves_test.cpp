/*
 * Checks the curves from the inside out: shape functions first, then segment lookup, then the
 * mappings to parameters, their mean and the seeding that inverts them. Two helpers build a set in
 * which one curve differs from the reset state, so a wrong index shows up as a neutral value.
 * Exact comparisons are used where the arithmetic has no rounding, tolerances where powers,
 * logarithms or long sums are involved.
 */
#include "audio/curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zem {
namespace {

// The reset supplies the count of 2 and the x positions 0 and 1; without it the zero count would
// make the curve evaluate to 0 whatever y is.
Curve flatCurve(double y) {
  Curve curve{};
  resetCurve(curve);
  curve.points[0].y = y;
  curve.points[1].y = y;
  return curve;
}

// The other two curves stay flat at 0, which maps to pitch 0, duration 1 or grain 80.
CurveSet setWith(int which, const Curve& curve) {
  CurveSet set = defaultCurveSet();
  set.curves[which] = curve;
  return set;
}

// The set is shared by the whole process, so this holds only while no test run before it has
// changed that set.
TEST(Curves, EditingSetStartsZeroFilledAndMapsToNeutralValues) {
  const CurveSet& set = editingCurves();
  for (const Curve& curve : set.curves) EXPECT_EQ(curve.count, 0);
  EXPECT_EQ(set.currentCurve, 0);
  // Positions outside 0 to 1 are included because a count of 0 must return before any point is
  // read, wherever x lies.
  for (double x : {-1.0, 0.0, 0.3, 1.0, 2.0}) {
    EXPECT_EQ(pitchSemitonesAt(set, x), 0.0);
    EXPECT_EQ(durationAt(set, x), 1.0);
    EXPECT_EQ(grainMsAt(set, x), 80.0);
  }
}

TEST(Curves, ResetKeepsUnusedSlotsAndClearsSelection) {
  CurveSet set{};
  set.currentCurve = 2;
  set.dragState = 1;
  set.curves[1].count = 5;
  set.curves[1].selected = 3;
  set.curves[1].points[0] = {0.0, 0.7, kShapeExp};
  // Slot 2 lies past the two points a reset writes, so its contents show whether the reset leaves
  // unused slots alone.
  set.curves[1].points[2] = {0.5, 0.25, kShapeSmooth};
  resetCurveSet(set);
  EXPECT_EQ(set.currentCurve, 0);
  EXPECT_EQ(set.dragState, 0);
  const Curve& c = set.curves[1];
  EXPECT_EQ(c.count, 2);
  EXPECT_EQ(c.selected, -1);
  EXPECT_EQ(c.points[0].y, 0.0);
  EXPECT_EQ(c.points[0].shape, kShapeLinear);
  EXPECT_EQ(c.points[1].x, 1.0);
  EXPECT_EQ(c.points[2].y, 0.25);  // left as it was
  EXPECT_EQ(c.points[2].shape, kShapeSmooth);
}

TEST(Curves, ShapeValues) {
  struct Case {
    std::int32_t shape;
    double u;
    double value;
  };
  const Case cases[] = {
      {kShapeLinear, 0.3, 0.3},
      {kShapeLog, 0.5, 0.7403626894942439},   // log10(5.5)
      {kShapeExp, 0.5, 0.24025307335204216},  // (sqrt(10) - 1) / 9
      {kShapeSmooth, 0.25, 0.15625},
      {kShapeSmooth, 0.5, 0.5},
      {kShapeLog, -3.0, 0.0},  // u is clamped into [0, 1]
      {kShapeExp, 7.0, 1.0},
      {4, 0.3, 0.3},  // unknown shapes are linear
      {-1, 0.8, 0.8},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(shapeValue(c.shape, c.u), c.value, 1e-15) << c.shape << " " << c.u;
  }
  // At u 0 each shape is exact, since log10(1) is 0 and pow(10, 0) is 1; at u 1 rounding is
  // allowed for. Together the ends ensure that a segment meets its breakpoints whatever its shape.
  for (std::int32_t shape = 0; shape < kCurveShapeCount; ++shape) {
    EXPECT_EQ(shapeValue(shape, 0.0), 0.0) << shape;
    EXPECT_NEAR(shapeValue(shape, 1.0), 1.0, 1e-15) << shape;
  }
  EXPECT_STREQ(kCurveShapeNames[kShapeLinear], "linear");
  EXPECT_STREQ(kCurveShapeNames[kShapeLog], "log");
  EXPECT_STREQ(kCurveShapeNames[kShapeExp], "exp");
  EXPECT_STREQ(kCurveShapeNames[kShapeSmooth], "smooth");
}

TEST(Curves, Evaluation) {
  // (0, -0.5) smooth to (0.4, 0.5), log to (1, -0.5).
  const CurvePoint p[] = {{0.0, -0.5, kShapeSmooth}, {0.4, 0.5, kShapeLog}, {1.0, -0.5, 0}};
  struct Case {
    double x;
    double y;
  };
  const Case cases[] = {
      {-0.5, -0.5},  // before the first point
      {0.0, -0.5},
      {0.2, 0.0},                       // the middle of a smooth segment
      {0.1, -0.5 + 0.15625},            // u 0.25
      {0.4, 0.5},                       // shared breakpoint
      {0.7, 0.5 - 0.7403626894942439},  // u 0.5 of the log segment
      {1.0, -0.5},
      {3.0, -0.5},  // after the last point
  };
  for (const Case& c : cases) EXPECT_NEAR(evaluateCurve(p, 3, c.x), c.y, 1e-12) << c.x;
  // Counts below 1 must return before the first point is touched, as there may be none.
  EXPECT_EQ(evaluateCurve(p, 0, 0.5), 0.0);
  EXPECT_EQ(evaluateCurve(p, -3, 0.5), 0.0);
  // One point: its y everywhere.
  EXPECT_EQ(evaluateCurve(p, 1, 0.7), -0.5);
}

TEST(Curves, FirstContainingSegmentWinsAndNaNGivesZero) {
  // The x values are deliberately out of order, so segments overlap and the result depends on the
  // search running from the left. For 0.5 the first segment gives u 0.5 / 0.8 = 0.625 and y 0.675.
  const CurvePoint p[] = {{0.0, 0.3, 0}, {0.8, 0.9, 0}, {0.2, 0.6, 0}, {1.0, 0.1, 0}};
  // 0.5 lies in the first and in the third segment: the first wins.
  EXPECT_NEAR(evaluateCurve(p, 4, 0.5), 0.3 + 0.625 * 0.6, 1e-12);
  // 0.9 lies only in the third (0.8 down to 0.2 contains nothing).
  EXPECT_NEAR(evaluateCurve(p, 4, 0.9), 0.6 + 0.875 * -0.5, 1e-12);
  // Every comparison with NaN is false, so neither the end checks nor a segment accepts it and the
  // final return is reached.
  EXPECT_EQ(evaluateCurve(p, 4, std::nan("")), 0.0);
}

TEST(Curves, ZeroWidthSegmentTakesItsLeftValue) {
  const CurvePoint p[] = {{0.0, 0.0, 0}, {0.5, 0.2, 0}, {0.5, 0.8, 0}, {1.0, 1.0, 0}};
  // The first segment already contains 0.5 at its right end, with u 1, so the search stops at 0.2
  // before it reaches the zero-width segment.
  EXPECT_NEAR(evaluateCurve(p, 4, 0.5), 0.2, 1e-15);
}

TEST(Curves, ParameterMappings) {
  struct Case {
    double y;
    double semitones;
    double duration;
    double grainMs;
  };
  const Case cases[] = {
      {-1.0, -24.0, 0.25, 4.0}, {-0.5, -12.0, 0.5, 42.0},
      {0.0, 0.0, 1.0, 80.0},    {0.5, 12.0, std::sqrt(10.0), 140.0},
      {1.0, 24.0, 10.0, 200.0},
  };
  for (const Case& c : cases) {
    const Curve curve = flatCurve(c.y);
    // On a flat curve the blend adds a multiple of zero, so position 0.3 yields y itself and only
    // the mapping is measured.
    EXPECT_DOUBLE_EQ(pitchSemitonesAt(setWith(kPitchCurve, curve), 0.3), c.semitones) << c.y;
    EXPECT_DOUBLE_EQ(durationAt(setWith(kDurationCurve, curve), 0.3), c.duration) << c.y;
    EXPECT_DOUBLE_EQ(grainMsAt(setWith(kGrainCurve, curve), 0.3), c.grainMs) << c.y;
  }
  // Each mapping reads its own curve only.
  const CurveSet pitchOnly = setWith(kPitchCurve, flatCurve(1.0));
  EXPECT_EQ(durationAt(pitchOnly, 0.5), 1.0);
  EXPECT_EQ(grainMsAt(pitchOnly, 0.5), 80.0);
}

TEST(Curves, MeanDurationIsTheMeanOfTheFactor) {
  EXPECT_NEAR(meanDuration(setWith(kDurationCurve, flatCurve(0.5))), std::sqrt(10.0), 1e-12);
  // Exact equality is possible here: the sum is 4096 ones, and the scale of 1/4096 is a power of
  // two.
  EXPECT_EQ(meanDuration(defaultCurveSet()), 1.0);
  // A linear ramp from y -1 to 1: 0.75 / (2 ln 4) + 9 / (2 ln 10), the integral
  // of 4^(2x-1) over the first half and 10^(2x-1) over the second. The 4096
  // midpoints approximate the integral to about 1e-7.
  Curve ramp{};
  resetCurve(ramp);
  // Crossing zero in the middle makes the ramp use both bases of the duration mapping, half of the
  // source each.
  ramp.points[0].y = -1.0;
  ramp.points[1].y = 1.0;
  const double expected = 0.75 / (2 * std::log(4.0)) + 9.0 / (2 * std::log(10.0));
  EXPECT_NEAR(meanDuration(setWith(kDurationCurve, ramp)), expected, 1e-6);
}

TEST(Curves, SeedingMakesFlatCurvesAtTheSliderValues) {
  struct Case {
    double semitones;
    double duration;
    double grainMs;
    double pitchY;
    double durationY;
    double grainY;
  };
  // The middle rows can be checked by hand: 12 / 24 = 0.5, log10(1.5) = 0.176, (140 - 80) / 120 =
  // 0.5 and (42 - 80) / 76 = -0.5. In the last row only the grain is clamped, from -79 / 76 to -1.
  const Case cases[] = {
      {0.0, 1.0, 80.0, 0.0, 0.0, 0.0},
      {12.0, 1.5, 140.0, 0.5, 0.17609125905568124, 0.5},
      {-3.5, 0.5, 42.0, -3.5 / 24, -0.5, -0.5},
      {30.0, 10.0, 2000.0, 1.0, 1.0, 1.0},  // beyond the curves' ranges: clamped
      {-24.0, 0.25, 1.0, -1.0, -1.0, -1.0},
  };
  for (const Case& c : cases) {
    CurveSet set{};
    // Nonzero editor state shows that seeding resets the whole set, not just the point values.
    set.currentCurve = 2;
    set.dragState = 2;
    seedCurves(set, c.semitones, c.duration, c.grainMs);
    EXPECT_EQ(set.currentCurve, 0);
    EXPECT_EQ(set.dragState, 0);
    const double ys[kCurveCount] = {c.pitchY, c.durationY, c.grainY};
    for (int i = 0; i < kCurveCount; ++i) {
      const Curve& curve = set.curves[i];
      ASSERT_EQ(curve.count, 2);
      EXPECT_EQ(curve.selected, -1);
      EXPECT_EQ(curve.points[0].x, 0.0);
      EXPECT_EQ(curve.points[1].x, 1.0);
      EXPECT_NEAR(curve.points[0].y, ys[i], 1e-15) << c.semitones << " curve " << i;
      // Compared exactly, because both ends receive the same computed value; any difference would
      // tilt the curve.
      EXPECT_EQ(curve.points[1].y, curve.points[0].y);
    }
    // The seeded curves give back the slider values they can express.
    EXPECT_NEAR(durationAt(set, 0.5), std::clamp(c.duration, 0.25, 10.0), 1e-12);
  }
}

}  // namespace
}  // namespace zem
