/*
 * Drives the standard controls through the headless backend and checks what a user would notice:
 * presented pixels, focus, capture and the commands sent to the parent. Simulated input is turned
 * into messages by headless::pump or by a dialog loop, and the dialog's procedure records each
 * kMsgCommand in a shared list that the tests read. Pixel checks look at the dialog's or the
 * tooltip's framebuffer, so their coordinates are those of the top-level window, with the
 * control's own position added.
 */
#include "platform/controls/controls.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/control_look.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"

namespace zem::platform {
namespace {

// One kMsgCommand as the dialog received it: the low word of wParam is the id, the high word the
// notification code, and lParam the control, null when there is none.
struct Command {
  std::uint32_t id;
  std::uint32_t code;
  Window control;
};
// Global because dialogProc is a plain function with no fixture to write to; it has to be cleared
// between steps that count commands.
std::vector<Command> commands;

LResult dialogProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == kMsgCommand) {
    commands.push_back({lowWord(wParam), highWord(wParam), reinterpret_cast<Window>(lParam)});
    return 0;
  }
  return defaultWindowProc(window, message, wParam, lParam);
}

// The progress window's layout: a 280 x 92 popup with a static text, a bar
// and a default "cancel" button.
class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    // The platform has to run before classes are registered, and the classes have to exist before
    // the windows that use them are created.
    ASSERT_TRUE(startPlatform());
    ASSERT_TRUE(registerStandardControls());
    ASSERT_TRUE(registerStandardControls()) << "registering again is harmless";
    WindowClass dialogClass;
    dialogClass.name = "zemTestDialog";
    dialogClass.procedure = dialogProc;
    dialogClass.hasBackground = true;
    dialogClass.background = kControlFace;
    ASSERT_TRUE(registerClass(dialogClass));
    dialog = createWindow(kExStyleDialogModalFrame, "zemTestDialog", "rendering",
                          kStylePopupWindow | kStyleDialogFrame, 100, 100, 280, 92, nullptr, 0,
                          nullptr);
    ASSERT_NE(dialog, nullptr);
    label = createWindow(0, kStaticClass, "rendering", kStyleChild | kStyleVisible, 8, 8, 264, 20,
                         dialog, 0, nullptr);
    bar = createWindow(0, kProgressClass, nullptr, kStyleChild | kStyleVisible, 8, 32, 264, 16,
                       dialog, 0, nullptr);
    // The id kIdCancel ties this button to Escape, and kButtonDefault ties it to Enter.
    button = createWindow(0, kButtonClass, "cancel",
                          kStyleChild | kStyleVisible | kStyleTabStop | kButtonDefault, 200, 60,
                          72, 24, dialog, kIdCancel, nullptr);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(button, nullptr);
    showWindow(dialog, kShow);
    // Lets the first paint happen and drops commands from the set-up, so that tests start with a
    // drawn dialog and an empty list.
    headless::pump();
    commands.clear();
  }
  void TearDown() override {
    // The records hold window pointers, which must not outlive the platform.
    commands.clear();
    shutdownPlatform();
  }
  // The presented pixel of the dialog at a client position.
  Colour pixel(std::int32_t x, std::int32_t y) {
    // Pending paints must run first, or the framebuffer would still show the state before the last
    // change.
    headless::pump();
    const Surface* frame = windowFramebuffer(dialog);
    return frame != nullptr ? surfacePixel(*frame, x, y) : 0xFFFFFFFFu;
  }
  // The rightmost column in `r` (dialog client coordinates) holding a pixel
  // other than `background`, or r.left - 1.
  std::int32_t inkRight(const Rect& r, Colour background) {
    headless::pump();
    const Surface* frame = windowFramebuffer(dialog);
    // This start value is also the answer for an area without ink: for a left edge of 8 it is 7.
    std::int32_t right = r.left - 1;
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
      for (std::int32_t x = r.left; x < r.right; ++x) {
        if (surfacePixel(*frame, x, y) != background) {
          right = std::max(right, x);
        }
      }
    }
    return right;
  }
  Point screenOf(Window window, std::int32_t x, std::int32_t y) {
    return clientToScreen(window, {x, y});
  }
  // The loop of a window with dialog keys.
  void runDialogLoop() {
    Message message;
    while (peekMessage(message, true)) {
      // A message taken by the dialog manager must not be dispatched again here, since it has
      // already been translated and dispatched or turned into a command. The loop ends when the
      // queue is empty instead of waiting for more.
      if (!isDialogMessage(dialog, message)) {
        translateMessage(message);
        dispatchMessage(message);
      }
    }
  }

  Window dialog = nullptr;
  Window label = nullptr;
  Window bar = nullptr;
  Window button = nullptr;
};

