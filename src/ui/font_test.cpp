/*
 * Checks the bitmap font from its source pictures, through the tables made by loading it, to the
 * pixels that drawn text leaves on a surface. The loaded font is shared state: measuring and
 * drawing take no font argument, so a font is loaded before these calls and unloaded after them.
 * Drawing tests put black text on white and turn the surface into rows of characters, so a failure
 * shows the shapes. A tiny hand-made font repeats the checks with tables whose values can be read
 * here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "ui/bitmap_font.h"
#include "ui/builtin_font.h"
#include "ui/font_art.h"
#include "ui/golden_image.h"
#include "ui/text.h"

namespace zem::ui {
namespace {

using platform::rgb;
using Rows = std::vector<std::string>;

constexpr platform::Colour kPaper = rgb(255, 255, 255);
constexpr platform::Colour kInk = rgb(0, 0, 0);

// A pixel that is neither pure paper nor pure ink becomes '?', which no written-out picture
// contains, so blended or tinted pixels fail the comparison.
Rows picture(const platform::Surface& s) {
  Rows rows;
  for (std::int32_t y = 0; y < s.height; ++y) {
    std::string row;
    for (std::int32_t x = 0; x < s.width; ++x) {
      const platform::Colour c = platform::surfacePixel(s, x, y);
      row += c == kPaper ? '.' : c == kInk ? '#' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a function
// that returns the surface.
platform::Surface paper(std::int32_t w, std::int32_t h) {
  platform::Surface s;
  EXPECT_TRUE(platform::createSurface(s, w, h));
  platform::fillRect(platform::canvasFor(s), {0, 0, w, h}, kPaper);
  return s;
}

std::int32_t advanceOf(unsigned char c) { return glyphPlace(c).advance; }

class BuiltIn : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(loadBitmapFont(builtInFont())); }
  void TearDown() override { unloadBitmapFont(); }
};

TEST_F(BuiltIn, HasTheCellAndGlyphRulesOfZemsFont) {
  const BitmapFont& f = builtInFont();
  EXPECT_EQ(fontHeight(), 12);
  EXPECT_EQ(f.topOffset, 2);
  EXPECT_EQ(f.firstChar, 32);
  EXPECT_EQ(f.charCount, 95);
  ASSERT_EQ(f.extraCount, 1);
  EXPECT_EQ(f.extraChars[0], kDegreeSign);
  // Rows are padded to an even number of bytes, and a row must have a bit for each column of the
  // strip.
  EXPECT_EQ(f.bytesPerRow % 2, 0);
  EXPECT_GE(f.bytesPerRow * 8, f.bitmapWidth);
  // The space has no ink and copies nothing, but its picture's one blank column plus the gap still
  // make an advance of 2.
  EXPECT_EQ(glyphPlace(' ').width, 0);
  EXPECT_EQ(glyphPlace(' ').advance, 2);
  for (std::int32_t c = 33; c <= 126; ++c) {
    const GlyphPlace g = glyphPlace(static_cast<unsigned char>(c));
    EXPECT_GE(g.width, 1) << char(c);
    EXPECT_LE(g.width, 9) << char(c);
    EXPECT_EQ(g.advance, g.width + 1) << char(c);
    EXPECT_LE(g.stripX + g.width, f.bitmapWidth) << char(c);
  }
  EXPECT_GE(glyphPlace(kDegreeSign).width, 1);
  EXPECT_EQ(glyphPlace('O').stripX, glyphPlace('0').stripX);
  EXPECT_EQ(glyphPlace('O').width, glyphPlace('0').width);
}

TEST_F(BuiltIn, EveryPictureHasTwelveRowsOfOneWidthInkAndPaperOnly) {
  for (std::size_t i = 0; i < kGlyphArtCount; ++i) {
    const char* art = kGlyphArt[i].art;
    ASSERT_EQ(art[0], '\n') << kGlyphArt[i].code;
    std::vector<std::string> rows;
    for (const char* p = art + 1; *p;) {
      // The last row needs its line break too: without it strchr finds nothing, and the fatal
      // check stops before the null pointer is used.
      const char* end = std::strchr(p, '\n');
      ASSERT_NE(end, nullptr) << kGlyphArt[i].code;
      rows.emplace_back(p, end);
      p = end + 1;
    }
    ASSERT_EQ(rows.size(), 12u) << kGlyphArt[i].code;
    for (const std::string& r : rows) {
      EXPECT_EQ(r.size(), rows[0].size()) << kGlyphArt[i].code;
      EXPECT_EQ(r.find_first_not_of(".#"), std::string::npos) << kGlyphArt[i].code;
    }
  }
}

TEST_F(BuiltIn, CapitalsStartTwoRowsBelowTheCellTop) {
  platform::Surface s = paper(6, 12);
  drawText(platform::canvasFor(s), 0, 0, "H", kInk, kAlignLeft);
  const Rows rows = picture(s);
  EXPECT_EQ(rows[1], "......");
  EXPECT_EQ(rows[2].substr(0, 5), "#...#");
  EXPECT_EQ(rows[8].substr(0, 5), "#...#");
  EXPECT_EQ(rows[9], "......");
}

TEST_F(BuiltIn, KerningPairsAreSortedAndOfTheFontsKinds) {
  const BitmapFont& f = builtInFont();
  EXPECT_GT(f.kerningCount, 100);
  // Each entry is three bytes: first character, second character, amount. Equal neighbours are
  // allowed here, since one character can start several pairs.
  for (std::int32_t i = 1; i < f.kerningCount; ++i) {
    EXPECT_LE(f.kerning[3 * (i - 1)], f.kerning[3 * i]);
  }
  for (std::int32_t i = 0; i < f.kerningCount; ++i) {
    const auto amount = static_cast<std::int8_t>(f.kerning[3 * i + 2]);
    EXPECT_TRUE(amount == -1 || amount == -2);
  }
  struct Case {
    const char* text;
    std::int32_t kerning;
  } cases[] = {
      {"Fa", -1}, {"AV", 0}, {"T,", -2}, {"T;", -2}, {"f.", -1}, {"aj", -1}, {"qj", 0}, {"ab", 0},
  };
  for (const Case& c : cases) {
    const auto a = static_cast<unsigned char>(c.text[0]);
    const auto b = static_cast<unsigned char>(c.text[1]);
    EXPECT_EQ(kerningAmount(a, b), c.kerning) << c.text;
    // Starts as true, so a pair without kerning passes only if measureText clears the flag.
    bool kerned = true;
    std::int32_t advances[2] = {};
    EXPECT_EQ(measureText(c.text, 2, advances, &kerned), advanceOf(a) + advanceOf(b) + c.kerning)
        << c.text;
    EXPECT_EQ(kerned, c.kerning != 0) << c.text;
    // Kerning comes off the first character's advance and the last one keeps its own: T advances
    // 6, so before a comma it counts 4.
    EXPECT_EQ(advances[0], advanceOf(a) + c.kerning) << c.text;
    EXPECT_EQ(advances[1], advanceOf(b)) << c.text;
  }
}

TEST_F(BuiltIn, UnknownCodesDrawAnUnderscoreAndControlCodesNothing) {
  EXPECT_EQ(textWidth("\t"), 0);
  EXPECT_EQ(textWidth("a\tb"), textWidth("ab"));
  EXPECT_EQ(textWidth("\xC8"), textWidth("_"));
  platform::Surface a = paper(8, 12), b = paper(8, 12), c = paper(8, 12);
  drawText(platform::canvasFor(a), 1, 0, "\xC8", kInk, kAlignLeft);
  drawText(platform::canvasFor(b), 1, 0, "_", kInk, kAlignLeft);
  drawText(platform::canvasFor(c), 1, 0, "\t", kInk, kAlignLeft);
  EXPECT_EQ(picture(a), picture(b));
  EXPECT_EQ(picture(c), picture(paper(8, 12)));
}

TEST_F(BuiltIn, AlignmentPutsTheLeftEdgeWhereItBelongs) {
  // The stem of "l" is its left edge.
  const std::int32_t odd = textWidth("l");  // 2 and the gap
  // An odd width shows how centring rounds: a width of 3 starts at 10 - 1 = 9, where rounding the
  // half up would give 8. Right alignment counts the gap too and starts at 10 - 3 = 7.
  ASSERT_EQ(odd % 2, 1);
  struct Case {
    std::int32_t alignment;
    std::int32_t x;
    std::int32_t left;
  } cases[] = {
      {kAlignLeft, 4, 4},
      {kAlignRight, 10, 10 - odd},
      {kAlignCentre, 10, 10 - (odd - 1) / 2},
  };
  for (const Case& c : cases) {
    platform::Surface s = paper(20, 12);
    drawText(platform::canvasFor(s), c.x, 0, "l", kInk, c.alignment);
    const Rows rows = picture(s);
    EXPECT_EQ(rows[2].find('#'), static_cast<std::size_t>(c.left)) << c.alignment;
  }
}

// The comma's cell begins on column 4, which is also the last column of T. The bar of T stays
// whole there, so a later glyph's paper must leave earlier ink alone.
TEST_F(BuiltIn, KernedGlyphsAreDrawnCloserAndInkKeepsTheColour) {
  platform::Surface s = paper(8, 12);
  drawText(platform::canvasFor(s), 0, 0, "T,", kInk, kAlignLeft);
  // T is five wide, advance 6, less 2 for the comma: the comma starts at 4.
  EXPECT_EQ(picture(s), (Rows{
                            "........",
                            "........",
                            "#####...",
                            "..#.....",
                            "..#.....",
                            "..#.....",
                            "..#.....",
                            "..#..#..",
                            "..#..#..",
                            "....#...",
                            "........",
                            "........",
                        }));
}

TEST_F(BuiltIn, VerticalTextReadsUpwardsWithTheGlyphTopsTowardsX) {
  const std::int32_t w = textWidth("L");  // 5: four columns and the gap
  // One row more than the text is long shows that nothing lands on row w itself. The stem of L,
  // column 0, becomes row 4, and its foot fills rows 1 to 3 at column 8.
  platform::Surface s = paper(12, w + 1);
  drawTextVertical(platform::canvasFor(s), 0, w, "L", kInk);
  // Glyph column i lands on row w - 1 - i, glyph row j on column j.
  EXPECT_EQ(picture(s), (Rows{
                            "............",
                            "........#...",
                            "........#...",
                            "........#...",
                            "..#######...",
                            "............",
                        }));
}

TEST_F(BuiltIn, TruncationKeepsWhatFitsAndEndsInAnEllipsis) {
  char out[64];
  truncateText("80ms", 100, out, sizeof out);
  EXPECT_STREQ(out, "80ms");
  const std::string fifty(50, 'm');
  truncateText(fifty.c_str(), 60, out, sizeof out);
  const std::string got = out;
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got.substr(got.size() - 3), "...");
  EXPECT_LE(got.size(), 31u + 3u);
  EXPECT_LE(textWidth(out), 60);
  // One more letter before the dots must be too wide, which proves that the cut keeps the longest
  // beginning that fits.
  EXPECT_GT(textWidth((got.substr(0, got.size() - 3) + "m...").c_str()), 60);
  // Wide text that fits only from the 31st character on is still cut to 31.
  const std::string wide(50, 'i');
  truncateText(wide.c_str(), 95, out, sizeof out);
  EXPECT_EQ(std::string(out), std::string(31, 'i') + "...");
  truncateText("interpolation", 2, out, sizeof out);
  EXPECT_STREQ(out, "...");
  // Here the buffer is the limit: five bytes hold four characters and the terminator, and the text
  // is cut without dots.
  truncateText("interpolation", 1000, out, 5);
  EXPECT_STREQ(out, "inte");
}

TEST_F(BuiltIn, TextLinesSitInTheirControlRows) {
  struct Case {
    std::int32_t height;
    std::int32_t cellOffset;
  } cases[] = {{18, 3}, {12, 0}, {20, 4}, {13, 1}};
  // The cell of 12 is centred and an odd rest goes above it: height 18 gives 6 / 2 = 3, and 13
  // gives 1, not 0. A top other than 0 checks that the offset is relative to the control.
  for (const Case& c : cases) {
    const std::int32_t top = 40;
    EXPECT_EQ(textTop(top + textRowOffset({0, top, 10, top + c.height})), top + c.cellOffset)
        << c.height;
  }
}

// Every character, and the texts the program shows, at one pixel per unit.
TEST_F(BuiltIn, SpecimenMatchesItsGoldenPicture) {
  // The first three lines run through the codes 32 to 126 and end with the degree sign. A change
  // to a line, a glyph or a kerning rule can alter the picture, and the golden one then has to
  // follow.
  const char* lines[] = {
      " !\"#$%&'()*+,-./0123456789:;<=>?",
      "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_",
      "`abcdefghijklmnopqrstuvwxyz{|}~\xB0",
      "duration  dur rnd  pitch  grain  reverse grains",
      "open  curve  interpolation  equal power  render",
      "100%  -3.50st  +12st  80ms  +24.00 st  80.00 ms",
      "cancelling...  Fa AV T, Tj fj Fj fig. 45\xB0",
  };
  platform::Surface s = paper(240, 4 + 14 * static_cast<std::int32_t>(std::size(lines)));
  std::int32_t y = 2;
  for (const char* line : lines) {
    drawText(platform::canvasFor(s), 2, y, line, kInk, kAlignLeft);
    y += 14;
  }
  EXPECT_EQ(testing::compareWithGolden(s, "font_specimen"), "");
}

// A three-glyph font: "a" and "b" in the range, an extra "~" with a bearing,
// and more kerning triples than the tables hold.
struct TinyFont {
  std::uint8_t bits[2 * 2] = {0xC0, 0x00, 0x20, 0x00};  // a: "##" / "..", b at x 2: ". " / "#"
  std::uint8_t extra[1] = {'~'};
  // Entries run a, b, then the extra character. That one starts at column 0 like a, so it shows
  // the same bits at another bearing and advance.
  std::int16_t glyphX[3] = {0, 2, 0};
  std::int8_t bearing[3] = {0, 0, 1};
  std::uint8_t widths[3] = {2, 1, 2};
  std::uint8_t advances[3] = {3, 2, 4};
  std::vector<std::uint8_t> kerning;
  // Points into the arrays above, so a copied TinyFont would still refer to the original's memory.
  BitmapFont font;
  TinyFont() {
    // Only the first triple pairs a with b and the other 599 pair a with c, so the test can see
    // that the first one survives the surplus.
    for (int i = 0; i < 600; ++i) {
      kerning.insert(kerning.end(), {'a', static_cast<std::uint8_t>(i == 0 ? 'b' : 'c'), 0xFF});
    }
    // The vector's address is taken after the last insertion, since growth may move its bytes.
    font = {.height = 2,
            .bitmapWidth = 3,
            .bytesPerRow = 2,
            .bits = bits,
            .firstChar = 'a',
            .charCount = 2,
            .extraChars = extra,
            .extraCount = 1,
            .glyphX = glyphX,
            .bearing = bearing,
            .glyphWidth = widths,
            .advance = advances,
            .kerning = kerning.data(),
            .kerningCount = 600};
  }
};

TEST(LoadedFont, BuildsTheTablesFromAnyDescription) {
  TinyFont tiny;
  ASSERT_TRUE(loadBitmapFont(tiny.font));
  EXPECT_EQ(fontHeight(), 2);
  EXPECT_EQ(kerningAmount('a', 'b'), -1);
  EXPECT_EQ(kerningAmount('b', 'a'), 0);
  EXPECT_EQ(measureText("ab", 2, nullptr, nullptr), 3 + 2 - 1);
  // Codes outside the range and not extra draw the underscore, which this
  // font lacks: nothing.
  EXPECT_EQ(textWidth("z"), 0);
  EXPECT_EQ(textWidth("~"), 4);
  platform::Surface s = paper(6, 2);
  drawText(platform::canvasFor(s), 0, 0, "~b", kInk, kAlignLeft);
  // "~" is glyph 0's bits at a bearing of 1; "b" follows 4 on.
  EXPECT_EQ(picture(s), (Rows{".##...", "....#."}));
  // Without a font, measuring gives 0, and a description left at its defaults is refused by the
  // loader.
  unloadBitmapFont();
  EXPECT_EQ(textWidth("ab"), 0);
  BitmapFont empty;
  EXPECT_FALSE(loadBitmapFont(empty));
}

}  // namespace
}  // namespace zem::ui
