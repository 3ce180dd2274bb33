// With no display the desktop backend does not start, so that a program
// says so instead of running on one of SDL's drivers that show nothing;
// those serve only when asked for by name.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/message_loop.h"

namespace zem::platform {
namespace {

TEST(DesktopWithoutDisplay, RefusesToStartUnlessAnInvisibleDriverIsNamed) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_FALSE(startPlatform());
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_TRUE(startPlatform());
  shutdownPlatform();
}

}  // namespace
}  // namespace zem::platform
