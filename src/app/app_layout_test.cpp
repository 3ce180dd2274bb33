// The main window's layout in both forms and at both scales, by window
// geometry and by pixels, with golden pictures of the whole window.
#include "app/app_test_fixture.h"
#include "audio/param_store.h"
#include "graph/graph.h"
#include "graph/graph_view.h"
#include "ui/golden_image.h"
#include "ui/palette.h"
#include "ui/units.h"

namespace zem::test {
namespace {

using LayoutTest = AppTest;

// The row is widened before the multiplication, so the index is computed in std::size_t. Nothing
// checks the bounds: x and y must lie inside the surface.
pf::Colour pixel(const pf::Surface& s, std::int32_t x, std::int32_t y) {
  return s.pixels[static_cast<std::size_t>(y) * s.width + x];
}

// A panel's rectangle in units inside the main window's client area.
pf::Rect panelUnits(std::int32_t id, std::int32_t scale) {
  const pf::Window panel = layoutPanel(id)->window;
  // An absent or hidden panel yields the empty rectangle, which is what the {} entries of the
  // layout table compare equal to.
  if (panel == nullptr || !pf::isWindowVisible(panel)) return {};
  // Both corners are taken in screen coordinates, so their difference is the panel's place inside
  // its parent. At scale 2 a panel from pixel 8 to pixel 356 becomes 4 to 178. The division
  // truncates, so an offset of one odd pixel would not show here.
  const pf::Point at = pf::clientToScreen(panel, {0, 0});
  const pf::Point origin = pf::clientToScreen(pf::parentWindow(panel), {0, 0});
  const pf::Rect r = pf::clientRect(panel);
  return {(at.x - origin.x) / scale, (at.y - origin.y) / scale, (at.x - origin.x + r.right) / scale,
          (at.y - origin.y + r.bottom) / scale};
}

TEST_F(LayoutTest, PanelsAndTheGraphSitWhereTheLayoutPutsThemAtBothScales) {
  struct Case {
    bool graphOn;
    pf::Rect client;
    pf::Rect panels[kPanelCount];  // 201 to 205; empty when absent
  };
  const Case cases[] = {
      {false,
       {0, 0, 182, 350},
       {{4, 4, 178, 28}, {}, {4, 32, 178, 166}, {4, 170, 178, 260}, {4, 264, 178, 346}}},
      {true,
       {0, 0, 236, 438},
       {{4, 4, 232, 28},
        {4, 32, 232, 202},
        {4, 206, 232, 274},
        {4, 278, 232, 368},
        {4, 372, 232, 434}}},
  };
  for (const Case& c : cases) {
    if (appState().curvesOn != c.graphOn) clickControl(kParamGraph);
    for (std::int32_t scale : {1, 2}) {
      // The first case leaves the scale at 2, so the second one starts by toggling back to 1.
      // Pressing only on a mismatch makes the loop independent of the scale it begins with.
      if (ui::uiScale() != scale) press('D', pf::kKeyControl);
      ASSERT_EQ(ui::uiScale(), scale);
      SCOPED_TRACE(testing::Message() << "graph " << c.graphOn << " scale " << scale);
      EXPECT_EQ(client(), (pf::Rect{0, 0, c.client.right * scale, c.client.bottom * scale}));
      for (std::int32_t k = 0; k < kPanelCount; ++k) {
        // Relies on the panel ids being consecutive: k = 1 is panel 202, the one whose entry is
        // empty while the graph is off.
        EXPECT_EQ(panelUnits(kTransportPanelId + k, scale), c.panels[k]) << "panel " << 201 + k;
      }
      const pf::Window graph = appState().graphWindow;
      EXPECT_EQ(pf::isWindowVisible(graph), c.graphOn);
      if (c.graphOn) {
        const pf::Point at = pf::clientToScreen(graph, {0, 0});
        const pf::Point origin = pf::clientToScreen(app_.mainWindow, {0, 0});
        // The graph lies within panel 202's rectangle: from x 12 it reaches 12 + 212 = 224, short
        // of 232, and from y 76 it reaches 176, short of 202.
        EXPECT_EQ(at.x - origin.x, 12 * scale);
        EXPECT_EQ(at.y - origin.y, 76 * scale);
        EXPECT_EQ(pf::clientRect(graph), (pf::Rect{0, 0, 212 * scale, 100 * scale}));
      }
    }
  }
}

TEST_F(LayoutTest, ControlsOfEachPanelAreBuiltFromTheValueStore) {
  // The transport's buttons: open fits its text, render sits at the right.
  EXPECT_EQ(control(kCmdPlay)->rect, (pf::Rect{3, 3, 25, 21}));
  // The transport panel is 178 - 4 = 174 units wide, so a right edge of 171 leaves the same 3
  // units that the play button has on the left.
  EXPECT_EQ(control(kCmdRender)->rect, (pf::Rect{149, 3, 171, 21}));
  EXPECT_EQ(control(kCmdOpen)->rect.left, 29);
  // Sliders every 22 units from y 22, each showing its value's text.
  const std::int32_t stretch[] = {kParamDuration, kParamPitch, kParamGrain, kParamSpacing,
                                  kParamXfade};
  for (std::int32_t row = 0; row < 5; ++row) {
    const ui::Control* c = control(stretch[row]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, ui::kKindSlider);
    // Equal margins again: 8 units on the left, and 174 - 166 = 8 on the right.
    EXPECT_EQ(c->inner.left, 8);
    EXPECT_EQ(c->inner.right, 166);
    EXPECT_EQ(c->value, paramValue(stretch[row]));
    EXPECT_NE(c->text[0], '\0');
  }
  EXPECT_TRUE(control(kParamPitch)->flags & ui::kFlagCentred);
  EXPECT_STREQ(control(kParamDuration)->text, "100%");
  EXPECT_TRUE(control(kParamInterpolation)->flags & ui::kFlagChecked);
  EXPECT_FALSE(control(kParamEqualPower)->flags & ui::kFlagChecked);
  // With the graph on, the shape field spans 44 to 120 at y 148.
  clickControl(kParamGraph);
  EXPECT_EQ(control(kParamCurveShape)->rect.left, 44);
  EXPECT_EQ(control(kParamCurveShape)->rect.right, 120);
  EXPECT_EQ(control(kParamCurveShape)->rect.top, 148);
  // With the graph on the panels are 232 - 4 = 228 units wide, so the button ends 8 units before
  // the right edge.
  EXPECT_EQ(control(kCmdReset)->rect, (pf::Rect{170, 148, 220, 166}));
}

// Loads a computed sound and parks the pointer, so that the pixels read by the tests depend on the
// drawing alone and not on a file or a hover state.
class PictureTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // A known waveform: a decaying tone of one second.
    const std::size_t frames = 22050;
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / 22050.0;
      // The factor 30000 keeps every sample within 16 bits without clipping. The envelope falls to
      // about 30000 * e^-3 = 1494 by the end, which gives the waveform a visible slope.
      samples[i] = static_cast<std::int16_t>(
          std::lround(30000.0 * std::exp(-3.0 * t) * std::sin(2 * M_PI * 55.0 * t)));
    }
    openByDialog(dir_.write("decay.wav", pcm16Wave(1, 22050, samples)));
    ASSERT_TRUE(wavOpen());
    // The pointer away from every control, so nothing is hot.
    hl::mouseMove({0, 0});
    run(200);
  }
  // Refers to the window's own framebuffer; a test that needs an earlier picture after a repaint
  // has to copy it.
  const pf::Surface& frame() { return *pf::windowFramebuffer(app_.mainWindow); }
};

