#include "platform/desktop/sdl_present.h"

#include <vector>

#include <SDL2/SDL_pixels.h>
#include <gtest/gtest.h>

namespace zem::platform {
namespace {

TEST(SdlPresent, LayoutsOfTheCommonWindowFormats) {
  PixelLayout layout{};
  ASSERT_TRUE(pixelLayoutOf(SDL_PIXELFORMAT_RGB888, layout));
  EXPECT_EQ(layout.redShift, 16);
  EXPECT_EQ(layout.greenShift, 8);
  EXPECT_EQ(layout.blueShift, 0);
  ASSERT_TRUE(pixelLayoutOf(SDL_PIXELFORMAT_ABGR8888, layout));
  EXPECT_EQ(layout.redShift, 0);
  EXPECT_EQ(layout.blueShift, 16);
  EXPECT_FALSE(pixelLayoutOf(SDL_PIXELFORMAT_RGB565, layout));
  EXPECT_FALSE(pixelLayoutOf(SDL_PIXELFORMAT_ARGB2101010, layout));
}

// A 3 x 2 framebuffer in 0x00BBGGRR: red, green, blue / white, black, grey.
const std::uint32_t kFrame[] = {0x0000FFu, 0x00FF00u, 0xFF0000u,
                                0xFFFFFFu, 0x000000u, 0x808080u};

TEST(SdlPresent, ScalesByWholeFactorsWithoutBlending) {
  const PixelLayout xrgb{16, 8, 0};
  for (int scale : {1, 2, 3}) {
    const int width = 3 * scale, height = 2 * scale;
    const int pitch = width * 4 + 8;  // surfaces may pad their rows
    std::vector<std::uint32_t> target(static_cast<std::size_t>(pitch / 4) * height, 0xDEADBEEFu);
    presentScaled(kFrame, 3, 2, 3, {0, 0, 3, 2}, target.data(), pitch, xrgb, scale);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t source = kFrame[(y / scale) * 3 + x / scale];
        const std::uint32_t expected = ((source & 0xFF) << 16) | (source & 0xFF00) |
                                       ((source >> 16) & 0xFF);
        ASSERT_EQ(target[static_cast<std::size_t>(y) * (pitch / 4) + x], expected)
            << "scale " << scale << " at " << x << "," << y;
      }
      // The row padding is never touched.
      EXPECT_EQ(target[static_cast<std::size_t>(y) * (pitch / 4) + width], 0xDEADBEEFu);
    }
  }
}

TEST(SdlPresent, CopiesOnlyTheClippedArea) {
  const PixelLayout xbgr{0, 8, 16};
  std::vector<std::uint32_t> target(3 * 2, 0x11111111u);
  // The area reaches past the framebuffer: only (1..3, 1..2) is inside.
  presentScaled(kFrame, 3, 2, 3, {1, 1, 9, 9}, target.data(), 3 * 4, xbgr, 1);
  const std::uint32_t expected[] = {0x11111111u, 0x11111111u, 0x11111111u,
                                    0x11111111u, 0x000000u,   0x808080u};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(target[i], expected[i]) << i;
  presentScaled(kFrame, 3, 2, 3, {-5, -5, 0, 0}, target.data(), 3 * 4, xbgr, 1);
  EXPECT_EQ(target[0], 0x11111111u);
}

TEST(SdlPresent, ReadsRowsAtTheFramebufferStride) {
  // A 2 x 2 view into a framebuffer whose rows are 4 pixels apart.
  const std::uint32_t padded[] = {1, 2, 99, 99, 3, 4, 99, 99};
  std::vector<std::uint32_t> target(4, 0);
  presentScaled(padded, 2, 2, 4, {0, 0, 2, 2}, target.data(), 2 * 4, {0, 8, 16}, 1);
  EXPECT_EQ(target, (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace zem::platform
