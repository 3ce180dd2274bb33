/*
 * Checks the pictures first as text, then as surfaces, and last as the icons of a window. Only the
 * last test needs the platform, which it starts and shuts down itself.
 */
#include "app/window_icons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless/headless.h"
#include "platform/message_loop.h"

namespace zem {
namespace {

using platform::alphaOf;
using platform::Colour;
using platform::surfacePixel;

constexpr IconArt kArts[] = {IconArt::kSmall, IconArt::kLarge};

TEST(WindowIcons, EveryRowIsTheIconsWidthInKnownInks) {
  for (IconArt art : kArts) {
    const std::int32_t size = iconArtSize(art);
    for (std::int32_t row = 0; row < size; ++row) {
      const char* text = iconArtRow(art, row);
      // Stops the test on a wrong length, because the loop below reads size characters and would
      // run past a short row.
      ASSERT_EQ(std::strlen(text), static_cast<std::size_t>(size))
          << "size " << size << " row " << row;
      for (std::int32_t x = 0; x < size; ++x) {
        Colour colour;
        EXPECT_TRUE(iconInk(text[x], colour))
            << "size " << size << " row " << row << ": '" << text[x] << "' is no ink";
      }
    }
  }
}

// What makes them icons rather than squares: open corners, a solid tile and
// a shadow that lets the desktop's colour through.
TEST(WindowIcons, CornersAreOpenTheTileSolidAndTheShadowSeeThrough) {
  for (IconArt art : kArts) {
    const platform::Surface icon = iconSurface(art);
    const std::int32_t n = iconArtSize(art);
    ASSERT_EQ(icon.width, n);
    ASSERT_EQ(icon.height, n);
    SCOPED_TRACE("size " + std::to_string(n));
    EXPECT_EQ(alphaOf(surfacePixel(icon, 0, 0)), 0u);
    EXPECT_EQ(alphaOf(surfacePixel(icon, n - 1, 0)), 0u);
    EXPECT_EQ(alphaOf(surfacePixel(icon, 0, n - 1)), 0u);
    // In the small picture this is row 8, column 8, a 'Y'; in the large one row 16, column 16, a
    // 'B'. Both inks have opacity 255.
    EXPECT_EQ(alphaOf(surfacePixel(icon, n / 2, n / 2)), 255u);
    bool seeThrough = false;
    // Open and solid pixels are both ruled out, so only the shadow ink with its 80 can satisfy
    // this.
    for (Colour c : icon.pixels) seeThrough = seeThrough || (alphaOf(c) > 0 && alphaOf(c) < 255);
    EXPECT_TRUE(seeThrough);
  }
}

TEST(WindowIcons, EnlargedIconsRepeatEachPixel) {
  const platform::Surface one = iconSurface(IconArt::kSmall);
  const platform::Surface three = iconSurface(IconArt::kSmall, 3);
  ASSERT_EQ(three.width, 48);
  ASSERT_EQ(three.height, 48);
  for (std::int32_t y = 0; y < 48; ++y) {
    for (std::int32_t x = 0; x < 48; ++x) {
      // An assertion, so the first wrong pixel ends the test instead of up to 2304 being reported.
      ASSERT_EQ(surfacePixel(three, x, y), surfacePixel(one, x / 3, y / 3)) << x << "," << y;
    }
  }
  EXPECT_EQ(iconSurface(IconArt::kLarge, 0).width, 0);
}

TEST(WindowIcons, AWindowGetsTheSizesItsIconNumbersAskFor) {
  ASSERT_TRUE(platform::startPlatform());
  platform::WindowClass c;
  c.name = "iconTest";
  c.procedure = &platform::defaultWindowProc;
  ASSERT_TRUE(platform::registerClass(c));
  platform::Window w = platform::createWindow(0, "iconTest", "", platform::kStyleOverlapped, 0, 0,
                                              100, 100, nullptr, 0, nullptr);
  ASSERT_NE(w, nullptr);
  const platform::Surface small = iconSurface(IconArt::kSmall);
  const platform::Surface large = iconSurface(IconArt::kLarge);
  // Stands for a size that was left out: its pixels are what the window should then show.
  const platform::Surface none;
  // Holds the surfaces by reference, so they have to outlive the loop.
  struct Case {
    std::uint32_t bigId, smallId;
    const platform::Surface& large;
    const platform::Surface& small;
  };
  // The cases share one window, so {1, 0} after {1, 2} also checks that the earlier small icon is
  // taken away again.
  for (const Case& k : {Case{1, 2, large, small}, Case{1, 0, large, none}, Case{0, 2, none, small},
                        Case{0, 0, none, none}}) {
    SCOPED_TRACE(std::to_string(k.bigId) + " " + std::to_string(k.smallId));
    setWindowIcons(w, k.bigId, k.smallId);
    EXPECT_EQ(platform::headless::shownIcon(w, true).pixels, k.large.pixels);
    EXPECT_EQ(platform::headless::shownIcon(w, false).pixels, k.small.pixels);
  }
  platform::shutdownPlatform();
}

}  // namespace
}  // namespace zem
