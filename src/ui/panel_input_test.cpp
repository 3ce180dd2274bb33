// Injected input on the headless backend and the notifications and values
// it must produce.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/cursor.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/message_loop.h"
#include "ui/control_builders.h"
#include "ui/control_state.h"
#include "ui/notifications.h"
#include "ui/panel_cursors.h"
#include "ui/panel_test_fixture.h"

namespace zem::ui::testing {
namespace {

namespace hl = platform::headless;
using Codes = std::vector<std::int32_t>;

// Each test starts with one panel holding five controls at fixed unit positions, and the
// coordinates in the tests rely on them: (40, 40) is on the slider, (20, 65) on the button, (85,
// 65) on the check box, (20, 95) on the field, (20, 125) on the label and (150, 150) on none of
// them. Moving a control here means revisiting those points.
class PanelInput : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Panel& p = makePanel();
    panel = &p;
    slider = addSlider(&p, 101, 8, 30, 165, "duration", 25, 1000, 100, false);
    button = addButton(&p, 102, 8, 60, "render", 60);
    check = addCheckBox(&p, 103, 80, 60, "reverse", false);
    field = addField(&p, 104, 8, 90, 100, "80ms", true);
    addLabel(&p, 105, 8, 120, "label", false);
    hl::pump();
  }
  // Presses on the slider's groove, moves by (dx, dy) units, releases.
  void dragSlider(std::int32_t dx, std::int32_t dy) {
    // The distance is measured from this press, which by itself leaves the value alone.
    moveTo(*panel, 40, 40);
    hl::mouseDown(0);
    moveTo(*panel, 40 + dx, 40 + dy);
    hl::mouseUp(0);
    hl::pump();
  }
  std::int32_t value() const { return panel->controls[slider].value; }

  Panel* panel = nullptr;
  std::int32_t slider = -1, button = -1, check = -1, field = -1;
};

// The expected numbers come from the range 1000 - 25 = 975 over the groove's 165 - 8 = 157 units;
// the fine key makes that 4 * 157 = 628. Rightward movement adds and downward movement subtracts,
// so (10, -10) counts as 20 units: 20 * 975 / 157 = 124.2, which gives 124.
TEST_F(PanelInput, DraggingScalesTheMovementByTheRangeAndTheFineKeyByAFourth) {
  struct Case {
    std::int32_t scale;
    bool fine;
    std::int32_t dx, dy;
    std::int32_t expected;
  } cases[] = {
      {1, false, 40, 0, 100 + 248},    // round(40 * 975 / 157)
      {1, true, 40, 0, 100 + 62},      // round(40 * 975 / 628)
      {2, false, 40, 0, 100 + 248},    // units, not pixels
      {1, false, 10, -10, 100 + 124},  // up counts as right
      {1, false, 10, 10, 100},         // right and down cancel out
      {1, false, -200, 0, 25},         // clamped
  };
  for (const Case& c : cases) {
    setUiScale(c.scale);
    hl::pump();
    // Writing the record directly sends no notification, so every case starts at 100 with an empty
    // list.
    panel->controls[slider].value = 100;
    notifications().clear();
    // The key goes down before the press, so the whole drag runs at the fine rate.
    if (c.fine) hl::keyDown(platform::kKeyShift);
    dragSlider(c.dx, c.dy);
    if (c.fine) hl::keyUp(platform::kKeyShift);
    hl::pump();
    EXPECT_EQ(value(), c.expected) << c.dx << "," << c.dy << " fine " << c.fine;
    const Codes codes = codesFor(slider);
    // Stops the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), kNotifyChangeDone);
    EXPECT_EQ(codes.size(), c.expected == 100 ? 1u : 2u);  // one move: one 0, then the 1
  }
}

// A change of the fine key must start a new anchor at the current pointer and value. Otherwise the
// whole distance since the press would be rescaled at the new rate.
TEST_F(PanelInput, TheFineKeyMidDragReanchorsWithoutAJump) {
  moveTo(*panel, 40, 40);
  hl::mouseDown(0);
  moveTo(*panel, 60, 40);
  const std::int32_t before = value();
  EXPECT_EQ(before, 100 + 124);  // round(20 * 975 / 157)
  hl::keyDown(platform::kKeyShift);
  // The pointer stays where it is with the key now held. Measured from the old anchor, 20 units at
  // the fine rate would give 100 + 31 instead of 224.
  moveTo(*panel, 60, 40);
  EXPECT_EQ(value(), before);
  // 40 units from the new anchor at the fine rate: 40 * 975 / 628 = 62.1.
  moveTo(*panel, 100, 40);
  EXPECT_EQ(value(), before + 62);
  hl::keyUp(platform::kKeyShift);
  // Releasing the key needs a new anchor as well: 60 units from the press at the full rate would
  // jump to 100 + 373.
  moveTo(*panel, 100, 40);
  EXPECT_EQ(value(), before + 62);
  moveTo(*panel, 110, 40);
  EXPECT_EQ(value(), before + 62 + 62);  // round(10 * 975 / 157)
  hl::mouseUp(0);
  hl::pump();
  EXPECT_EQ(codesFor(slider).back(), kNotifyChangeDone);
}

