// The controls take the font the desktop's settings name, on a private X
// server where the test sets GTK's font itself.

#include "platform/desktop/desktop_ui_font.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/controls/ui_text.h"
#include "platform/desktop/desktop_dialogs.h"
#include "platform/desktop/x11_test_input.h"

namespace zem::platform {
namespace {

TEST(DesktopUiFont, TheControlsTakeTheFontOfGtksSettings) {
  if (!x11test::startPrivateServer()) GTEST_SKIP() << "needs Xvfb (package xvfb)";
  ASSERT_TRUE(nativeDialogsAvailable());
  g_object_set(gtk_settings_get_default(), "gtk-font-name", "Sans 20", nullptr);
  const char* text = "Rendering voice.wav";
  setUiFont("Sans 20");
  const Size large = measureUiText(text);
  setUiFont(nullptr);
  const Size standard = measureUiText(text);
  ASSERT_GT(large.height, standard.height) << "the fonts must differ for the test to show";

  EXPECT_TRUE(useDesktopUiFont());
  EXPECT_EQ(measureUiText(text).width, large.width);
  EXPECT_EQ(measureUiText(text).height, large.height);
  setUiFont(nullptr);
}

}  // namespace
}  // namespace zem::platform