TEST_F(PictureTest, TheWindowMatchesItsGoldenPicturesWithTheGraphOffAndOn) {
  EXPECT_EQ(ui::testing::compareWithGolden(frame(), "main_graph_off", "src/app/golden"), "");
  clickControl(kParamGraph);
  // Two points on the pitch curve and one on the grain curve, none selected.
  clickWindow(appState().graphWindow, {70, 20});
  clickWindow(appState().graphWindow, {140, 80});
  press('E');
  clickWindow(appState().graphWindow, {100, 30});
  // Written straight into the curves, past the graph's input handling. The key press, the pointer
  // move and the run below come before the picture is compared.
  for (Curve& c : editingCurves().curves) c.selected = -1;
  press('Q');
  hl::mouseMove({0, 0});
  run(200);
  EXPECT_EQ(ui::testing::compareWithGolden(frame(), "main_graph_on", "src/app/golden"), "");
}

TEST_F(PictureTest, AtScaleTwoEveryUnitIsTwoByTwoPixelsOfTheScaleOnePicture) {
  for (bool graphOn : {false, true}) {
    if (graphOn) {
      clickControl(kParamGraph);
      clickWindow(appState().graphWindow, {70, 20});
      editingCurves().curves[0].selected = -1;
      // The selection was changed behind the interface's back, so the change is announced by hand
      // before the picture is taken.
      reportChange();
      hl::mouseMove({0, 0});
      run(200);
    }
    // A copy, not a reference: the scale toggle below redraws the window, and both pictures are
    // needed side by side.
    const pf::Surface one = frame();
    press('D', pf::kKeyControl);
    hl::mouseMove({0, 0});
    run(200);
    const pf::Surface& two = frame();
    // Asserted before the loop because it indexes the small picture with halved coordinates; a
    // larger second picture would read past its end.
    ASSERT_EQ(two.width, 2 * one.width);
    ASSERT_EQ(two.height, 2 * one.height);
    std::int32_t differing = 0;
    for (std::int32_t y = 0; y < two.height; ++y) {
      for (std::int32_t x = 0; x < two.width; ++x) {
        // Adds 1 for each mismatch. Integer halving sends pixels 6 and 7 to unit 3, so every pixel
        // of the small picture is compared with a block of four.
        differing += pixel(two, x, y) != pixel(one, x / 2, y / 2);
      }
    }
    EXPECT_EQ(differing, 0) << "graph " << graphOn;
    if (graphOn) {
      EXPECT_EQ(ui::testing::compareWithGolden(two, "main_graph_on_scale2", "src/app/golden"), "");
    }
    // Back to scale 1, since the next pass takes its reference picture from the window as it
    // stands.
    press('D', pf::kKeyControl);
  }
}

TEST_F(PictureTest, TheBackgroundIsPaletteEntryZeroBetweenThePanels) {
  const pf::Surface& s = frame();
  const pf::Colour background = ui::paletteColour(0);
  // Left margin, the gaps between the panels, the bottom margin.
  for (std::int32_t y : {0, 2, 29, 30, 31, 167, 168, 169, 261, 262, 263, 347, 349}) {
    EXPECT_EQ(pixel(s, 90, y), background) << "y " << y;
  }
  for (std::int32_t x : {0, 3, 178, 181}) EXPECT_EQ(pixel(s, x, 100), background) << "x " << x;
  // Inside a panel it is not.
  EXPECT_NE(pixel(s, 90, 100), background);
}

}  // namespace
}  // namespace zem::test