TEST_F(Controls, ProgressBarFillsItsShareOfTheInnerWidth) {
  // Setting the range answers with the former one, so this also pins the default of 0 to 100.
  EXPECT_EQ(sendMessage(bar, kProgressSetRange, 0, static_cast<LParam>(packWords(0, 1000))),
            static_cast<LResult>(packWords(0, 100)));
  struct Case {
    std::int32_t position;
    std::int32_t shown;  // after clamping
  };
  // The inner width is 262 pixels (a 1-pixel border on each side of 264).
  const Case cases[] = {{0, 0}, {250, 250}, {500, 500}, {999, 999}, {1000, 1000},
                        {-5, 0}, {1700, 1000}};
  LResult previous = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    // The answer is the former position after clamping: setting 1700 returns 0, because the -5
    // before it was stored as 0.
    EXPECT_EQ(sendMessage(bar, kProgressSetPos, static_cast<WParam>(c.position), 0), previous);
    previous = c.shown;
    EXPECT_EQ(sendMessage(bar, kProgressGetPos, 0, 0), c.shown);
    // Rounds down as the painter does. Position 250 fills 65 columns, 9 to 73 in the dialog, and
    // the trough begins at 74. At 999 it is 261 columns, which leaves just column 270 as trough.
    const std::int32_t filled = 262 * c.shown / 1000;
    const std::int32_t y = 32 + 8;
    if (filled > 0) {
      EXPECT_EQ(pixel(8 + 1, y), kControlAccent);
      EXPECT_EQ(pixel(8 + 1 + filled - 1, y), kControlAccent);
    }
    if (filled < 262) {
      EXPECT_EQ(pixel(8 + 1 + filled, y), kControlTrough);
      EXPECT_EQ(pixel(8 + 262, y), kControlTrough);
    }
    EXPECT_EQ(pixel(8, y), kControlBorder);
  }
}

TEST_F(Controls, StaticTextShowsItsTextAndRepaintsWhenItChanges) {
  const Rect area{8, 8, 272, 28};
  const std::int32_t rendering = inkRight(area, kControlFace);
  // The label starts at column 8, so its ink has to end between 20 and 120 pixels further right,
  // whatever the font's exact widths.
  EXPECT_GT(rendering, 8 + 20) << "no text drawn";
  EXPECT_LT(rendering, 8 + 120);
  // The text is drawn in the text colour: its most inked pixels come close to
  // it (small anti-aliased strokes never cover a pixel entirely).
  const Surface* frame = windowFramebuffer(dialog);
  ASSERT_NE(frame, nullptr);
  Colour darkest = kControlFace;
  for (std::int32_t y = area.top; y < area.bottom; ++y) {
    for (std::int32_t x = area.left; x < area.right; ++x) {
      const Colour c = surfacePixel(*frame, x, y);
      // The sum of the three channels serves as brightness; the lowest sum marks the pixel with
      // the most ink.
      const auto sum = [](Colour v) { return redOf(v) + greenOf(v) + blueOf(v); };
      if (sum(c) < sum(darkest)) {
        darkest = c;
      }
    }
  }
  EXPECT_LE(redOf(darkest), redOf(kControlText) + 24);
  EXPECT_LE(greenOf(darkest), greenOf(kControlText) + 24);
  EXPECT_LE(blueOf(darkest), blueOf(kControlText) + 24);
  ASSERT_TRUE(setWindowText(label, "cancelling..."));
  const std::int32_t cancelling = inkRight(area, kControlFace);
  EXPECT_GT(cancelling, rendering) << "the longer text did not replace the shorter";
  // An empty text must leave the plain face behind, which shows that a repaint also removes the
  // old glyphs.
  ASSERT_TRUE(setWindowText(label, ""));
  EXPECT_EQ(inkRight(area, kControlFace), area.left - 1);
}

