// What the graph paints, read back pixel by pixel from the presented frame at
// pixel scales 1, 2 and 3 (every logical pixel must be one solid block). The
// graph is 212 x 100 logical pixels: w = 211, h = 99.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "graph/graph_test_util.h"
#include "platform/draw.h"

namespace zem::graphtest {
namespace {

using platform::rgb;

constexpr Colour kBlack = 0;
constexpr Colour kGrid = rgb(51, 69, 61);
constexpr Colour kOverview = rgb(64, 91, 75);
constexpr Colour kLight[kCurveCount] = {rgb(151, 208, 179), rgb(231, 200, 132),
                                        rgb(144, 184, 240)};
constexpr Colour kDark[kCurveCount] = {rgb(70, 100, 83), rgb(112, 98, 65), rgb(65, 88, 112)};

constexpr std::int32_t kGridColumns[] = {0, 26, 52, 79, 105, 131, 158, 184, 211};
constexpr std::int32_t kGridRows[] = {0, 24, 49, 74, 99};

bool contains(const std::int32_t* begin, const std::int32_t* end, std::int32_t v) {
  return std::find(begin, end, v) != end;
}
bool gridColumn(std::int32_t x) {
  return contains(std::begin(kGridColumns), std::end(kGridColumns), x);
}

class GraphPaint : public ::testing::TestWithParam<std::int32_t> {
 protected:
  void SetUp() override { g.open(GetParam()); }
  void TearDown() override { g.close(); }
  void flat(std::int32_t which, double y) {
    g.setPoints(which, {{0.0, y, kShapeLinear}, {1.0, y, kShapeLinear}});
  }
  void allFlat(double y) {
    for (std::int32_t c = 0; c < kCurveCount; ++c) flat(c, y);
  }
  GraphWindow g;
};

TEST_P(GraphPaint, GridLinesLieAtTheirDivisions) {
  allFlat(1.0);  // the curves out of the way, on row 0
  for (const std::int32_t y : {10, 30, 60, 90}) {
    for (std::int32_t x = 0; x < 212; ++x) {
      ASSERT_EQ(g.pixel(x, y), gridColumn(x) ? kGrid : kBlack) << x << "," << y;
    }
  }
  for (std::int32_t y = 1; y < 100; ++y) {
    const Colour want = y == 49 ? kOverview  // the empty overview covers the centre line
                        : contains(std::begin(kGridRows), std::end(kGridRows), y) ? kGrid
                                                                                  : kBlack;
    ASSERT_EQ(g.pixel(40, y), want) << y;
  }
  // Each line leaves out its last point: the bottom-right corner stays black.
  EXPECT_EQ(g.pixel(210, 99), kGrid);
  EXPECT_EQ(g.pixel(211, 98), kGrid);
  EXPECT_EQ(g.pixel(211, 99), kBlack);
}

TEST_P(GraphPaint, BoxesAreCentredOnTheirPointsAndTheSelectedOneIsFilled) {
  struct Case {
    double y;
    std::int32_t row;  // py
    bool selected;
  };
  const Case cases[] = {
      {1.0, 0, false}, {-1.0, 99, true}, {0.0, 50, false}, {0.0, 50, true},  // 50: below 49
  };
  for (const Case& k : cases) {
    g.setPoints(kPitchCurve, {{0.0, k.y, kShapeLinear}, {0.5, k.y, kShapeLinear},
                              {1.0, k.y, kShapeLinear}});
    g.current().selected = k.selected ? 1 : -1;
    platform::invalidateRect(g.graph, nullptr, false);
    for (std::int32_t dy = -4; dy <= 4; ++dy) {
      for (std::int32_t dx = -4; dx <= 4; ++dx) {
        const std::int32_t x = 106 + dx;
        const std::int32_t y = k.row + dy;
        if (y < 0 || y > 99 || (std::abs(dx) == 4 && std::abs(dy) != 4)) continue;
        Colour want = kBlack;
        if (std::abs(dx) == 4 || std::abs(dy) == 4) {
          if (dx != 0) continue;  // only straight above and below: nothing of the box
        } else if (std::abs(dx) >= 2 || std::abs(dy) >= 2) {
          want = kLight[kPitchCurve];  // the 2-pixel frame
        } else if (k.selected) {
          want = kLight[kPitchCurve];
        }
        EXPECT_EQ(g.pixel(x, y), want) << "y " << k.y << " at " << dx << "," << dy;
      }
    }
  }
}

TEST_P(GraphPaint, AFlatCurveAtZeroLiesOnTheCentreLine) {
  // Other heights too: trunc(h / 2) is (2 h) / 4 for every h.
  const std::int32_t s = g.scale();
  for (const std::int32_t height : {100, 101, 64}) {
    platform::moveWindow(g.graph, 12 * s, 76 * s, 212 * s, height * s, true);
    const std::int32_t centre = (2 * (height - 1)) / 4;
    for (std::int32_t x = 4; x < 208; ++x) {
      ASSERT_EQ(g.pixel(x, centre), kLight[kPitchCurve]) << height << " " << x;
      ASSERT_EQ(g.pixel(x, centre - 1), kLight[kPitchCurve]) << "the 2-pixel pen reaches up";
      ASSERT_NE(g.pixel(x, centre + 1), kLight[kPitchCurve]) << height << " " << x;
    }
  }
}

TEST_P(GraphPaint, AnEmptyOverviewIsOnePixelOnTheCentreRow) {
  allFlat(1.0);
  for (std::int32_t x = 0; x < 212; ++x) {
    ASSERT_EQ(g.pixel(x, 49), kOverview) << x;
    ASSERT_EQ(g.pixel(x, 48), gridColumn(x) ? kGrid : kBlack) << x;
    ASSERT_EQ(g.pixel(x, 50), gridColumn(x) ? kGrid : kBlack) << x;
  }
}

TEST_P(GraphPaint, TheOverviewSpansEachColumnsMaximumToMinimum) {
  // Maxima rise past 1 (clamped) from the left; minima are -0.5, whose row
  // trunc(1.5 h / 2) = 74 is drawn too.
  float maxima[kOverviewColumns];
  float minima[kOverviewColumns];
  for (std::int32_t k = 0; k < kOverviewColumns; ++k) {
    maxima[k] = static_cast<float>(k) * 1.5f / 211.0f;
    minima[k] = -0.5f;
  }
  allFlat(-1.0);
  setOverview(maxima, minima);
  struct Case {
    std::int32_t column;
    std::int32_t top;
  };
  for (const Case& k : {Case{0, 49}, Case{30, 38}, Case{106, 12}, Case{200, 0}}) {
    for (std::int32_t y = 0; y < 95; ++y) {  // the end boxes start at row 96
      const bool inside = y >= k.top && y <= 74;
      const Colour other = (gridColumn(k.column) || y == 24 || y == 49 || y == 74 || y == 0)
                               ? kGrid
                               : kBlack;
      ASSERT_EQ(g.pixel(k.column, y), inside ? kOverview : other) << k.column << "," << y;
    }
  }
}

TEST_P(GraphPaint, TheCurrentCurveIsDrawnBrightOverTheOthers) {
  for (std::int32_t c = 0; c < kCurveCount; ++c) {
    allFlat(-0.5);  // row 74
    flat(c, 0.5);   // row 24
    selectCurve(c);
    EXPECT_EQ(g.pixel(30, 24), kLight[c]) << c;
    EXPECT_EQ(g.pixel(30, 23), kLight[c]) << c;
    EXPECT_EQ(g.pixel(30, 74), kDark[(c + 2) % kCurveCount]) << "drawn last of the dim: " << c;
    EXPECT_EQ(g.pixel(30, 73), kBlack) << "the dim pen is one pixel: " << c;
    allFlat(0.5);
    EXPECT_EQ(g.pixel(30, 24), kLight[c]) << c;
  }
}

TEST_P(GraphPaint, ShapesBendTheCurveBetweenItsPoints) {
  // From y 1 at x 0 to y -1 at x 1: at column 105 (u = 105/211, just under
  // a half) linear and smooth are on the middle row, log (y -0.477) far
  // below it and exp (y 0.523) far above.
  struct Case {
    std::int32_t shape;
    std::int32_t row;
  };
  for (const Case& k : {Case{kShapeLinear, 49}, Case{kShapeLog, 73}, Case{kShapeExp, 23},
                      Case{kShapeSmooth, 49}}) {
    g.setPoints(kPitchCurve, {{0.0, 1.0, k.shape}, {1.0, -1.0, kShapeLinear}});
    EXPECT_EQ(g.pixel(105, k.row), kLight[kPitchCurve]) << k.shape;
  }
}

// The graph's part of the presented frame at 1 x 1 per physical pixel.
platform::Surface graphPixels(const GraphWindow& g) {
  platform::headless::pump();
  const platform::Rect r = platform::clientRect(g.graph);
  const Point origin = platform::clientToScreen(g.graph, {0, 0});
  platform::Surface out;
  platform::createSurface(out, rectWidth(r), rectHeight(r));
  platform::copyPixels(platform::canvasFor(out), {0, 0}, *platform::windowFramebuffer(g.parent),
                       origin, {rectWidth(r), rectHeight(r)});
  return out;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the picture beside the build and compares it byte for byte with the
// committed golden; ZEM_UPDATE_GOLDEN=1 makes the picture the new golden.
void expectGolden(const platform::Surface& picture, const char* name) {
  const char* source = std::getenv("ZEM_SOURCE_DIR");
  const char* binary = std::getenv("ZEM_BINARY_DIR");
  ASSERT_NE(source, nullptr);
  ASSERT_NE(binary, nullptr);
  const std::filesystem::path golden = std::filesystem::path(source) / "src/graph/golden" / name;
  const std::filesystem::path actual = std::filesystem::path(binary) / "graph_pictures" / name;
  std::filesystem::create_directories(actual.parent_path());
  ASSERT_TRUE(platform::headless::savePng(picture, actual.c_str()));
  if (const char* update = std::getenv("ZEM_UPDATE_GOLDEN"); update && *update == '1') {
    std::filesystem::create_directories(golden.parent_path());
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_TRUE(readFile(actual) == readFile(golden))
      << actual << " differs from " << golden << "; look at both";
}

// A drawn-on graph over the overview of a decaying tone.
void drawnOn(GraphWindow& g) {
  float maxima[kOverviewColumns];
  float minima[kOverviewColumns];
  for (std::int32_t k = 0; k < kOverviewColumns; ++k) {
    const float envelope = 0.9f * std::pow(0.988f, static_cast<float>(k));
    const float wobble = 0.8f + 0.2f * std::sin(static_cast<float>(k) * 0.4f);
    maxima[k] = envelope * wobble;
    minima[k] = -envelope * (1.8f - wobble);
  }
  setOverview(maxima, minima);
  g.setPoints(kPitchCurve, {{0.0, 0.0, kShapeLinear},
                            {0.25, 0.6, kShapeLog},
                            {0.6, -0.4, kShapeSmooth},
                            {1.0, 0.2, kShapeLinear}});
  g.setPoints(kDurationCurve,
              {{0.0, -0.5, kShapeExp}, {0.5, 0.5, kShapeLinear}, {1.0, -0.2, kShapeLinear}});
  g.setPoints(kGrainCurve, {{0.0, 0.3, kShapeSmooth}, {1.0, -0.7, kShapeLinear}});
}

TEST(GraphGolden, PitchCurrentAtScaleOne) {
  GraphWindow g;
  g.open(1);
  drawnOn(g);
  g.curve(kPitchCurve).selected = 2;
  platform::invalidateRect(g.graph, nullptr, false);
  expectGolden(graphPixels(g), "pitch_scale1.png");
  g.close();
}

// Scale 1 keeps the goldens small; the scale tests above show that every
// logical pixel becomes one block.
TEST(GraphGolden, GrainCurrentWithItsFirstPointSelected) {
  GraphWindow g;
  g.open(1);
  drawnOn(g);
  selectCurve(kGrainCurve);
  g.curve(kGrainCurve).selected = 0;
  platform::invalidateRect(g.graph, nullptr, false);
  expectGolden(graphPixels(g), "grain_scale1.png");
  g.close();
}

INSTANTIATE_TEST_SUITE_P(Scales, GraphPaint, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace zem::graphtest
