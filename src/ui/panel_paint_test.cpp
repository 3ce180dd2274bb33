// What panels paint, read back from the headless framebuffer: a golden
// sheet per kind of control with every state at scale 1 (the same sheet at
// scale 2 must be exactly that picture with every unit 2 x 2 pixels), and
// the rules of the painters asserted pixel by pixel.

#include <gtest/gtest.h>

#include <string>

#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "ui/control_builders.h"
#include "ui/control_state.h"
#include "ui/drop_down.h"
#include "ui/golden_image.h"
#include "ui/palette.h"
#include "ui/panel_paint.h"
#include "ui/panel_test_fixture.h"
#include "ui/primitives.h"
#include "ui/state_sheets.h"
#include "ui/text.h"

namespace zem::ui::testing {
namespace {

namespace hl = platform::headless;

class PanelPaint : public PanelTest {
 protected:
  // Host pixels of a unit rectangle at the current scale.
  platform::Surface crop(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    const platform::Surface& shownPixels = shown();
    const std::int32_t s = uiScale();
    platform::Surface out;
    EXPECT_TRUE(platform::createSurface(out, w * s, h * s));
    platform::copyPixels(platform::canvasFor(out), {0, 0}, shownPixels, {x * s, y * s},
                         {w * s, h * s});
    return out;
  }
  // A unit's colour in the host at the current scale.
  platform::Colour unit(const Panel& p, std::int32_t x, std::int32_t y) {
    const platform::Surface& shownPixels = shown();
    const platform::Point client = platform::screenToClient(hostWindow, at(p, x, y));
    return platform::surfacePixel(shownPixels, client.x, client.y);
  }
  bool isPalette(const Panel& p, std::int32_t x, std::int32_t y, std::int32_t index) {
    return unit(p, x, y) == paletteColour(index);
  }
};

std::string enlargedDifference(const platform::Surface& small, const platform::Surface& big) {
  if (big.width != 2 * small.width || big.height != 2 * small.height) return "size";
  for (std::int32_t y = 0; y < big.height; ++y) {
    for (std::int32_t x = 0; x < big.width; ++x) {
      if (platform::surfacePixel(big, x, y) != platform::surfacePixel(small, x / 2, y / 2)) {
        return "pixel " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  return {};
}

TEST_F(PanelPaint, EachKindInEachStateMatchesItsGoldenSheetAtBothScales) {
  for (const StateSheet& sheet : stateSheets()) {
    const auto count = static_cast<std::int32_t>(sheet.cells.size());
    for (std::int32_t k = 0; k < 16; ++k) staticPanel(k) = Panel{};
    storeUiScale(1);
    createStateSheet(sheet, &staticPanel(0), 16, hostWindow, 0, 0, recordNotification);
    const platform::Surface one = crop(0, 0, kStateCellWidth, kStateCellHeight * count);
    EXPECT_EQ(compareWithGolden(one, sheet.name), "") << sheet.name;
    // The same sheet made at scale 2.
    storeUiScale(2);
    createStateSheet(sheet, &staticPanel(0), 16, hostWindow, 0, 0, recordNotification);
    const platform::Surface two = crop(0, 0, kStateCellWidth, kStateCellHeight * count);
    EXPECT_EQ(enlargedDifference(one, two), "") << sheet.name;
    for (std::int32_t k = 0; k < count; ++k) platform::destroyWindow(staticPanel(k).window);
  }
}

TEST_F(PanelPaint, TheSliderThumbSitsWhereTheValueIs) {
  struct Case {
    std::int32_t minValue, maxValue, value;
    std::int32_t thumbX;
  } cases[] = {
      {25, 1000, 100, 8 + 12},  // round(75 * 157 / 975)
      {25, 1000, 25, 8},       {25, 1000, 1000, 165}, {25, 1000, 5000, 165},  // clamped for drawing
      {50, 50, 50, 8},  // no range: the left end
  };
  for (const Case& c : cases) {
    Panel& p = makePanel();
    const std::int32_t i =
        addSlider(&p, 101, 8, 10, 170, "duration", c.minValue, c.maxValue, c.value, false);
    p.controls[i].value = c.value;
    // The thumb's outline runs along row top + 12 from its x.
    EXPECT_TRUE(isPalette(p, c.thumbX, 22, 29)) << c.value;
    EXPECT_TRUE(isPalette(p, c.thumbX + 4, 22, 29)) << c.value;
    EXPECT_FALSE(isPalette(p, c.thumbX - 1, 22, 29)) << c.value;
    EXPECT_FALSE(isPalette(p, c.thumbX + 5, 22, 29)) << c.value;
    platform::destroyWindow(p.window);
  }
}

TEST_F(PanelPaint, ACentredSliderFillsFromTheMiddleTowardsTheThumb) {
  // groove 8..171: e = 166, origin (166 + 8) / 2 + 2 = 89; value 0 of -24..24
  // puts the thumb at 8 + round(24 * 158 / 48) = 87, so x + 2 is the origin.
  // The thumb and its shadow (x to x + 5) cover the band where they lie.
  struct Case {
    std::int32_t value;
    std::int32_t thumbX;
    std::int32_t bandFrom, bandTo;  // empty when equal
  } cases[] = {{0, 87, 89, 89}, {1, 90, 89, 92}, {-4, 74, 76, 89}, {24, 166, 89, 168}};
  for (const Case& c : cases) {
    Panel& p = makePanel();
    const std::int32_t i = addSlider(&p, 101, 8, 10, 171, "pitch", -24, 24, 0, true);
    p.controls[i].value = c.value;
    const std::int32_t grooveY = 10 + 15;
    for (std::int32_t x = 8; x < 171; ++x) {
      const bool visibleBand =
          x >= c.bandFrom && x < c.bandTo && !(x >= c.thumbX && x < c.thumbX + 6);
      EXPECT_EQ(isPalette(p, x, grooveY, 23), visibleBand) << c.value << " at " << x;
    }
    EXPECT_TRUE(isPalette(p, c.thumbX, grooveY, 29)) << c.value;
    platform::destroyWindow(p.window);
  }
}

TEST_F(PanelPaint, LatchedButtonsAreDrawnDownWithTheirGlyphShifted) {
  Panel& p = makePanel();
  addGlyphButton(&p, 101, 10, 10, kFlagStopGlyph);
  addGlyphButton(&p, 102, 40, 10, kFlagStopGlyph | kFlagChecked);
  // Raised: light top-left corner; pressed: dark.
  EXPECT_TRUE(isPalette(p, 10, 10, 27));
  EXPECT_TRUE(isPalette(p, 40, 10, 29));
  EXPECT_TRUE(isPalette(p, 45, 12, 10));  // the down face
  // The 8 x 8 square at centre(10, 32, 8) = 17, centre(10, 28, 8) = 15, and one further when down.
  EXPECT_TRUE(isPalette(p, 17, 15, 6));
  EXPECT_FALSE(isPalette(p, 16, 15, 6));
  EXPECT_TRUE(isPalette(p, 48, 16, 6));
  EXPECT_FALSE(isPalette(p, 47, 16, 6));
  EXPECT_TRUE(isPalette(p, 55, 23, 6));
  EXPECT_FALSE(isPalette(p, 56, 24, 6));
}

TEST_F(PanelPaint, ADisabledCheckBoxKeepsItsMarkInGreyAndNeverLooksHot) {
  Panel& p = makePanel();
  const std::int32_t i = addCheckBox(&p, 101, 10, 10, "reverse grains", true);
  p.controls[i].flags |= kFlagDisabled;
  p.hoverIndex = i;
  // box at (10, 10 + (18 - 10) / 2) = (10, 14), 11 x 11; mark from (13, 17) to (18, 22)
  EXPECT_TRUE(isPalette(p, 13, 17, 8));
  EXPECT_TRUE(isPalette(p, 17, 21, 8));
  EXPECT_TRUE(isPalette(p, 12, 16, 18));  // the well's inside: not the hot 30
  EXPECT_TRUE(isPalette(p, 10, 14, 28));  // the well's outer ring
  EXPECT_TRUE(isPalette(p, 11, 15, 29));
  p.controls[i].flags &= ~kFlagDisabled;
  invalidatePanel(&p);
  EXPECT_TRUE(isPalette(p, 12, 16, 30));
  EXPECT_TRUE(isPalette(p, 13, 17, 20));
}

TEST_F(PanelPaint, ASelectedUnderlinedHeaderHasOnlyItsBottomLine) {
  Panel& p = makePanel();
  addPanelTab(&p, 120, "curve", platform::rgb(200, 60, 40));
  EXPECT_TRUE(isPalette(p, 1, 1, 12));    // no outline at the top left
  EXPECT_TRUE(isPalette(p, 118, 5, 12));  // nor at the right
  EXPECT_TRUE(isPalette(p, 1, 18, 13));
  EXPECT_TRUE(isPalette(p, 118, 18, 13));
  EXPECT_EQ(unit(p, 5, 5), platform::rgb(200, 60, 40));  // the swatch, filled
  Panel& q = makePanel(1, 0, 40);
  addTab(&q, 101, 4, 1, 60, "pitch", true, 0);
  EXPECT_TRUE(isPalette(q, 4, 1, 13));  // a plain selected tab is framed
  EXPECT_TRUE(isPalette(q, 59, 10, 13));
}

TEST_F(PanelPaint, AFieldCutsATextThatDoesNotFit) {
  Panel& p = makePanel();
  addField(&p, 101, 10, 10, 70, "interpolation curve", true);
  // Text area 14..50: no ink of the text colour beyond it, and the text ends
  // in the three dots of the ellipsis on the capitals' baseline.
  std::int32_t rightmost = -1;
  for (std::int32_t x = 10; x < 54; ++x) {
    for (std::int32_t y = 12; y < 26; ++y) {
      if (isPalette(p, x, y, 20)) rightmost = std::max(rightmost, x);
    }
  }
  ASSERT_GT(rightmost, 14);
  EXPECT_LT(rightmost, 50);
  const std::int32_t baseline = textTop(10 + 5) + 8;
  EXPECT_TRUE(isPalette(p, rightmost, baseline, 20));
  EXPECT_TRUE(isPalette(p, rightmost - 2, baseline, 20));
  EXPECT_TRUE(isPalette(p, rightmost - 4, baseline, 20));
  EXPECT_FALSE(isPalette(p, rightmost, baseline - 1, 20));
}

TEST_F(PanelPaint, OnlyTheDirtyPartIsRepaintedAndTheBufferIsKept) {
  Panel& p = makePanel();
  const std::int32_t a = addButton(&p, 101, 10, 10, "a", 30);
  const std::int32_t b = addButton(&p, 102, 60, 10, "b", 30);
  shown();
  const platform::Colour* buffer = p.backBuffer.pixels.data();
  EXPECT_EQ(p.backBufferWidth, 182);
  EXPECT_EQ(p.backBufferHeight, 200);
  // Changed behind the toolkit's back: only b is invalidated.
  p.controls[a].flags |= kFlagChecked;
  p.controls[b].flags |= kFlagChecked;
  invalidateControl(&p, b);
  EXPECT_TRUE(isPalette(p, 10, 10, 27));
  EXPECT_TRUE(isPalette(p, 60, 10, 29));
  EXPECT_EQ(p.backBuffer.pixels.data(), buffer);
  setUiScale(2);
  shown();
  EXPECT_EQ(p.backBuffer.pixels.data(), buffer);  // units: no new buffer at scale 2
  EXPECT_TRUE(isPalette(p, 10, 10, 29));          // a full repaint
}

std::vector<Rect>& underCalls() {
  static std::vector<Rect> calls;
  return calls;
}

TEST_F(PanelPaint, TheBackgroundTheLayerUnderAndTheRaisedFrameAreDrawnInOrder) {
  Panel& p = staticPanel(0);
  p = Panel{};
  p.raisedFrame = true;
  p.paintUnder = [](Panel*, const platform::Canvas& canvas, const Rect& dirty) {
    underCalls().push_back(dirty);
    fillUnits(canvas, 0, 0, 30, 30, 9);
  };
  createPanel(&p, hostWindow, 1, 0, 0, 100, 60, recordNotification);
  p.backgroundIndex = 2;
  addLabel(&p, 100, 40, 5, "label", false);
  underCalls().clear();
  shown();
  ASSERT_EQ(underCalls().size(), 1u);
  EXPECT_EQ(underCalls()[0], (Rect{0, 0, 100, 60}));
  EXPECT_TRUE(isPalette(p, 0, 0, 27));   // frame over the layer
  EXPECT_TRUE(isPalette(p, 99, 0, 27));  // bottom and right first, then top and left
  EXPECT_TRUE(isPalette(p, 99, 1, 28));
  EXPECT_TRUE(isPalette(p, 0, 59, 27));
  EXPECT_TRUE(isPalette(p, 99, 59, 28));
  EXPECT_TRUE(isPalette(p, 5, 5, 9));    // the layer
  EXPECT_TRUE(isPalette(p, 50, 40, 2));  // the background
}

}  // namespace
}  // namespace zem::ui::testing
