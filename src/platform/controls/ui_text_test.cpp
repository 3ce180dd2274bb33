#include "platform/controls/ui_text.h"

#include <gtest/gtest.h>

#include "platform/draw.h"

namespace zem::platform {
namespace {

constexpr Colour kWhite = rgb(255, 255, 255);

struct Ink {
  int pixels = 0;
  Rect bounds;  // of the changed pixels
};

// Where the surface no longer holds the background colour.
Ink inkOn(const Surface& surface, Colour background) {
  Ink ink;
  ink.bounds = {surface.width, surface.height, 0, 0};
  for (std::int32_t y = 0; y < surface.height; ++y) {
    for (std::int32_t x = 0; x < surface.width; ++x) {
      if (surfacePixel(surface, x, y) != background) {
        ink.pixels += 1;
        ink.bounds = {std::min(ink.bounds.left, x), std::min(ink.bounds.top, y),
                      std::max(ink.bounds.right, x + 1), std::max(ink.bounds.bottom, y + 1)};
      }
    }
  }
  return ink;
}

Surface blank(std::int32_t width, std::int32_t height, Colour colour) {
  Surface surface;
  createSurface(surface, width, height);
  fillRect(canvasFor(surface), {0, 0, width, height}, colour);
  return surface;
}

class UiText : public ::testing::Test {
 protected:
  void SetUp() override { setUiFont(nullptr); }
  void TearDown() override { setUiFont(nullptr); }
};

TEST_F(UiText, MeasuresLongerTextsWiderAndEmptyTextAsNothingWide) {
  const Size short_ = measureUiText("rendering");
  const Size long_ = measureUiText("rendering rendering");
  EXPECT_GT(short_.width, 20);
  EXPECT_GT(long_.width, short_.width);
  EXPECT_EQ(long_.height, short_.height);
  // A 9-point font at 96 dpi: a line a little taller than 12 pixels.
  EXPECT_GE(short_.height, 12);
  EXPECT_LE(short_.height, 20);
  EXPECT_EQ(measureUiText("").width, 0);
  setUiFont("Sans 18");
  EXPECT_GT(measureUiText("rendering").height, short_.height);
}

TEST_F(UiText, InksOnlyInsideTheBoxInTheGivenColourOverTheBackground) {
  Surface surface = blank(120, 40, kWhite);
  const Rect box{10, 5, 110, 35};
  const Colour red = rgb(200, 0, 0);
  drawUiText(canvasFor(surface), box, "cancel", red, TextAlign::kCenter);
  const Ink ink = inkOn(surface, kWhite);
  ASSERT_GT(ink.pixels, 30);
  EXPECT_GE(ink.bounds.left, box.left);
  EXPECT_LE(ink.bounds.right, box.right);
  EXPECT_GE(ink.bounds.top, box.top);
  EXPECT_LE(ink.bounds.bottom, box.bottom);
  // Centred: the margins left and right of the ink differ by a pixel or two.
  EXPECT_LE(std::abs((ink.bounds.left - box.left) - (box.right - ink.bounds.right)), 2);

  // Every inked pixel lies between the background and the ink colour, channel
  // by channel: red stays high, blue and green drop together, and the most
  // inked pixels come close to the ink (small strokes rarely cover a pixel
  // entirely). A red/blue swap would show as blue ink.
  std::uint32_t least = 255;
  for (const Colour pixel : surface.pixels) {
    EXPECT_GE(redOf(pixel), 200u);
    EXPECT_EQ(greenOf(pixel), blueOf(pixel));
    least = std::min(least, greenOf(pixel));
  }
  EXPECT_LE(least, 24u);
}

TEST_F(UiText, StaysInsideTheCanvasClipAndOrigin) {
  Surface surface = blank(100, 30, kWhite);
  // A canvas whose (0, 0) lies at (50, 0), clipped to its first 20 columns.
  Canvas canvas = canvasFor(surface);
  canvas.origin = {50, 0};
  canvas = clipCanvas(canvas, {0, 0, 20, 30});
  drawUiText(canvas, {0, 0, 50, 30}, "WWWWWW", rgb(0, 0, 0), TextAlign::kLeft);
  const Ink ink = inkOn(surface, kWhite);
  ASSERT_GT(ink.pixels, 0);
  EXPECT_GE(ink.bounds.left, 50);
  EXPECT_LE(ink.bounds.right, 70);
}

TEST_F(UiText, LeftAlignedTextWrapsAtWordsInANarrowBox) {
  Surface wide = blank(300, 60, kWhite);
  Surface narrow = blank(300, 60, kWhite);
  const char* text = "cannot write file";
  drawUiText(canvasFor(wide), {0, 0, 300, 60}, text, 0, TextAlign::kLeft);
  drawUiText(canvasFor(narrow), {0, 0, 60, 60}, text, 0, TextAlign::kLeft);
  const Ink oneLine = inkOn(wide, kWhite);
  const Ink wrapped = inkOn(narrow, kWhite);
  EXPECT_LE(oneLine.bounds.left, 2) << "left-aligned text starts at the box's left";
  EXPECT_GT(rectHeight(wrapped.bounds), rectHeight(oneLine.bounds) * 2);
  EXPECT_LE(wrapped.bounds.right, 60);
}

TEST_F(UiText, BytesThatAreNotUtf8StillDraw) {
  Surface surface = blank(100, 30, kWhite);
  drawUiText(canvasFor(surface), {0, 0, 100, 30}, "caf\xE9", 0, TextAlign::kLeft);
  EXPECT_GT(inkOn(surface, kWhite).pixels, 0);
  EXPECT_GT(measureUiText("caf\xE9").width, measureUiText("caf").width);
}

}  // namespace
}  // namespace zem::platform
