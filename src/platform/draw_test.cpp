/*
 * Checks the drawing operations pixel by pixel on small surfaces. A typical test starts from a
 * white surface, draws on it and compares it with rows of characters, so an expected result can be
 * read as a picture and a stray pixel shows up too. The stretch has a second check: a plain
 * reference version runs on the same cases and the two surfaces must be equal.
 */
#include "platform/draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zem::platform {
namespace {

// The three colours must differ from each other and from black, which picture shows as '?'.
constexpr Colour kPaper = rgb(255, 255, 255);
constexpr Colour kInk = rgb(10, 20, 30);
constexpr Colour kFill = rgb(200, 100, 50);

Surface paper(std::int32_t w, std::int32_t h) {
  Surface s;
  // An ASSERT would not compile here, as it returns without a value and this function returns a
  // Surface.
  EXPECT_TRUE(createSurface(s, w, h));
  fillRect(canvasFor(s), {0, 0, w, h}, kPaper);
  return s;
}

// The surface as rows of characters: '.' paper, '#' ink, 'o' fill, '?' other.
std::vector<std::string> picture(const Surface& s) {
  std::vector<std::string> rows;
  for (std::int32_t y = 0; y < s.height; ++y) {
    std::string row;
    for (std::int32_t x = 0; x < s.width; ++x) {
      Colour c = surfacePixel(s, x, y);
      row += c == kPaper ? '.' : c == kInk ? '#' : c == kFill ? 'o' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

using Rows = std::vector<std::string>;

TEST(Colour, RedIsTheLowByte) {
  // Three different bytes, so that swapped channels cannot go unnoticed.
  EXPECT_EQ(rgb(0x12, 0x34, 0x56), 0x00563412u);
  EXPECT_EQ(redOf(0x00563412u), 0x12u);
  EXPECT_EQ(greenOf(0x00563412u), 0x34u);
  EXPECT_EQ(blueOf(0x00563412u), 0x56u);
}

TEST(Surface, CreateRejectsNegativeSizeAndResizeKeepsTheCorner) {
  Surface s;
  EXPECT_FALSE(createSurface(s, -1, 4));
  EXPECT_EQ(s.width, 0);
  // Zero is a valid size, unlike the negative one above.
  ASSERT_TRUE(createSurface(s, 0, 0));
  s = paper(3, 2);
  setPixel(canvasFor(s), 2, 1, kInk);
  ASSERT_TRUE(resizeSurface(s, 4, 3));
  EXPECT_EQ(picture(s), (Rows{"...?", "..#?", "????"}));  // new pixels black
  EXPECT_EQ(surfacePixel(s, 3, 0), 0u);
  ASSERT_TRUE(resizeSurface(s, 2, 1));
  EXPECT_EQ(picture(s), (Rows{".."}));
}

TEST(Fill, IsHalfOpenAndClippedToSurfaceAndCanvas) {
  Surface s = paper(5, 4);
  fillRect(canvasFor(s), {-2, -2, 2, 1}, kInk);  // partly outside
  fillRect(canvasFor(s), {3, 3, 3, 4}, kInk);    // empty: right == left
  Canvas shifted{&s, {2, 1}, {2, 1, 4, 4}};      // origin (2, 1), clip 2 x 3
  // The fill covers surface columns 2 to 6 and rows 1 to 5 once the origin is added; the clip
  // leaves columns 2 and 3, and the surface ends after row 3.
  fillRect(shifted, {0, 0, 5, 5}, kFill);
  EXPECT_EQ(picture(s), (Rows{"##...", "..oo.", "..oo.", "..oo."}));
}

TEST(Fill, ClipCanvasNarrowsInCanvasCoordinates) {
  Surface s = paper(6, 3);
  // The new clip is moved by the origin to columns 2 and 3 and rows 1 to 8, then cut to the old
  // one, which ends after row 2.
  Canvas c = clipCanvas(Canvas{&s, {1, 0}, {0, 0, 6, 3}}, {1, 1, 3, 9});
  fillRect(c, {0, 0, 6, 3}, kInk);
  EXPECT_EQ(picture(s), (Rows{"......", "..##..", "..##.."}));
  EXPECT_EQ(getPixel(c, 1, 1), kInk);
  // Canvas (0, 1) is white paper on the surface, so reading 0 proves that the clip was applied.
  EXPECT_EQ(getPixel(c, 0, 1), 0u);  // outside the clip reads 0
}

TEST(Frame, DrawsOnePixelInsideAndFillsTinyRects) {
  Surface s = paper(6, 5);
  frameRect(canvasFor(s), {0, 0, 4, 4}, kInk);
  // A rectangle of one pixel, where the four strips of the frame fall on the same place.
  frameRect(canvasFor(s), {5, 0, 6, 1}, kFill);
  EXPECT_EQ(picture(s), (Rows{"####.o", "#..#..", "#..#..", "####..", "......"}));
}

// One line on a 6 x 5 sheet and the picture it must give; expected needs all five rows at full
// length.
struct LineCase {
  const char* name;
  Point from, to;
  std::int32_t width;
  Rows expected;
};

class Lines : public testing::TestWithParam<LineCase> {};

TEST_P(Lines, DrawExactPixels) {
  const LineCase& c = GetParam();
  Surface s = paper(6, 5);
  drawLine(canvasFor(s), c.from, c.to, Pen{kInk, c.width});
  // The case name is printed because the generated test names carry just an index: gtest allows no
  // spaces in them.
  EXPECT_EQ(picture(s), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Draw, Lines,
    testing::Values(
        LineCase{"horizontal leaves out its end",
                 {1, 1},
                 {4, 1},
                 1,
                 {"......", ".###..", "......", "......", "......"}},
        LineCase{"vertical upwards",
                 {2, 4},
                 {2, 1},
                 1,
                 {"......", "......", "..#...", "..#...", "..#..."}},
        LineCase{"diagonal", {0, 0}, {4, 4}, 1, {"#.....", ".#....", "..#...", "...#..", "......"}},
        LineCase{"a point-long line draws nothing",
                 {3, 3},
                 {3, 3},
                 1,
                 {"......", "......", "......", "......", "......"}},
        LineCase{"two-pixel pen covers left and above, end included",
                 {1, 2},
                 {3, 2},
                 2,
                 {"......", "####..", "####..", "......", "......"}},
        LineCase{"two-pixel vertical",
                 {4, 1},
                 {4, 3},
                 2,
                 {"...##.", "...##.", "...##.", "...##.", "......"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Polyline, JoinsSegmentsAndLeavesOutOnlyTheLastPoint) {
  Surface s = paper(5, 4);
  const Point points[] = {{0, 0}, {3, 0}, {3, 3}};
  drawPolyline(canvasFor(s), points, 3, Pen{kInk, 1});
  // The corner (3, 0) is left out by the first segment and drawn as the start of the second; the
  // end (3, 3) stays blank.
  EXPECT_EQ(picture(s), (Rows{"####.", "...#.", "...#.", "....."}));
  drawPolyline(canvasFor(s), points, 1, Pen{kFill, 1});  // one point: nothing
  // A drawn point would have turned (0, 0) to the fill colour.
  EXPECT_EQ(surfacePixel(s, 0, 0), kInk);
}

TEST(Rectangle, SevenBySevenBoxWithTwoPixelPen) {
  Surface s = paper(9, 9);
  // The box spans 1 to 7, and a 2-pixel frame on both sides leaves 7 - 4 = 3 pixels of fill.
  drawRectangle(canvasFor(s), {1, 1, 8, 8}, Pen{kInk, 2}, true, kFill);
  EXPECT_EQ(picture(s), (Rows{".........", ".#######.", ".#######.", ".##ooo##.", ".##ooo##.",
                              ".##ooo##.", ".#######.", ".#######.", "........."}));
  Surface t = paper(4, 3);
  drawRectangle(canvasFor(t), {0, 0, 4, 3}, Pen{kInk, 1}, false, kFill);
  EXPECT_EQ(picture(t), (Rows{"####", "#..#", "####"}));
}

TEST(Copy, ClipsToSourceAndTargetAndOverlapsSafely) {
  Surface src = paper(3, 2);
  fillRect(canvasFor(src), {0, 0, 1, 2}, kInk);
  fillRect(canvasFor(src), {2, 0, 3, 2}, kFill);
  Surface dst = paper(4, 3);
  // From (-1, 0) with 3 columns: only source columns 0 and 1 exist.
  copyPixels(canvasFor(dst), {2, 1}, src, {-1, 0}, {3, 5});
  // Source column 0 lands on column 3 and column 1 falls off the right edge; of the 5 rows asked
  // for the source has 2.
  EXPECT_EQ(picture(dst), (Rows{"....", "...#", "...#"}));

  Surface row = paper(6, 1);
  fillRect(canvasFor(row), {0, 0, 3, 1}, kInk);
  setPixel(canvasFor(row), 2, 0, kFill);
  copyPixels(canvasFor(row), {1, 0}, row, {0, 0}, {3, 1});  // overlapping, to the right
  // The row was "##o..."; copying forwards would have smeared it to "####..".
  EXPECT_EQ(picture(row), (Rows{"###o.."}));
  copyPixels(canvasFor(row), {0, 0}, row, {2, 0}, {3, 1});  // overlapping, to the left
  EXPECT_EQ(picture(row), (Rows{"#o.o.."}));
}

TEST(Stretch, WholeScalesMakeExactBlocks) {
  Surface src = paper(2, 2);
  setPixel(canvasFor(src), 1, 0, kInk);
  setPixel(canvasFor(src), 0, 1, kFill);
  Surface dst = paper(7, 6);
  // Scale 3 with the target starting at column 1, so column 0 must stay paper.
  stretchPixels(canvasFor(dst), {1, 0, 7, 6}, src, {0, 0, 2, 2});
  EXPECT_EQ(picture(dst), (Rows{"....###", "....###", "....###", ".ooo...", ".ooo...", ".ooo..."}));
}

TEST(Stretch, ScaleThreeOfAGraphKeepsEveryLogicalColumn) {
  // 212 x 100 logical pixels shown at 636 x 300: logical column 211 fills
  // physical columns 633 to 635.
  Surface src = paper(212, 100);
  fillRect(canvasFor(src), {211, 0, 212, 100}, kInk);
  Surface dst = paper(636, 300);
  stretchPixels(canvasFor(dst), {0, 0, 636, 300}, src, {0, 0, 212, 100});
  // Column 632 maps to 632 * 212 / 636 = 210 after rounding down, the last white one.
  EXPECT_EQ(surfacePixel(dst, 632, 150), kPaper);
  EXPECT_EQ(surfacePixel(dst, 633, 150), kInk);
  EXPECT_EQ(surfacePixel(dst, 635, 299), kInk);
}

// The nearest source pixel of every target pixel, one division each: what
// the stretch must agree with, however it gets there.
void plainStretch(const Canvas& canvas, const Rect& to, const Surface& source, const Rect& from) {
  const Rect dest = offsetRect(to, canvas.origin.x, canvas.origin.y);
  // Needs a clip that lies inside the surface, as those of the cases below do.
  const Rect target = intersectRects(dest, canvas.clip);
  for (std::int32_t y = target.top; y < target.bottom; ++y) {
    const std::int64_t sy =
        from.top + std::int64_t{y - dest.top} * rectHeight(from) / rectHeight(to);
    for (std::int32_t x = target.left; x < target.right; ++x) {
      const std::int64_t sx =
          from.left + std::int64_t{x - dest.left} * rectWidth(from) / rectWidth(to);
      if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) continue;
      canvas.surface->pixels[static_cast<std::size_t>(y) * canvas.surface->width + x] =
          surfacePixel(source, static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy));
    }
  }
}

TEST(Stretch, AgreesWithTheNearestPixelOfEveryTargetPixel) {
  Surface src;
  ASSERT_TRUE(createSurface(src, 13, 9));
  // i ends at 116, so the red byte alone gives every source pixel its own colour.
  for (std::int32_t i = 0; i < 13 * 9; ++i)
    src.pixels[static_cast<std::size_t>(i)] = rgb(i, 3 * i, 7);
  struct Case {
    Rect to, from, clip;
  } cases[] = {
      {{0, 0, 26, 18}, {0, 0, 13, 9}, {0, 0, 40, 30}},       // scale 2
      {{3, 2, 42, 29}, {0, 0, 13, 9}, {0, 0, 40, 30}},       // scale 3, clipped at the right
      {{0, 0, 20, 14}, {2, 1, 11, 8}, {5, 3, 17, 11}},       // uneven, clipped on all sides
      {{-4, -3, 30, 25}, {-2, -1, 15, 10}, {0, 0, 40, 30}},  // source partly outside
      {{0, 0, 7, 5}, {0, 0, 13, 9}, {0, 0, 40, 30}},         // shrinking
  };
  for (const Case& c : cases) {
    // Both start as paper, so a pixel that just one of them writes shows up as a difference.
    Surface fast = paper(40, 30), plain = paper(40, 30);
    const Canvas fastCanvas = clipCanvas(canvasFor(fast), c.clip);
    const Canvas plainCanvas = clipCanvas(canvasFor(plain), c.clip);
    stretchPixels(fastCanvas, c.to, src, c.from);
    plainStretch(plainCanvas, c.to, src, c.from);
    EXPECT_EQ(fast.pixels, plain.pixels) << c.to.left << "," << c.to.right;
  }
}

TEST(Mask, PaintsInkBitsMostSignificantFirst) {
  // Two rows of 10 bits in 2 bytes each.
  const std::uint8_t bits[] = {0b10100000, 0b01000000, 0b00000001, 0b10000000};
  Mask mask{bits, 10, 2, 2};
  Surface s = paper(6, 3);
  drawMask(canvasFor(s), {0, 0}, mask, {0, 0}, {3, 2}, kInk);
  // Bits 7 and 8 of the second row are ink and land on columns 4 and 5.
  drawMask(canvasFor(s), {4, 1}, mask, {7, 1}, {5, 1}, kFill);  // bits 7..11, 10+ outside
  EXPECT_EQ(picture(s), (Rows{"#.#...", "....oo", "......"}));
}

}  // namespace
}  // namespace zem::platform
