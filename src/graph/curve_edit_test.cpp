// The curve edits where the window cannot easily reach: curves that are not
// set up, neighbours closer than two gaps, and segments out of range.

#include "graph/curve_edit.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

Curve curveOf(std::initializer_list<CurvePoint> points) {
  Curve c{};
  for (const CurvePoint& p : points) c.points[c.count++] = p;
  c.selected = -1;
  return c;
}

TEST(CurveEdit, InsertKeepsTheEndPointsAndOrder) {
  struct Case {
    double x;
    std::int32_t index;
    double storedX;
  };
  const Case cases[] = {
      {0.0, 1, kPointGap},         // never on top of the first point
      {1.0, 2, 1.0 - kPointGap},   // nor of the last
      {0.5, 1, 0.5},               // before the interior point at 0.5
      {0.7, 2, 0.7},
  };
  for (const Case& k : cases) {
    Curve c = curveOf({{0.0, 0.0, kShapeLog}, {0.5, 0.3, kShapeExp}, {1.0, 0.0, kShapeLinear}});
    ASSERT_EQ(insertPoint(c, k.x), k.index) << k.x;
    EXPECT_EQ(c.count, 4);
    EXPECT_EQ(c.points[k.index].x, k.storedX) << k.x;
    EXPECT_EQ(c.points[k.index].shape, kShapeLinear);
    EXPECT_EQ(c.points[0].x, 0.0);
    EXPECT_EQ(c.points[3].x, 1.0);
    EXPECT_EQ(c.points[k.index + 1].shape, k.index == 1 ? kShapeExp : kShapeLinear)
        << "the later points moved up unchanged";
  }
}

TEST(CurveEdit, NoInsertIntoAFullOrUnsetCurve) {
  Curve empty{};
  EXPECT_EQ(insertPoint(empty, 0.5), -1);
  EXPECT_EQ(empty.count, 0);
  Curve full = curveOf({{0.0, 0.0, kShapeLinear}, {1.0, 0.0, kShapeLinear}});
  while (full.count < kMaxCurvePoints) ASSERT_GE(insertPoint(full, 0.5), 1);
  EXPECT_EQ(insertPoint(full, 0.25), -1);
  EXPECT_EQ(full.count, kMaxCurvePoints);
}

TEST(CurveEdit, APointBetweenCloseNeighboursNeverPassesTheRightOne) {
  // Neighbours one gap apart leave no room: the point stays a gap left of
  // the right neighbour, whichever way it is pulled.
  for (const double pull : {0.0, 0.4, 0.9}) {
    Curve c = curveOf({{0.0, 0.0, kShapeLinear}, {0.4, 0.0, kShapeLinear},
                       {0.4, 0.0, kShapeLinear}, {0.4 + kPointGap, 0.0, kShapeLinear},
                       {1.0, 0.0, kShapeLinear}});
    ASSERT_TRUE(movePoint(c, 2, pull, 0.5));
    EXPECT_EQ(c.points[2].x, 0.4 + kPointGap - kPointGap) << pull;
    EXPECT_LE(c.points[2].x, c.points[3].x);
    EXPECT_EQ(c.points[2].y, 0.5);
  }
}

TEST(CurveEdit, InvalidIndicesChangeNothing) {
  Curve c = curveOf({{0.0, 0.2, kShapeLinear}, {0.5, 0.3, kShapeLinear}, {1.0, 0.4, kShapeLinear}});
  const Curve before = c;
  EXPECT_FALSE(movePoint(c, -1, 0.5, 0.0));
  EXPECT_FALSE(movePoint(c, 3, 0.5, 0.0));
  EXPECT_FALSE(deletePoint(c, 0));
  EXPECT_FALSE(deletePoint(c, 2));
  EXPECT_FALSE(deletePoint(c, -1));
  EXPECT_FALSE(moveSegment(c, 2, 0.0, 0.0, 0.5));
  EXPECT_FALSE(moveSegment(c, -1, 0.0, 0.0, 0.5));
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(c.points[i].x, before.points[i].x);
    EXPECT_EQ(c.points[i].y, before.points[i].y);
  }
  EXPECT_EQ(c.count, 3);
}

TEST(CurveEdit, SegmentUnderX) {
  const Curve c = curveOf({{0.0, 0.0, kShapeLinear}, {0.25, 0.0, kShapeLinear},
                           {0.75, 0.0, kShapeLinear}, {1.0, 0.0, kShapeLinear}});
  struct Case {
    double x;
    std::int32_t segment;
  };
  for (const Case& k : {Case{0.0, 0}, Case{0.2499, 0}, Case{0.25, 1}, Case{0.75, 2},
                        Case{1.0, 2}, Case{1.5, 2}, Case{-0.5, 0}}) {
    EXPECT_EQ(segmentAt(c, k.x), k.segment) << k.x;
  }
}

}  // namespace
}  // namespace zem
