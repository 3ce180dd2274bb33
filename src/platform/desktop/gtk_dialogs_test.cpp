// Starting GTK for the dialogs must not change how the program writes
// numbers. Runs with or without a display: GTK sets the locale before it
// looks for one.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/desktop/desktop_dialogs.h"

namespace zem::platform {
namespace {

TEST(GtkDialogs, StartingGtkKeepsTheNumberFormatAndTakesTheUsersCharacterSet) {
  // C.UTF-8 is present on every Debian system and differs from "C", so a
  // change of LC_NUMERIC shows even without other locales installed.
  setenv("LC_ALL", "C.UTF-8", 1);
  nativeDialogsAvailable();
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), "C.UTF-8");
  char number[16];
  std::snprintf(number, sizeof number, "%.1f", 2.5);
  EXPECT_STREQ(number, "2.5");
}

TEST(GtkDialogs, DesktopFontIsAPangoDescriptionWhenGtkRuns) {
  char name[128];
  if (!nativeDialogsAvailable()) {
    EXPECT_FALSE(desktopFontName(name, sizeof name));
    GTEST_SKIP() << "no display for GTK";
  }
  ASSERT_TRUE(desktopFontName(name, sizeof name));
  EXPECT_GT(std::string(name).size(), 2u);
  char tiny[2];
  EXPECT_FALSE(desktopFontName(tiny, sizeof tiny));
}

}  // namespace
}  // namespace zem::platform
