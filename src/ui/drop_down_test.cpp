// The drop-down list: its rows, scroll bar, placement, mouse, wheel and
// keys, and how it reports a choice or closes without one.

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "ui/control_builders.h"
#include "ui/drop_down.h"
#include "ui/notifications.h"
#include "ui/palette.h"
#include "ui/panel_test_fixture.h"

namespace zem::ui::testing {
namespace {

namespace hl = platform::headless;

void numberedItem(std::intptr_t context, std::int32_t item, char* text, std::size_t size,
                  bool* marked) {
  std::snprintf(text, size, "item %d", item);
  *marked = context != 0 && item == context;
}

class DropDown : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Panel& p = makePanel(0, 10, 10, 182, 200);
    panel = &p;
    field = addField(&p, 104, 8, 40, 100, "item 3", true);
    // As after the click on the field that opens the list: the panel has
    // the keyboard focus and hands its keys to the list.
    platform::setFocus(p.window);
    hl::pump();
  }
  void open(std::int32_t count, std::int32_t current) {
    openDropDown(panel, field, count, current, numberedItem, 0);
    hl::pump();
  }
  // A position in the list's client area, in units.
  platform::Point inList(std::int32_t x, std::int32_t y) const {
    return platform::clientToScreen(dropDown().listWindow, {x * uiScale(), y * uiScale()});
  }
  void clickInList(std::int32_t x, std::int32_t y, std::int32_t button = 0) {
    hl::advanceClock(1000);
    hl::click(inList(x, y), button);
    hl::pump();
  }
  std::vector<Notification> choices() const {
    std::vector<Notification> out;
    for (const Notification& n : notifications()) {
      if (n.code == kNotifyListChoice) out.push_back(n);
    }
    return out;
  }
  Panel* panel = nullptr;
  std::int32_t field = -1;
};

TEST_F(DropDown, ShowsUpToFourteenRowsAndAScrollBarBeyond) {
  struct Case {
    std::int32_t count, rows;
    bool scrollBar;
  } cases[] = {{1, 1, false}, {13, 13, false}, {14, 14, false}, {15, 14, true}, {40, 14, true}};
  for (const Case& c : cases) {
    open(c.count, -1);
    ASSERT_TRUE(dropDownOpen());
    EXPECT_EQ(dropDown().visibleRows, c.rows);
    const Rect client = platform::clientRect(dropDown().listWindow);
    EXPECT_EQ(client, (Rect{0, 0, 92, 13 * c.rows + 2})) << c.count;
    // Near the bottom right, inside the frame: the scroll bar's track or
    // thumb, else the background of the rows.
    const platform::Colour pixel = platform::surfacePixel(
        *platform::windowFramebuffer(dropDown().listWindow), 88, client.bottom - 3);
    EXPECT_EQ(pixel == paletteColour(2) || pixel == paletteColour(25), c.scrollBar) << c.count;
    EXPECT_EQ(pixel == paletteColour(18), !c.scrollBar) << c.count;
  }
  EXPECT_EQ(platform::captureWindow(), dropDown().listWindow);
  closeDropDown();
  EXPECT_FALSE(dropDownOpen());
  EXPECT_EQ(platform::captureWindow(), nullptr);
}

TEST_F(DropDown, OpensWithTheCurrentItemInTheMiddleAndFramed) {
  open(30, 20);
  EXPECT_EQ(dropDown().firstRow, 13);
  EXPECT_EQ(dropDown().hotRow, 20);
  EXPECT_EQ(dropDown().currentItem, 20);
  open(30, 2);
  EXPECT_EQ(dropDown().firstRow, 0);
  open(30, 29);
  EXPECT_EQ(dropDown().firstRow, 16);
  EXPECT_TRUE(dropDownOpenFor(panel, field));
}

TEST_F(DropDown, OpensBelowTheFieldOrAboveWhenTheWorkAreaIsShort) {
  // The field spans screen rows 150..168 (host 100 + panel 10 + field 40).
  struct Case {
    std::int32_t workBottom;
    std::int32_t workTop;
    bool above;
  } cases[] = {
      {1040, 0, false},
      {300, 0, true},    // 168 + 184 > 300, and 150 - 184 < 0 but there is less room below
      {250, 60, true},   // no room either way, more above (90) than below (82)
      {240, 80, false},  // no room either way, more below (72) than above (70)
  };
  for (const Case& c : cases) {
    hl::setScreen({0, 0, 1920, 1080}, {0, c.workTop, 1920, c.workBottom});
    open(14, -1);
    const Rect list = platform::windowRect(dropDown().listWindow);
    const std::int32_t height = 13 * 14 + 2;
    EXPECT_EQ(list.left, 100 + 10 + 8);
    EXPECT_EQ(list.top, c.above ? 150 - height : 168) << c.workBottom;
    EXPECT_EQ(list.bottom - list.top, height);
  }
}

TEST_F(DropDown, TheWheelScrollsThreeRowsWithinTheItems) {
  open(30, -1);
  struct Case {
    std::int32_t delta;
    std::int32_t first;
  } cases[] = {{-120, 3}, {-240, 9}, {-1200, 16}, {60, 16}, {120, 13}, {1200, 0}};
  for (const Case& c : cases) {
    // The program's loop hands the wheel to the window under the pointer.
    platform::sendMessage(dropDown().listWindow, platform::kMsgMouseWheel,
                          platform::packWords(0, static_cast<std::uint32_t>(c.delta)), 0);
    EXPECT_EQ(dropDown().firstRow, c.first) << c.delta;
  }
}