TEST_F(Controls, ButtonClickNotifiesTheParentOnlyForAReleaseOverIt) {
  // (36, 12) is the middle of the 72 x 24 button.
  headless::click(screenOf(button, 36, 12));
  headless::pump();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].id, kIdCancel);
  EXPECT_EQ(commands[0].code, kButtonClickedCode);
  EXPECT_EQ(commands[0].control, button);
  EXPECT_EQ(focusWindow(), button);

  // Pressed, dragged off and released outside: no click.
  commands.clear();
  headless::mouseMove(screenOf(button, 36, 12));
  headless::mouseDown(0);
  headless::pump();
  // The capture taken on the press is what brings the later release to the button even when the
  // pointer is outside it.
  EXPECT_EQ(captureWindow(), button);
  // Column 100 lies beyond the button's width of 72.
  headless::mouseMove(screenOf(button, 100, 12));
  headless::mouseUp(0);
  headless::pump();
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(captureWindow(), nullptr);

  // A click on a disabled button does nothing.
  enableWindow(button, false);
  headless::click(screenOf(button, 36, 12));
  headless::pump();
  EXPECT_TRUE(commands.empty());

  enableWindow(button, true);
  // A sent message is handled before sendMessage returns, so the command can be counted without
  // pumping.
  sendMessage(button, kButtonClick, 0, 0);
  EXPECT_EQ(commands.size(), 1u);
}

TEST_F(Controls, ButtonLooksPressedWhileHeldAndShowsTheDefaultBorder) {
  EXPECT_EQ(pixel(200, 60), kControlAccent) << "default button border";
  // This point is (5, 4) within the button: inside both border lines and clear of the focus ring,
  // which runs 3 pixels in, so it shows the bare face.
  EXPECT_EQ(pixel(205, 64), kControlFace);
  headless::mouseMove(screenOf(button, 36, 12));
  headless::mouseDown(0);
  EXPECT_EQ(pixel(205, 64), kControlPressed);
  headless::mouseUp(0);
  EXPECT_EQ(pixel(205, 64), kControlFace);
  // The label is drawn in the middle.
  EXPECT_GT(inkRight({210, 64, 262, 80}, kControlFace), 220);
}

TEST_F(Controls, SpaceOnTheFocusedButtonClicksOnRelease) {
  // Keys go to the focused window, so the button needs the focus before the space bar can press
  // it.
  setFocus(button);
  headless::keyDown(kKeySpace);
  runDialogLoop();
  EXPECT_TRUE(commands.empty()) << "clicked on the press already";
  // A further key-down while the key is held must not add a click; the single command counted
  // below comes from the release.
  headless::keyDown(kKeySpace, true);
  headless::keyUp(kKeySpace);
  runDialogLoop();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].id, kIdCancel);
}

TEST_F(Controls, DialogKeysSendTheClassicCommands) {
  struct Case {
    std::uint32_t key;
    bool focusOnButton;
    std::uint32_t id;
  };
  // Escape cancels wherever the focus is; Enter presses the default button.
  const Case cases[] = {{kKeyEscape, true, kIdCancel},
                        {kKeyEscape, false, kIdCancel},
                        {kKeyReturn, true, kIdCancel},
                        {kKeyReturn, false, kIdCancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << (c.focusOnButton ? " on button" : ""));
    commands.clear();
    // With the focus on the dialog itself, the manager has to find the button on its own, by its
    // id for Escape and by its default style for Enter.
    setFocus(c.focusOnButton ? button : dialog);
    headless::pressKey(c.key);
    runDialogLoop();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, c.id);
    EXPECT_EQ(commands[0].control, button);
  }
  // Enter without any push button sends kIdOk.
  destroyWindow(button);
  button = nullptr;
  commands.clear();
  setFocus(dialog);
  headless::pressKey(kKeyReturn);
  runDialogLoop();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].id, kIdOk);
  EXPECT_EQ(commands[0].control, nullptr);
}