TEST_F(PanelInput, WheelNotchesStepSlidersAndAskDropDownFields) {
  clickAt(*panel, 150, 150);  // the panel takes the focus, which the wheel follows
  moveTo(*panel, 40, 40);
  // Drops whatever the click and the move have reported, so that only the wheel's codes are
  // compared.
  notifications().clear();
  struct Case {
    std::int32_t delta;
    std::int32_t expected;
    Codes codes;
  } cases[] = {
      {120, 101, {0, 1}}, {60, 101, {}}, {-240, 99, {0, 1}}, {-12000, 25, {0, 1}}, {-120, 25, {}},
  };
  // The value carries over from case to case. A notch is 120 and moves one step, here 1, so 60
  // does nothing and -240 goes from 101 to 99. The hundred notches of -12000 stop at the minimum
  // 25, where a further notch changes nothing and therefore sends nothing.
  for (const Case& c : cases) {
    hl::wheel(c.delta);
    hl::pump();
    EXPECT_EQ(value(), c.expected) << c.delta;
    EXPECT_EQ(codesFor(slider), c.codes) << c.delta;
    notifications().clear();
  }
  moveTo(*panel, 20, 95);
  // One full notch asks once; the 50 that follows is less than a notch and adds no second request.
  hl::wheel(-120);
  hl::wheel(50);
  hl::pump();
  EXPECT_EQ(codesFor(field), (Codes{kNotifyFieldWheel}));
}

TEST_F(PanelInput, KeysStepAFocusedSliderAndMoveTheFocus) {
  clickAt(*panel, 40, 40);  // focus on the slider, mark hidden
  hl::mouseUp(0);
  notifications().clear();
  ASSERT_EQ(panel->focusIndex, slider);
  EXPECT_FALSE(panel->focusMarkVisible);
  // With a step of 5 the arrow keys move by 5 and the page keys by ten steps, 50. Home and End go
  // to the limits, Delete and Backspace to the default of 100.
  panel->controls[slider].step = 5;
  struct Case {
    std::uint32_t key;
    std::int32_t expected;
  } cases[] = {
      {platform::kKeyRight, 105},    {platform::kKeyLeft, 100},   {platform::kKeyPageUp, 150},
      {platform::kKeyPageDown, 100}, {platform::kKeyEnd, 1000},   {platform::kKeyEnd, 1000},
      {platform::kKeyHome, 25},      {platform::kKeyDelete, 100}, {platform::kKeyBackspace, 100},
  };
  std::int32_t last = value();
  for (const Case& c : cases) {
    key(c.key);
    EXPECT_EQ(value(), c.expected) << c.key;
    // A key that leaves the value where it was, such as the second End at 1000, must send neither
    // code.
    EXPECT_EQ(codesFor(slider), (c.expected == last ? Codes{} : Codes{0, 1})) << c.key;
    last = value();
    notifications().clear();
  }
  // The click had hidden the mark; the keys have brought it back.
  EXPECT_TRUE(panel->focusMarkVisible);
  // Down walks the focusable controls and wraps from the last to the first.
  key(platform::kKeyDown);
  EXPECT_EQ(panel->focusIndex, button);
  // Two presses lead from the button over the check box to the field. The label after it takes no
  // focus, so the next one wraps to the slider.
  key(platform::kKeyDown);
  key(platform::kKeyDown);
  EXPECT_EQ(panel->focusIndex, field);
  key(platform::kKeyDown);
  EXPECT_EQ(panel->focusIndex, slider);
  key(platform::kKeyUp);
  EXPECT_EQ(panel->focusIndex, field);
}

