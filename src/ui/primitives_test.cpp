/*
 * Checks palette lookup, colour blending and the exact pixels of each primitive. The drawing tests
 * paint on a 6 by 5 surface that the fixture fills with index 0, then compare picture's rows of
 * letters with the expected ones. Drawing and reading back both go through the current palette,
 * which is shared by the whole program, so the fixture resets it before each drawing test.
 */
#include "ui/primitives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw.h"

namespace zem::ui {
namespace {

using platform::rgb;
using Rows = std::vector<std::string>;

// The surface as rows of characters: each palette index of `legend` by its
// letter, '?' for anything else.
Rows picture(const platform::Surface& s, const std::vector<std::pair<std::int32_t, char>>& legend) {
  Rows rows;
  for (std::int32_t y = 0; y < s.height; ++y) {
    std::string row;
    for (std::int32_t x = 0; x < s.width; ++x) {
      char c = '?';
      for (auto [index, letter] : legend) {
        // Pixels are compared by colour, and the first match wins: two legend indices with the
        // same colour would both show as the earlier letter.
        if (platform::surfacePixel(s, x, y) == paletteColour(index)) {
          c = letter;
          break;
        }
      }
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

class Primitives : public ::testing::Test {
 protected:
  void SetUp() override {
    resetPalette();
    ASSERT_TRUE(platform::createSurface(surface, 6, 5));
    // Index 0 is paper; no primitive below draws with it.
    fillUnits(canvas(), 0, 0, 6, 5, 0);
  }
  platform::Canvas canvas() { return platform::canvasFor(surface); }
  platform::Surface surface;
};

// Indices just outside the table, 33 and -1, must give 0 and not read past its ends.
TEST(Palette, TheDefaultTableIsThereWithoutSetUpAndCanBeReplaced) {
  EXPECT_EQ(paletteColour(0), rgb(112, 112, 116));
  EXPECT_EQ(paletteColour(15), rgb(40, 80, 184));
  EXPECT_EQ(paletteColour(32), rgb(255, 255, 255));
  EXPECT_EQ(paletteColour(33), 0u);
  EXPECT_EQ(paletteColour(-1), 0u);
  Colour grey[kPaletteSize];
  for (std::int32_t i = 0; i < kPaletteSize; ++i) grey[i] = rgb(i, i, i);
  setPalette(grey);
  EXPECT_EQ(paletteColour(7), rgb(7, 7, 7));
  // The palette outlives the test, so the grey table must not be left for the tests that follow.
  resetPalette();
  EXPECT_EQ(paletteColour(7), rgb(0, 0, 0));
}

// Each channel moves from a towards b by (b - a) * weight / 256. From 0 to 255 at weight 128 that
// is 127.5, cut to 127; from 242 to 0 it is exactly -121, leaving 121. The last case forces the
// top byte of one input to 0xFF and expects plain rgb(1, 2, 3) back.
TEST(Palette, BlendTruncatesEachChannelTowardsZero) {
  struct Case {
    Colour a, b;
    std::int32_t weight;
    Colour expected;
  } cases[] = {
      {rgb(0, 0, 0), rgb(255, 255, 255), 128, rgb(127, 127, 127)},
      {rgb(10, 20, 30), rgb(200, 100, 50), 0, rgb(10, 20, 30)},
      {rgb(10, 20, 30), rgb(200, 100, 50), 256, rgb(200, 100, 50)},
      // going down: (0 - 255) * 1 / 256 is -0.99, which truncates to 0
      {rgb(255, 255, 255), rgb(0, 0, 0), 1, rgb(255, 255, 255)},
      {rgb(242, 242, 244), rgb(0, 0, 0), 128, rgb(121, 121, 122)},
      {0xFF000000u | rgb(1, 2, 3), rgb(1, 2, 3), 128, rgb(1, 2, 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(blendColour(c.a, c.b, c.weight), c.expected) << c.weight;
  }
}

TEST_F(Primitives, BevelCornersBelongToThePassThatRunsLast) {
  // light 27 'L', dark 29 'D'
  const std::vector<std::pair<std::int32_t, char>> legend = {{0, '.'}, {27, 'L'}, {29, 'D'}};
  bevel(canvas(), {0, 0, 5, 4}, 27, 29, false);
  EXPECT_EQ(picture(surface, legend), (Rows{"LLLLD.", "L...D.", "L...D.", "DDDDD.", "......"}));
  // Drawn over the first bevel without clearing: both cover the same ring of pixels, so just the
  // top-right and bottom-left corners change.
  bevel(canvas(), {0, 0, 5, 4}, 27, 29, true);
  EXPECT_EQ(picture(surface, legend), (Rows{"LLLLL.", "L...D.", "L...D.", "LDDDD.", "......"}));
}

TEST_F(Primitives, BevelOfOneRowOrColumnTakesTheLastPassColour) {
  const std::vector<std::pair<std::int32_t, char>> legend = {{0, '.'}, {27, 'L'}, {29, 'D'}};
  // With a height of 1 the top and bottom rows are the same row, so the dark pass covers the light
  // one completely. The second call does the same with a single column and the light pass last.
  bevel(canvas(), {0, 0, 4, 1}, 27, 29, false);
  bevel(canvas(), {5, 0, 6, 3}, 27, 29, true);
  EXPECT_EQ(picture(surface, legend), (Rows{"DDDD.L", ".....L", ".....L", "......", "......"}));
}

TEST_F(Primitives, BoxesDrawTheirInnerLines) {
  const std::vector<std::pair<std::int32_t, char>> legend = {
      {0, '.'}, {27, 'L'}, {29, 'D'}, {28, 'm'}, {3, 'f'}};
  struct Case {
    void (*box)(const Canvas&, const Rect&);
    Rows expected;
  } cases[] = {
      {raisedBox, {"LLLLLD", "L...mD", "L...mD", "LmmmmD", "DDDDDD"}},
      {sunkenBox, {"DDDDDD", "DmmmmL", "Dm...L", "Dm...L", "DLLLLL"}},
      {wellBox, {"mmmmmm", "mDDDDL", "mD..fL", "mDfffL", "mLLLLL"}},
  };
  for (const Case& c : cases) {
    // The boxes leave their middle untouched, so without fresh paper the inner lines of the
    // previous box would show through: raisedBox marks column 4 of row 2, which sunkenBox leaves
    // alone.
    fillUnits(canvas(), 0, 0, 6, 5, 0);
    c.box(canvas(), {0, 0, 6, 5});
    EXPECT_EQ(picture(surface, legend), c.expected);
  }
}

TEST_F(Primitives, FillsAreHalfOpenAndFramesLieInside) {
  const std::vector<std::pair<std::int32_t, char>> legend = {{0, '.'}, {15, 'F'}, {9, 'a'}};
  // Right and bottom are excluded, so this colours just columns 1 and 2 of row 1.
  fillUnits(canvas(), 1, 1, 3, 2, 9);
  frameIndex(canvas(), {3, 1, 6, 5}, 15);
  fillColour(canvas(), 0, 4, 1, 5, paletteColour(9));
  // A frame one pixel wide and high shrinks to a single pixel.
  frameColour(canvas(), {0, 0, 1, 1}, paletteColour(15));
  EXPECT_EQ(picture(surface, legend), (Rows{"F.....", ".aaFFF", "...F.F", "...F.F", "a..FFF"}));
}

}  // namespace
}  // namespace zem::ui
