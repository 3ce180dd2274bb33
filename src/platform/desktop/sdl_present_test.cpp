/*
 * Tests the format lookup and the scaled copy on small buffers in memory, with no window or
 * display. Each copy test fills a target with a marker value, calls presentScaled and then
 * compares target pixels with the frame or the marker, so that both wrong colours and stray writes
 * show up.
 */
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
  // RGB565 fails on its 16 bits per pixel; ARGB2101010 has 32, but its colour channels are 10 bits
  // wide.
  EXPECT_FALSE(pixelLayoutOf(SDL_PIXELFORMAT_RGB565, layout));
  EXPECT_FALSE(pixelLayoutOf(SDL_PIXELFORMAT_ARGB2101010, layout));
}

// A 3 x 2 framebuffer: red, green, blue / white, black, grey.
Surface smallFrame() {
  Surface frame;
  frame.width = 3;
  frame.height = 2;
  frame.pixels = {rgb(255, 0, 0),     rgb(0, 255, 0), rgb(0, 0, 255),
                  rgb(255, 255, 255), rgb(0, 0, 0),   rgb(128, 128, 128)};
  return frame;
}

std::uint32_t asXrgb(Colour c) { return (redOf(c) << 16) | (greenOf(c) << 8) | blueOf(c); }

// Its top byte is not zero, while a copied pixel has zero there under both layouts used here, so
// no copied pixel can be mistaken for it.
constexpr std::uint32_t kUntouched = 0xDEADBEEFu;

TEST(SdlPresent, ScalesByWholeFactorsWithoutBlending) {
  const Surface frame = smallFrame();
  const PixelLayout xrgb{16, 8, 0};
  for (int scale : {1, 2, 3}) {
    const int width = 3 * scale, height = 2 * scale;
    // Two spare pixels per row: at scale 1 the pitch is 3 * 4 + 8 = 20 bytes, 5 words of which 3
    // are written. It must stay a multiple of 4, as the target is indexed in words.
    const int pitch = width * 4 + 8;  // surfaces may pad their rows
    std::vector<std::uint32_t> target(static_cast<std::size_t>(pitch / 4) * height, kUntouched);
    const Rect written = presentScaled(frame, {0, 0, 3, 2}, target.data(), pitch,
                                       {width, height}, xrgb, scale);
    EXPECT_EQ(written, (Rect{0, 0, width, height}));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Dividing a target position by the scale gives its source pixel: at scale 3, x 5 and y 4
        // come from column 1 of row 1, the black one.
        ASSERT_EQ(target[static_cast<std::size_t>(y) * (pitch / 4) + x],
                  asXrgb(frame.pixels[(y / scale) * 3 + x / scale]))
            << "scale " << scale << " at " << x << "," << y;
      }
      EXPECT_EQ(target[static_cast<std::size_t>(y) * (pitch / 4) + width], kUntouched)
          << "row padding written at scale " << scale;
    }
  }
}

TEST(SdlPresent, WritesOnlyTheClippedArea) {
  const Surface frame = smallFrame();
  // These shifts match Colour's own channel order, so the expected pixels below can be compared
  // without conversion.
  const PixelLayout xbgr{0, 8, 16};
  struct Case {
    Rect area;
    Size target;
    int scale;
    Rect written;
  };
  // In the last row 5 / 2 leaves two whole columns, so the area's columns 1 to 3 shrink to 1 to 2,
  // doubled to 2 to 4 in the target.
  const Case cases[] = {
      {{1, 1, 9, 9}, {3, 2}, 1, {1, 1, 3, 2}},    // reaching past the framebuffer
      {{-5, -5, 0, 0}, {3, 2}, 1, {}},            // wholly outside
      {{0, 0, 3, 2}, {2, 1}, 1, {0, 0, 2, 1}},    // a window surface not yet resized
      {{1, 0, 3, 2}, {5, 4}, 2, {2, 0, 4, 4}},    // the third column's block does not fit
  };
  for (const Case& c : cases) {
    const int scale = c.scale;
    std::vector<std::uint32_t> target(static_cast<std::size_t>(c.target.width) * c.target.height,
                                      kUntouched);
    const Rect written = presentScaled(frame, c.area, target.data(), c.target.width * 4,
                                       c.target, xbgr, scale);
    EXPECT_EQ(written, c.written);
    for (int y = 0; y < c.target.height; ++y) {
      for (int x = 0; x < c.target.width; ++x) {
        const bool inside = rectContains(c.written, {x, y});
        const std::uint32_t got = target[static_cast<std::size_t>(y) * c.target.width + x];
        if (inside) {
          EXPECT_EQ(got, frame.pixels[(y / scale) * 3 + x / scale]) << x << "," << y;
        } else {
          EXPECT_EQ(got, kUntouched) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zem::platform
