#pragma once
// What the toolkit's window tests share: the headless platform with the
// toolkit started, a host window at a known place on the screen, panels in
// static storage (the toolkit keeps their addresses, as the program's are
// static), and a record of every notification.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/geometry.h"
#include "platform/headless/headless.h"
#include "platform/message_loop.h"
#include "platform/window.h"
#include "ui/builtin_font.h"
#include "ui/panel.h"
#include "ui/toolkit.h"
#include "ui/units.h"

namespace zem::ui::testing {

struct Notification {
  std::int32_t index;
  std::int32_t code;
  bool shifted;  // listChoiceShifted during the call
  friend bool operator==(const Notification&, const Notification&) = default;
};

inline std::vector<Notification>& notifications() {
  static std::vector<Notification> list;
  return list;
}

inline std::int32_t recordNotification(Panel* panel, std::int32_t index, std::int32_t code) {
  notifications().push_back({index, code, panel->listChoiceShifted});
  return 0;
}

// The codes received since the last call, in order, for one index.
inline std::vector<std::int32_t> codesFor(std::int32_t index) {
  std::vector<std::int32_t> codes;
  for (const Notification& n : notifications()) {
    if (n.index == index && n.code != 7) codes.push_back(n.code);
  }
  return codes;
}

inline Panel& staticPanel(std::int32_t slot) {
  static Panel panels[16];
  return panels[slot];
}

class PanelTest : public ::testing::Test {
 protected:
  // The host's client area starts here on the screen.
  static constexpr platform::Point kHostOrigin{100, 100};

  void SetUp() override {
    ASSERT_TRUE(platform::startPlatform());
    ASSERT_TRUE(startToolkit(builtInFont()));
    storeUiScale(1);
    platform::WindowClass host;
    host.name = "toolkitTestHost";
    host.procedure = platform::defaultWindowProc;
    host.hasBackground = true;
    ASSERT_TRUE(platform::registerClass(host));
    hostWindow =
        platform::createWindow(0, "toolkitTestHost", "host", platform::kStyleVisible, kHostOrigin.x,
                               kHostOrigin.y, 800, 800, nullptr, 0, nullptr);
    ASSERT_NE(hostWindow, nullptr);
    notifications().clear();
  }

  void TearDown() override {
    finishToolkit();
    platform::shutdownPlatform();
    storeUiScale(1);
  }

  // A fresh panel in a static slot, at (x, y) units in the host.
  Panel& makePanel(std::int32_t slot = 0, std::int32_t x = 0, std::int32_t y = 0,
                   std::int32_t width = 182, std::int32_t height = 200) {
    Panel& p = staticPanel(slot);
    p = Panel{};
    EXPECT_NE(createPanel(&p, hostWindow, 1 + slot, x, y, width, height, recordNotification),
              nullptr);
    return p;
  }

  // The screen point of a unit position in the panel (the unit's top-left pixel).
  platform::Point at(const Panel& p, std::int32_t x, std::int32_t y) const {
    return platform::clientToScreen(p.window, {x * uiScale(), y * uiScale()});
  }
  void moveTo(const Panel& p, std::int32_t x, std::int32_t y) {
    platform::headless::mouseMove(at(p, x, y));
    platform::headless::pump();
  }
  // A click on its own: long enough after the last one not to make a double.
  void clickAt(const Panel& p, std::int32_t x, std::int32_t y, std::int32_t button = 0) {
    platform::headless::advanceClock(1000);
    platform::headless::click(at(p, x, y), button);
    platform::headless::pump();
  }
  void key(std::uint32_t k) {
    platform::headless::pressKey(k);
    platform::headless::pump();
  }
  // Paints everything that is invalid and returns the host's pixels.
  const platform::Surface& shown() {
    platform::headless::pump();
    return *platform::windowFramebuffer(hostWindow);
  }

  platform::Window hostWindow = nullptr;
};

}  // namespace zem::ui::testing