// While the mark is hidden, Enter only reveals it, so the user sees which control has the focus
// before a second Enter acts on it.
TEST_F(PanelInput, TheFirstEnterAfterTheMouseOnlyShowsTheFocusMark) {
  clickAt(*panel, 85, 65);  // the check box: toggled by the click
  ASSERT_EQ(panel->focusIndex, check);
  EXPECT_TRUE(panel->controls[check].flags & kFlagChecked);
  notifications().clear();
  key(platform::kKeyReturn);
  EXPECT_TRUE(panel->focusMarkVisible);
  EXPECT_EQ(codesFor(check), Codes{});
  EXPECT_TRUE(panel->controls[check].flags & kFlagChecked);
  // The mark is visible now, so this press toggles the box back to unchecked and reports it.
  key(platform::kKeyReturn);
  EXPECT_EQ(codesFor(check), (Codes{kNotifyActivated}));
  EXPECT_FALSE(panel->controls[check].flags & kFlagChecked);
  // A mouse press hides the mark again.
  clickAt(*panel, 150, 150);
  EXPECT_FALSE(panel->focusMarkVisible);
}

// Both presses of the double click toggle, which leaves the box unchecked as it began, and the
// double click is reported after the two activations.
TEST_F(PanelInput, ADoubleClickOnACheckBoxTogglesTwiceAndSendsTwoTwoFive) {
  moveTo(*panel, 85, 65);
  hl::mouseDown(0);
  hl::mouseUp(0);
  hl::mouseDown(0);
  hl::mouseUp(0);
  hl::pump();
  EXPECT_EQ(codesFor(check), (Codes{kNotifyActivated, kNotifyActivated, kNotifyDoubleClick}));
  EXPECT_FALSE(panel->controls[check].flags & kFlagChecked);
  // A button takes the capture, so its double click sends no 5.
  notifications().clear();
  // Lets time pass so that the next press does not pair with the last click on the check box.
  hl::advanceClock(1000);
  moveTo(*panel, 20, 65);
  hl::mouseDown(0);
  hl::mouseUp(0);
  hl::mouseDown(0);
  hl::mouseUp(0);
  hl::pump();
  EXPECT_EQ(codesFor(button), (Codes{kNotifyActivated, kNotifyActivated}));
}

TEST_F(PanelInput, AButtonActivatesOnlyWhenReleasedInside) {
  moveTo(*panel, 20, 65);
  hl::mouseDown(0);
  hl::pump();
  EXPECT_EQ(panel->pressedIndex, button);
  EXPECT_TRUE(panel->pressedInside);
  // This point lies on the field, yet the button keeps both the press and the hover until the
  // mouse is released.
  moveTo(*panel, 20, 100);
  EXPECT_FALSE(panel->pressedInside);
  EXPECT_EQ(panel->hoverIndex, button);  // no hover change while pressed
  hl::mouseUp(0);
  hl::pump();
  // Moving onto the button also reports a hover, but codesFor is expected to list none here, so an
  // empty list means no activation.
  EXPECT_EQ(codesFor(button), Codes{});
  EXPECT_EQ(panel->pressedIndex, -1);
  clickAt(*panel, 20, 65);
  EXPECT_EQ(codesFor(button), (Codes{kNotifyActivated}));
  // A finished click must give the capture back, or the panel would go on receiving the mouse.
  EXPECT_EQ(platform::captureWindow(), nullptr);
}

// A drag has already changed the value, so its listener still needs the closing code. A button has
// done nothing before its release, so its press is simply dropped.
TEST_F(PanelInput, LosingTheCaptureEndsADragButCancelsAButtonSilently) {
  platform::Window other = platform::createWindow(
      0, "toolkitTestHost", "other", platform::kStyleVisible, 0, 0, 10, 10, nullptr, 0, nullptr);
  moveTo(*panel, 40, 40);
  hl::mouseDown(0);
  moveTo(*panel, 60, 40);
  // Handing the capture to another window takes it from the panel in the middle of the drag.
  platform::setCapture(other);
  hl::pump();
  EXPECT_EQ(codesFor(slider), (Codes{kNotifyValueChanged, kNotifyChangeDone}));
  EXPECT_EQ(panel->pressedIndex, -1);
  // Frees the capture and lets the mouse button up, so that the second half starts with a fresh
  // press.
  platform::releaseCapture();
  hl::mouseUp(0);
  hl::pump();
  notifications().clear();
  moveTo(*panel, 20, 65);
  hl::mouseDown(0);
  platform::setCapture(other);
  hl::pump();
  EXPECT_EQ(panel->pressedIndex, -1);
  EXPECT_FALSE(panel->pressedInside);
  EXPECT_EQ(codesFor(button), Codes{});
}

