// Starting GTK for the dialogs must not change how the program writes
// numbers, and GTK's settings name the desktop's font. GTK opens its display
// once per process, at the first call, so every test points it at a private
// Xvfb first, whichever test runs first.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/desktop/desktop_dialogs.h"
#include "platform/desktop/x11_test_input.h"

namespace zem::platform {
namespace {

TEST(GtkDialogs, StartingGtkKeepsTheNumberFormatAndTakesTheUsersCharacterSet) {
  // C.UTF-8 is present on every Debian system and differs from "C", so a
  // change of LC_NUMERIC shows even without other locales installed.
  setenv("LC_ALL", "C.UTF-8", 1);
  // The locale is set before GTK looks for a display, so this holds without
  // Xvfb too.
  x11test::startPrivateServer();
  nativeDialogsAvailable();
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), "C.UTF-8");
  char number[16];
  std::snprintf(number, sizeof number, "%.1f", 2.5);
  EXPECT_STREQ(number, "2.5");
}

TEST(GtkDialogs, DesktopFontIsAPangoDescriptionWhenGtkRuns) {
  if (!x11test::startPrivateServer()) GTEST_SKIP() << "needs Xvfb (package xvfb)";
  ASSERT_TRUE(nativeDialogsAvailable());
  char name[128];
  ASSERT_TRUE(desktopFontName(name, sizeof name));
  PangoFontDescription* standard = pango_font_description_from_string(name);
  EXPECT_NE(pango_font_description_get_family(standard), nullptr) << name;
  EXPECT_GT(pango_font_description_get_size(standard), 0) << name;
  pango_font_description_free(standard);

  // What the desktop's settings say, as a settings daemon would change it.
  g_object_set(gtk_settings_get_default(), "gtk-font-name", "DejaVu Sans Bold 13", nullptr);
  ASSERT_TRUE(desktopFontName(name, sizeof name));
  EXPECT_STREQ(name, "DejaVu Sans Bold 13");
  char tight[sizeof "DejaVu Sans Bold 13"];
  EXPECT_TRUE(desktopFontName(tight, sizeof tight));
  char tiny[sizeof "DejaVu Sans Bold 13" - 1];
  EXPECT_FALSE(desktopFontName(tiny, sizeof tiny));
}

}  // namespace
}  // namespace zem::platform
