// The control model and panels: constructors, changes with their
// invalidation, focus search, the registry and the UI scale.

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "ui/bitmap_font.h"
#include "ui/control_builders.h"
#include "ui/control_state.h"
#include "ui/drop_down.h"
#include "ui/panel_test_fixture.h"

namespace zem::ui::testing {
namespace {

namespace hl = platform::headless;

// repainted compares the host's present count with the one kept from the previous call. A test
// that expects no repaint must therefore call it once after building its panel, to use up the
// first painting.
class Panels : public PanelTest {
 protected:
  // Whether anything of the host was presented again since the last call.
  bool repainted() {
    const std::size_t before = presents;
    // Pending paint messages have to run before the count is read.
    hl::pump();
    presents = hl::presentCount(hostWindow);
    return presents != before;
  }
  std::size_t presents = 0;
};

// Rectangles exclude their right and bottom edges. Rows are 18 units high, while the slider has 20
// and an outer rectangle one unit larger on each side. Tabs inset their inner rectangle by 4 at
// the left and right, and a right-aligned label treats its x as the right edge, so it starts at
// 100 - labelWidth.
TEST_F(Panels, ConstructorsLayOutTheirRectangles) {
  Panel& p = makePanel();
  // A button given width 0 sizes itself to its text plus 14, so the expectation is measured with
  // the same font.
  const std::int32_t labelWidth = textWidth("open");
  struct Case {
    std::int32_t index;
    std::int32_t kind;
    Rect rect, inner;
    std::uint32_t flags;
  } cases[] = {
      {addButton(&p, 101, 10, 20, "open", 0),
       kKindButton,
       {10, 20, 10 + labelWidth + 14, 38},
       {10, 20, 10 + labelWidth + 14, 38},
       0},
      {addGlyphButton(&p, 102, 4, 5, kFlagPlayGlyph),
       kKindButton,
       {4, 5, 26, 23},
       {4, 5, 26, 23},
       kFlagPlayGlyph},
      {addField(&p, 103, 8, 40, 90, "80ms", true),
       kKindField,
       {8, 40, 90, 58},
       {8, 40, 90, 58},
       kFlagDropDown},
      {addLabel(&p, 104, 100, 60, "open", true),
       kKindLabel,
       {100 - labelWidth, 60, 100, 78},
       {100 - labelWidth, 60, 100, 78},
       kFlagRightAligned},
      {addPanelTab(&p, 182, "curve", 0x123456),
       kKindTab,
       {1, 1, 181, 19},
       {5, 1, 177, 19},
       kFlagUnderlined | kFlagChecked},
      {addTab(&p, 105, 10, 30, 60, "pitch", true, 0),
       kKindTab,
       {10, 30, 60, 48},
       {14, 30, 56, 48},
       kFlagClickable | kFlagChecked},
      {addTab(&p, 106, 60, 30, 110, "dur", false, 0),
       kKindTab,
       {60, 30, 110, 48},
       {64, 30, 106, 48},
       kFlagClickable | kFlagOutlineSwatch},
      {addSlider(&p, 107, 8, 70, 170, "grain", 0, 100, 80, true),
       kKindSlider,
       {7, 69, 171, 91},
       {8, 70, 170, 90},
       kFlagCentred},
      {addCheckBox(&p, 108, 8, 100, "open", true),
       kKindCheckBox,
       {8, 100, 8 + labelWidth + 14, 118},
       {9, 100, 8 + labelWidth + 14, 118},
       kFlagChecked},
  };
  for (const Case& c : cases) {
    ASSERT_GE(c.index, 0);
    const Control& k = p.controls[c.index];
    EXPECT_EQ(k.kind, c.kind) << c.index;
    EXPECT_EQ(k.rect, c.rect) << c.index;
    EXPECT_EQ(k.inner, c.inner) << c.index;
    EXPECT_EQ(k.flags, c.flags) << c.index;
    EXPECT_EQ(k.id2, k.id) << c.index;
    EXPECT_EQ(k.step, 1) << c.index;
  }
  // This refers to the slider's record inside the panel, so the later setter calls show through
  // it.
  const Control& s = p.controls[cases[7].index];
  EXPECT_EQ(s.value, 80);
  EXPECT_EQ(s.defaultValue, 80);
  EXPECT_STREQ(p.controls[cases[2].index].text, "80ms");
  EXPECT_EQ(p.controls[cases[4].index].colour, 0x123456u);
  // The range changes, but the step stays at 1 although the last two arguments are 0.
  setRange(&p, cases[7].index, -10, 10, 0, 0);
  EXPECT_EQ(s.step, 1);
  EXPECT_EQ(s.minValue, -10);
  setInner(&p, cases[7].index, 1, 2, 3, 4);
  EXPECT_EQ(s.inner, (Rect{1, 2, 3, 4}));
}

// Indices run from 0 to kMaxControls - 1; a full panel answers -1 and must leave its existing
// records alone.
TEST_F(Panels, AFullPanelRefusesTheHundredAndTwentyNinthControl) {
  Panel& p = makePanel();
  for (std::int32_t i = 0; i < kMaxControls; ++i) {
    ASSERT_EQ(addControl(&p, kKindButton, 101, 0, 0, 1, 1, "x"), i);
  }
  // A copy, not a reference, so that an overwritten last record would be noticed.
  const Control last = p.controls[kMaxControls - 1];
  EXPECT_EQ(addControl(&p, kKindLabel, 102, 5, 5, 9, 9, "y"), -1);
  // A builder that fills in more fields after adding its control has to pass the -1 on as well.
  EXPECT_EQ(addSlider(&p, 103, 5, 5, 9, "z", 0, 1, 0, false), -1);
  EXPECT_EQ(p.controlCount, kMaxControls);
  EXPECT_EQ(p.controls[kMaxControls - 1].id, last.id);
}

TEST_F(Panels, TextChangesAreStoredCutAndRepaintedOnlyWhenNew) {
  Panel& p = makePanel();
  const std::int32_t f = addField(&p, 101, 8, 8, 100, "80ms", false);
  // Uses up the painting caused by building the panel, so the next call sees only the text
  // changes.
  repainted();
  // An equal text returns false and invalidates nothing, which spares callers that set the same
  // text repeatedly a repaint.
  EXPECT_FALSE(setControlText(&p, f, "80ms"));
  EXPECT_FALSE(repainted());
  EXPECT_TRUE(setControlText(&p, f, "90ms"));
  EXPECT_TRUE(repainted());
  // Of forty characters the first 31 are kept; the call still returns true because the stored text
  // changed.
  const std::string forty(40, 'x');
  EXPECT_TRUE(setControlText(&p, f, forty.c_str()));
  EXPECT_EQ(std::string(p.controls[f].text), std::string(31, 'x'));
  // The panel has a single control, so index 5 is refused rather than written.
  EXPECT_FALSE(setControlText(&p, 5, "out of range"));
}

// The focus index survives disabling so that the next move has a place to start from: from b
// forward to c, on to a by wrapping, and back from a to c.
TEST_F(Panels, DisablingKeepsTheFocusIndexButLosesHoverAndPress) {
  Panel& p = makePanel();
  const std::int32_t a = addButton(&p, 101, 0, 0, "a", 20);
  const std::int32_t b = addButton(&p, 102, 30, 0, "b", 20);
  const std::int32_t c = addButton(&p, 103, 60, 0, "c", 20);
  setFocusIndex(&p, b);
  // Hover and press are set by hand, as if the mouse were holding b when it is disabled.
  p.hoverIndex = b;
  p.pressedIndex = b;
  p.pressedInside = true;
  EXPECT_TRUE(setControlFlags(&p, b, kFlagDisabled, true));
  // The flag is already set, so the second call reports no change.
  EXPECT_FALSE(setControlFlags(&p, b, kFlagDisabled, true));
  EXPECT_EQ(p.focusIndex, b);
  EXPECT_EQ(p.hoverIndex, -1);
  EXPECT_EQ(p.pressedIndex, -1);
  EXPECT_FALSE(p.pressedInside);
  moveFocus(&p, +1);
  EXPECT_EQ(p.focusIndex, c);
  moveFocus(&p, +1);
  EXPECT_EQ(p.focusIndex, a);
  moveFocus(&p, -1);
  EXPECT_EQ(p.focusIndex, c);
  // Checked is not about focus: hover stays.
  p.hoverIndex = a;
  EXPECT_TRUE(setControlFlags(&p, a, kFlagChecked, true));
  EXPECT_EQ(p.hoverIndex, a);
}

// The labels at indices 0 and 2 are passed over, which leaves a at 1 and b at 3. A start of -1
// means no focus yet: forward then begins at the first control, backward at the last.
TEST_F(Panels, FindingTheFocusWrapsAndStartsAtTheEnds) {
  Panel& p = makePanel();
  addLabel(&p, 100, 0, 0, "l", false);
  const std::int32_t a = addButton(&p, 101, 0, 0, "a", 20);
  addLabel(&p, 100, 0, 0, "l", false);
  const std::int32_t b = addButton(&p, 102, 30, 0, "b", 20);
  struct Case {
    std::int32_t from, direction, expected;
  } cases[] = {{-1, +1, a}, {-1, -1, b}, {a, +1, b}, {b, +1, a}, {a, -1, b}, {b, -1, a}};
  for (const Case& c : cases) {
    EXPECT_EQ(findFocusable(&p, c.from, c.direction), c.expected) << c.from << c.direction;
  }
  setKeyboardNavigation(false);
  EXPECT_EQ(findFocusable(&p, -1, +1), -1);
  // Navigation has to be on again here, or the searches below would return -1 for the wrong
  // reason.
  setKeyboardNavigation(true);
  setControlFlags(&p, a, kFlagDisabled, true);
  setControlFlags(&p, b, kFlagDisabled, true);
  EXPECT_EQ(findFocusable(&p, -1, +1), -1);
  // Starting from a control that is itself disabled, the search must end after one round with -1
  // instead of circling forever.
  EXPECT_EQ(findFocusable(&p, a, -1), -1);
}

TEST_F(Panels, ARecordCreatedTwiceIsListedOnce) {
  // The registry lives as long as the process, so earlier tests may have
  // listed these records already: count occurrences, not the total.
  Panel& p = makePanel(1);
  // Creates the same record a second time; the registry must recognise it by its address and not
  // add another entry.
  makePanel(1);
  Panel& q = makePanel(2);
  std::int32_t seenP = 0, seenQ = 0;
  for (std::int32_t i = 0; i < listedPanelCount(); ++i) {
    seenP += listedPanel(i) == &p;
    seenQ += listedPanel(i) == &q;
  }
  EXPECT_EQ(seenP, 1);
  EXPECT_EQ(seenQ, 1);
}

// Position and size are kept in units and multiplied by the scale: at 2, the origin (4, 32)
// becomes (8, 64) and 174 x 134 becomes 348 x 268. The host's own origin is not scaled.
TEST_F(Panels, TheScaleMovesAndResizesEveryPanelAndRepaintsIt) {
  Panel& p = makePanel(0, 4, 32, 174, 134);
  addButton(&p, 101, 10, 10, "render", 60);
  hl::pump();
  setUiScale(2);
  EXPECT_EQ(uiScale(), 2);
  const platform::Point origin = platform::clientToScreen(p.window, {0, 0});
  EXPECT_EQ(origin, (platform::Point{kHostOrigin.x + 8, kHostOrigin.y + 64}));
  EXPECT_EQ(platform::clientRect(p.window), (Rect{0, 0, 348, 268}));
  EXPECT_TRUE(repainted());
  setUiScale(1);
  EXPECT_EQ(platform::clientToScreen(p.window, {0, 0}),
            (platform::Point{kHostOrigin.x + 4, kHostOrigin.y + 32}));
  EXPECT_EQ(platform::clientRect(p.window), (Rect{0, 0, 174, 134}));
  EXPECT_TRUE(repainted());
  // Zero and negative scales are raised to 1, since units are converted to pixels and back with
  // this factor.
  setUiScale(0);
  EXPECT_EQ(uiScale(), 1);
  setUiScale(-3);
  EXPECT_EQ(uiScale(), 1);
}

TEST_F(Panels, UnitsRoundTowardsMinusInfinityAndRectanglesOutward) {
  storeUiScale(2);
  // Truncation would turn -1 / 2 into 0 and merge the pixels on both sides of the origin into one
  // unit; rounding down gives -1.
  EXPECT_EQ(toUnits(-1), -1);
  EXPECT_EQ(toUnits(3), 1);
  EXPECT_EQ(toUnits(-4), -2);
  // Left and top round down, right and bottom round up, so 5 pixels at scale 2 cover 3 units and a
  // partly touched unit is included whole.
  EXPECT_EQ(rectToUnitsOutward({0, 0, 5, 5}), (Rect{0, 0, 3, 3}));
  EXPECT_EQ(rectToUnitsOutward({-1, 1, 4, 6}), (Rect{-1, 0, 2, 3}));
  EXPECT_EQ(scaleRect(1, 2, 3, 4), (Rect{2, 4, 6, 8}));
  storeUiScale(1);
  EXPECT_EQ(toUnits(-1), -1);
  EXPECT_EQ(rectToUnitsOutward({0, 0, 5, 5}), (Rect{0, 0, 5, 5}));
}

// The record is listed even when no window could be made, so code that walks the registry has to
// expect a null window.
TEST_F(Panels, AFailedCreationLeavesNoWindowButListsTheRecord) {
  Panel& p = staticPanel(3);
  // Static records outlive a test, so this one is cleared of anything left in it.
  p = Panel{};
  EXPECT_EQ(createPanel(&p, nullptr, 9, 0, 0, 10, 10, recordNotification), nullptr);
  EXPECT_EQ(p.window, nullptr);
  bool listed = false;
  for (std::int32_t i = 0; i < listedPanelCount(); ++i) listed |= listedPanel(i) == &p;
  EXPECT_TRUE(listed);
  setUiScale(2);  // skips it
  EXPECT_EQ(p.window, nullptr);
  // The defaults are in place even though the creation failed.
  EXPECT_EQ(p.fineDragKey, 0x10u);
  EXPECT_EQ(p.backgroundIndex, 3);
}

TEST_F(Panels, ControlScreenRectIsInPixelsOnTheScreen) {
  Panel& p = makePanel(0, 4, 32);
  const std::int32_t b = addButton(&p, 101, 10, 20, "x", 30);
  // The panel's offset and the control's position add up in units before scaling: 4 + 10 = 14 and
  // 32 + 20 = 52, with a size of 30 x 18. At scale 2 all four distances from the host's origin
  // double.
  EXPECT_EQ(controlScreenRect(&p, b),
            (Rect{kHostOrigin.x + 14, kHostOrigin.y + 52, kHostOrigin.x + 44, kHostOrigin.y + 70}));
  setUiScale(2);
  EXPECT_EQ(controlScreenRect(&p, b), (Rect{kHostOrigin.x + 28, kHostOrigin.y + 104,
                                            kHostOrigin.x + 88, kHostOrigin.y + 140}));
}

}  // namespace
}  // namespace zem::ui::testing