TEST_F(Controls, TabMovesTheFocusRoundTheTabStops) {
  const std::uint32_t style = kStyleChild | kStyleVisible | kStyleTabStop;
  // The tab order follows creation here: the cancel button, this one, then the disabled one, after
  // which it starts again at the cancel button.
  Window second =
      createWindow(0, kButtonClass, "again", style, 120, 60, 72, 24, dialog, 7, nullptr);
  Window skipped = createWindow(0, kButtonClass, "off", style, 40, 60, 72, 24, dialog, 8, nullptr);
  enableWindow(skipped, false);
  setFocus(button);
  headless::pressKey(kKeyTab);
  runDialogLoop();
  EXPECT_EQ(focusWindow(), second);
  headless::pressKey(kKeyTab);
  runDialogLoop();
  EXPECT_EQ(focusWindow(), button) << "round, past the disabled button";
  headless::keyDown(kKeyShift);
  headless::pressKey(kKeyTab);
  headless::keyUp(kKeyShift);
  runDialogLoop();
  EXPECT_EQ(focusWindow(), second);
  // Enter presses the focused button rather than the default one.
  commands.clear();
  // The focus is on the button with id 7 while the cancel button, id 2, has the default style, so
  // the id received tells which of the two was pressed.
  headless::pressKey(kKeyReturn);
  runDialogLoop();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].id, 7u);
}

TEST_F(Controls, DialogManagerLeavesOtherWindowsAlone) {
  // Has the dialog's class and procedure but is no descendant of it, so only the window tree can
  // tell the two apart.
  Window other = createWindow(0, "zemTestDialog", "other", kStyleCaption, 0, 0, 50, 50, nullptr,
                              0, nullptr);
  Message message;
  message.window = other;
  message.message = kMsgKeyDown;
  message.wParam = kKeyEscape;
  EXPECT_FALSE(isDialogMessage(dialog, message));
  EXPECT_TRUE(commands.empty());
  // A message without a window belongs to no dialog and must be refused too.
  message.window = nullptr;
  EXPECT_FALSE(isDialogMessage(dialog, message));
}

// Adds a tooltip owned by the dialog, with one tool registered. The same ToolInfo is reused for
// later messages, its owner and id naming the tool.
class Tooltip : public Controls {
 protected:
  void SetUp() override {
    Controls::SetUp();
    tip = createTooltip(dialog);
    ASSERT_NE(tip, nullptr);
    tool.flags = kToolTrack | kToolAbsolute;
    tool.owner = dialog;
    tool.id = 1;
    tool.text = "";
    ASSERT_EQ(sendMessage(tip, kTooltipAddTool, 0, reinterpret_cast<LParam>(&tool)), 1);
    // Adding the same owner and id a second time is refused with 0.
    EXPECT_EQ(sendMessage(tip, kTooltipAddTool, 0, reinterpret_cast<LParam>(&tool)), 0);
  }
  void show(const char* text, Point at) {
    tool.text = text;
    sendMessage(tip, kTooltipUpdateText, 0, reinterpret_cast<LParam>(&tool));
    // Text and position are set before activation, so the tip first appears with its final size
    // and place.
    sendMessage(tip, kTooltipTrackPosition, 0, packPoint(at.x, at.y));
    sendMessage(tip, kTooltipTrackActivate, 1, reinterpret_cast<LParam>(&tool));
    headless::pump();
  }

  Window tip = nullptr;
  ToolInfo tool;
};