// The last argument of clickAt picks the mouse button: 1 is the right one, 2 the middle one.
TEST_F(PanelInput, RightAndMiddleClicksResetSlidersAndRightClicksReportOthers) {
  clickAt(*panel, 40, 40, 1);
  EXPECT_EQ(codesFor(slider), Codes{});  // already at its default
  // Set behind the toolkit's back, so both codes checked below come from the reset alone.
  panel->controls[slider].value = 500;
  clickAt(*panel, 40, 40, 1);
  EXPECT_EQ(value(), 100);
  EXPECT_EQ(codesFor(slider), (Codes{kNotifyValueChanged, kNotifyChangeDone}));
  notifications().clear();
  panel->controls[slider].value = 500;
  clickAt(*panel, 40, 40, 2);
  EXPECT_EQ(value(), 100);
  EXPECT_EQ(codesFor(slider), (Codes{kNotifyValueChanged, kNotifyChangeDone}));
  clickAt(*panel, 20, 65, 1);
  EXPECT_EQ(codesFor(button), (Codes{kNotifyRightClick}));
  notifications().clear();
  clickAt(*panel, 20, 65, 2);
  clickAt(*panel, 20, 125, 1);  // a label is never hit
  // Moving the pointer between controls may report hovers; nothing else is allowed from a middle
  // click on a button or a right click on a label.
  EXPECT_TRUE(notifications().empty() ||
              std::all_of(notifications().begin(), notifications().end(),
                          [](const Notification& n) { return n.code == kNotifyHover; }));
}

TEST_F(PanelInput, HoverFollowsThePointerAndTheTimerNoticesItLeaving) {
  moveTo(*panel, 20, 65);
  EXPECT_EQ(panel->hoverIndex, button);
  EXPECT_TRUE(panel->hoverTimerOn);
  moveTo(*panel, 150, 150);
  EXPECT_EQ(panel->hoverIndex, -1);
  moveTo(*panel, 20, 65);
  // Out of the panel into the host: the panel hears no move, only its timer.
  hl::mouseMove({kHostOrigin.x + 500, kHostOrigin.y + 500});
  hl::pump();
  EXPECT_EQ(panel->hoverIndex, button);
  // Running the clock lets the hover timer fire; it finds the pointer gone, clears the hover and
  // stops itself.
  hl::runFor(100);
  EXPECT_EQ(panel->hoverIndex, -1);
  EXPECT_FALSE(panel->hoverTimerOn);
  std::vector<std::int32_t> hovers;
  for (const Notification& n : notifications()) {
    if (n.code == kNotifyHover) hovers.push_back(n.index);
  }
  // Entering reports the control's index and leaving reports -1, once for each of the two visits.
  EXPECT_EQ(hovers, (std::vector<std::int32_t>{button, -1, button, -1}));
}

TEST_F(PanelInput, ThePointerShowsWhatAControlDoes) {
  struct Case {
    std::int32_t x, y;
    std::uint32_t cursor;
  } cases[] = {
      {40, 40, platform::kCursorSizeWe},  {20, 65, platform::kCursorHand},
      {20, 95, platform::kCursorHand},    {20, 125, platform::kCursorArrow},  // a label
      {150, 150, platform::kCursorArrow},
  };
  for (bool pixel : {false, true}) {
    setPixelCursors(pixel);
    for (const Case& c : cases) {
      moveTo(*panel, c.x, c.y);
      EXPECT_EQ(hl::shownCursor(), toolkitCursor(c.cursor)) << c.x << "," << c.y;
      // With pixel cursors on, the shown cursor must be the toolkit's own and differ from the
      // system's; with them off it must be the system's.
      EXPECT_EQ(hl::shownCursor() == platform::systemCursor(c.cursor), !pixel);
    }
  }
  // A cursor without a picture of ours stays the system one; copies are
  // made once.
  setPixelCursors(true);
  EXPECT_EQ(toolkitCursor(platform::kCursorIBeam), platform::systemCursor(platform::kCursorIBeam));
  EXPECT_EQ(toolkitCursor(platform::kCursorHand), toolkitCursor(platform::kCursorHand));
  // The setting belongs to no single panel, so it is put back for whatever runs next.
  setPixelCursors(false);
}

TEST_F(PanelInput, DisabledControlsAreNeitherHitNorFocused) {
  setControlFlags(panel, button, kFlagDisabled, true);
  clickAt(*panel, 20, 65);
  EXPECT_EQ(codesFor(button), Codes{});
  // Puts the focus on the slider, the control before the disabled button, so that Down has to step
  // over the button to reach the check box.
  clickAt(*panel, 40, 40);
  hl::mouseUp(0);
  key(platform::kKeyDown);
  EXPECT_EQ(panel->focusIndex, check);
}

}  // namespace
}  // namespace zem::ui::testing
