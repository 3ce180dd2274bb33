/*
 * Checks the mapping from physical to logical pixels for single coordinates, a packed mouse
 * position and a whole client size.
 */
#include "graph/graph_geometry.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

TEST(GraphGeometry, PhysicalPixelsRoundDownToLogicalOnes) {
  struct Case {
    std::int32_t physical;
    std::int32_t scale;
    std::int32_t logical;
  };
  // Plain integer division would turn -1 / 2 into 0 and -3 / 2 into -1; the floor gives -1 and -2.
  const Case cases[] = {{0, 1, 0},  {-1, 1, -1}, {5, 2, 2},   {-1, 2, -1},
                        {-2, 2, -1}, {-3, 2, -2}, {-1, 3, -1}, {8, 3, 2}};
  for (const Case& k : cases) {
    EXPECT_EQ(toLogical(k.physical, k.scale), k.logical) << k.physical << " / " << k.scale;
  }
  EXPECT_EQ(logicalMouse(platform::packPoint(-1, 7), 3), (platform::Point{-1, 2}));
}

TEST(GraphGeometry, TheLogicalSizeIgnoresAPartialPixel) {
  const GraphGeometry g = graphGeometry({637, 302}, 3);
  EXPECT_EQ(g.width, 212);
  EXPECT_EQ(g.height, 100);
  EXPECT_EQ(g.w, 211);
  EXPECT_EQ(g.h, 99);
  EXPECT_EQ(g.plot, (platform::Rect{0, 0, 211, 99}));
}

}  // namespace
}  // namespace zem