TEST_F(Tooltip, ShowsTheTextAtTheTrackedPointWithoutTakingTheFocus) {
  setFocus(button);
  EXPECT_FALSE(isWindowVisible(tip));
  show("+24.00 st", {300, 200});
  EXPECT_TRUE(isWindowVisible(tip));
  EXPECT_EQ(focusWindow(), button);
  const Rect placed = windowRect(tip);
  EXPECT_EQ(placed.left, 300);
  EXPECT_EQ(placed.top, 200);
  const Size text = measureUiText("+24.00 st");
  EXPECT_EQ(rectWidth(placed), text.width + 2 * kTooltipPaddingX);
  EXPECT_EQ(rectHeight(placed), text.height + 2 * kTooltipPaddingY);
  // The dialog ends at row 192, above this point, so once the tip is passed over no window is left
  // to find.
  EXPECT_EQ(windowFromPoint({302, 202}), nullptr) << "the tip lets the mouse through";

  const Surface* frame = windowFramebuffer(tip);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(surfacePixel(*frame, 0, 0), kTooltipFace);
  int bright = 0;
  for (const Colour pixel : frame->pixels) {
    // The face has a red value of 40 and the text 255, so values above 200 come from well-covered
    // glyph pixels.
    bright += redOf(pixel) > 200 ? 1 : 0;
  }
  EXPECT_GT(bright, 10) << "no text on the tip";

  // Following the mouse and a longer text resize and move it.
  show("100.00%", {320, 210});
  EXPECT_EQ(windowRect(tip).left, 320);
  show("1000.00% and more", {320, 210});
  EXPECT_GT(rectWidth(windowRect(tip)), rectWidth(placed));

  sendMessage(tip, kTooltipTrackActivate, 0, reinterpret_cast<LParam>(&tool));
  EXPECT_FALSE(isWindowVisible(tip));
}

TEST_F(Tooltip, IsATooltipByItsClassAloneHoweverItIsCreated) {
  // No extended style is passed, so the flags checked below can only come from the registered
  // class.
  Window byName = createWindow(0, kTooltipClass, nullptr, kStylePopup, 0, 0, 10, 10, dialog, 0,
                               nullptr);
  ASSERT_NE(byName, nullptr);
  for (Window w : {tip, byName}) {
    EXPECT_EQ(headless::nativeWindowKind(w), TopLevelKind::kTooltip);
    const std::uint32_t ex = windowExStyle(w);
    EXPECT_EQ(ex & (kExStyleTransparent | kExStyleNoActivate | kExStyleTopmost),
              kExStyleTransparent | kExStyleNoActivate | kExStyleTopmost);
  }
  setFocus(button);
  showWindow(byName, kShow);
  EXPECT_EQ(focusWindow(), button) << "showing it takes no focus";
}

TEST_F(Tooltip, StaysInsideTheWorkArea) {
  const Rect area = workArea({0, 0});
  // The tracked point leaves 5 pixels to the right and 2 below, too few for the tip, so it has to
  // be moved back until its edges meet those of the work area.
  show("+24.00 st", {area.right - 5, area.bottom - 2});
  const Rect placed = windowRect(tip);
  EXPECT_EQ(placed.right, area.right);
  EXPECT_EQ(placed.bottom, area.bottom);
  // A point beyond the left and top edges is brought inside as well, not just an overhang at the
  // right and bottom.
  show("+24.00 st", {area.left - 50, area.top - 50});
  EXPECT_EQ(windowRect(tip).left, area.left);
  EXPECT_EQ(windowRect(tip).top, area.top);
}

TEST_F(Tooltip, TextIsCutAtItsBufferSizeAndUnknownToolsAreIgnored) {
  const std::string overlong(200, 'x');
  show(overlong.c_str(), {10, 10});
  // Of the 200 characters 79 remain, as one place of the 80 is kept for the terminator; the
  // padding adds 6 pixels on each side.
  EXPECT_EQ(rectWidth(windowRect(tip)),
            measureUiText(std::string(kToolTextSize - 1, 'x').c_str()).width +
                2 * kTooltipPaddingX);
  ToolInfo stranger = tool;
  // Only the id differs from the registered tool, so the request to hide must have no effect and
  // the tip stays visible.
  stranger.id = 99;
  sendMessage(tip, kTooltipTrackActivate, 0, reinterpret_cast<LParam>(&stranger));
  EXPECT_TRUE(isWindowVisible(tip));
}

}  // namespace
}  // namespace zem::platform
