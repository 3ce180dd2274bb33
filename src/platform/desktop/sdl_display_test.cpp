#include "platform/desktop/sdl_display.h"

#include <gtest/gtest.h>

namespace zem::platform {
namespace {

TEST(SdlDisplay, NearestDisplayPrefersTheOneContainingThePoint) {
  // Two monitors side by side, a third one below the second.
  const Rect bounds[] = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}, {1920, 1024, 3200, 2048}};
  struct Case {
    int x, y, expected;
  };
  const Case cases[] = {
      {100, 100, 0},      {1919, 500, 0},  {1920, 500, 1},   // edges are half-open
      {2000, 1023, 1},    {2000, 1024, 2}, {-50, 500, 0},    // left of everything
      {5000, 1500, 2},    {2500, -300, 1}, {1000, 1500, 0},  // the gap below the first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nearestDisplay(bounds, 3, {c.x, c.y}), c.expected) << c.x << "," << c.y;
  }
  EXPECT_EQ(nearestDisplay(bounds, 0, {0, 0}), -1);
}

}  // namespace
}  // namespace zem::platform