TEST_F(DropDown, AClickOnARowChoosesItAndRightClickChoosesShifted) {
  open(20, 3);
  clickInList(10, 1 + 13 * 2 + 5);  // row 2 of a list scrolled to 0
  EXPECT_FALSE(dropDownOpen());
  ASSERT_EQ(choices().size(), 1u);
  EXPECT_EQ(choices()[0], (Notification{field, kNotifyListChoice, false}));
  EXPECT_EQ(panel->listChoice, 2);
  notifications().clear();
  open(20, 3);
  clickInList(10, 1 + 13 * 4 + 5, 1);
  ASSERT_EQ(choices().size(), 1u);
  EXPECT_EQ(choices()[0], (Notification{field, kNotifyListChoice, true}));
  EXPECT_EQ(panel->listChoice, 4);
  EXPECT_FALSE(panel->listChoiceShifted);
}

TEST_F(DropDown, KeysMoveTheHighlightAndEnterChooses) {
  struct Case {
    std::int32_t current;
    std::uint32_t key;
    std::int32_t hot;
  } cases[] = {
      {-1, platform::kKeyDown, 0}, {5, platform::kKeyDown, 6},      {5, platform::kKeyUp, 4},
      {0, platform::kKeyUp, 0},    {5, platform::kKeyPageDown, 19}, {25, platform::kKeyEnd, 29},
      {25, platform::kKeyHome, 0}, {-1, platform::kKeyPageUp, 0},
  };
  for (const Case& c : cases) {
    open(30, c.current);
    key(c.key);
    EXPECT_EQ(dropDown().hotRow, c.hot) << c.current << " key " << c.key;
    EXPECT_GE(c.hot, dropDown().firstRow);
    EXPECT_LT(c.hot, dropDown().firstRow + dropDown().visibleRows);
  }
  // Down with no highlight starts after the current item.
  open(30, 7);
  moveTo(*panel, 150, 190);  // pointer over no row: no highlight
  hl::pump();
  EXPECT_EQ(dropDown().hotRow, -1);
  key(platform::kKeyDown);
  EXPECT_EQ(dropDown().hotRow, 8);
  key(platform::kKeyReturn);
  EXPECT_FALSE(dropDownOpen());
  ASSERT_EQ(choices().size(), 1u);
  EXPECT_EQ(panel->listChoice, 8);
}

TEST_F(DropDown, ClosesWithoutAChoiceOnEscapeAClickOutsideOrANewScale) {
  open(10, 3);
  key(platform::kKeyEscape);
  EXPECT_FALSE(dropDownOpen());
  open(10, 3);
  clickInList(-20, 5);
  EXPECT_FALSE(dropDownOpen());
  open(10, 3);
  setUiScale(1);  // the same scale: stays open
  EXPECT_TRUE(dropDownOpen());
  setUiScale(2);
  EXPECT_FALSE(dropDownOpen());
  open(10, 3);
  platform::setCapture(hostWindow);  // another window takes the capture
  hl::pump();
  EXPECT_FALSE(dropDownOpen());
  EXPECT_TRUE(choices().empty());
  open(0, -1);
  EXPECT_FALSE(dropDownOpen());
  // The list goes with its panel, and with the window above both.
  open(10, 3);
  platform::destroyWindow(panel->window);
  EXPECT_FALSE(dropDownOpen());
  Panel& again = makePanel(0, 10, 10, 182, 200);
  addField(&again, 104, 8, 40, 100, "item 3", true);
  openDropDown(&again, 0, 10, 3, numberedItem, 0);
  ASSERT_TRUE(dropDownOpen());
  platform::destroyWindow(hostWindow);
  EXPECT_FALSE(dropDownOpen());
  EXPECT_TRUE(choices().empty());
}

TEST_F(DropDown, TheScrollBarPagesAndItsThumbDrags) {
  open(40, -1);
  const std::int32_t w = 92;
  // thumb: 14 * 182 / 40 = 63 high, at 1 on the first row; travel 182 - 63
  clickInList(w - 5, 100);  // below the thumb
  EXPECT_EQ(dropDown().firstRow, 14);
  clickInList(w - 5, 2);  // above the thumb (now at 1 + 119 * 14 / 26 = 65)
  EXPECT_EQ(dropDown().firstRow, 0);
  hl::advanceClock(1000);
  hl::mouseMove(inList(w - 5, 10));
  hl::mouseDown(0);
  hl::pump();
  EXPECT_TRUE(dropDown().thumbDrag);
  hl::mouseMove(inList(w - 5, 10 + 60));  // about half the travel
  hl::pump();
  EXPECT_EQ(dropDown().firstRow, 60 * 26 / 119);
  hl::mouseMove(inList(w - 5, 10 + 500));
  hl::pump();
  EXPECT_EQ(dropDown().firstRow, 26);
  hl::mouseUp(0);
  hl::pump();
  EXPECT_FALSE(dropDown().thumbDrag);
  EXPECT_TRUE(dropDownOpen());
  EXPECT_TRUE(choices().empty());
}

}  // namespace
}  // namespace zem::ui::testing
