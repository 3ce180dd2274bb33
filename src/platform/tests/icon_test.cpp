// Window icons: both sizes reach the desktop with every pixel's opacity.

#include "platform/tests/recorder.h"

namespace zem::platform::testing {
namespace {

using Icons = PlatformTest;

// Every pixel different, with opaque, half and fully transparent ones, so
// that a swapped channel, a lost alpha or a flipped row shows.
Surface patterned(std::int32_t size, std::uint32_t seed) {
  Surface icon;
  createSurface(icon, size, size);
  for (std::int32_t y = 0; y < size; ++y) {
    for (std::int32_t x = 0; x < size; ++x) {
      const std::uint32_t alphas[] = {255, 128, 0, 1};
      // Row 0 repeats 255, 128, 0, 1 and row 1 starts two steps later with 0, 1, 255, 128, so
      // neighbouring rows differ in opacity too. rgba keeps the low byte of each channel: at x =
      // 31 with seed 40, red is 257 and is stored as 1.
      icon.pixels[static_cast<std::size_t>(y * size + x)] =
          rgba(x * 7 + seed, y * 5 + seed, x + y, alphas[(x + 2 * y) % 4]);
    }
  }
  return icon;
}

void expectIcons(const std::vector<Surface>& shown, const std::vector<const Surface*>& given) {
  // Stops before the loop when the counts differ, since given is indexed by the positions of
  // shown. The assertion leaves only this helper; the calling test goes on.
  ASSERT_EQ(shown.size(), given.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].width, given[i]->width) << "icon " << i;
    EXPECT_EQ(shown[i].height, given[i]->height) << "icon " << i;
    EXPECT_EQ(shown[i].pixels, given[i]->pixels) << "icon " << i;
  }
}

TEST_F(Icons, BothSizesReachTheDesktopPixelForPixelWithTheirOpacity) {
  Spy& t = spy("t");
  Window w = topLevel(t, {100, 100, 300, 300});
  const Surface small = patterned(16, 3);
  const Surface large = patterned(32, 40);
  setWindowIcon(w, small, large);
  testdriver::pump();
  expectIcons(testdriver::shownIcons(w), {&small, &large});
}

TEST_F(Icons, EachCallReplacesTheIconsAndAnEmptySurfaceGivesNoIconOfThatSize) {
  Spy& t = spy("t");
  Window w = topLevel(t, {100, 100, 300, 300});
  const Surface small = patterned(16, 9);
  const Surface large = patterned(32, 11);
  // A default surface is 0 x 0 without pixels, which setWindowIcon takes as no icon of that size.
  const Surface none;
  struct Case {
    const char* name;
    const Surface& small;
    const Surface& large;
    std::vector<const Surface*> shown;
  };
  // The cases run on one window and build on each other: "large only" also proves that the small
  // icon of the case before is gone, and "neither" starts from a window that has both.
  for (const Case& c :
       {Case{"small only", small, none, {&small}}, Case{"large only", none, large, {&large}},
        Case{"both again", small, large, {&small, &large}}, Case{"neither", none, none, {}}}) {
    SCOPED_TRACE(c.name);
    setWindowIcon(w, c.small, c.large);
    testdriver::pump();
    expectIcons(testdriver::shownIcons(w), c.shown);
  }
}

TEST_F(Icons, AChildWindowHasNoIconsOfItsOwn) {
  Spy& t = spy("t");
  Spy& c = spy("c");
  Window w = topLevel(t, {100, 100, 300, 300});
  Window inner = child(c, w, {0, 0, 50, 50});
  const Surface small = patterned(16, 1);
  const Surface large = patterned(32, 2);
  setWindowIcon(w, small, large);
  // The seeds differ from those above, so if the child's icons reached the top-level window, the
  // pixel comparison would show it.
  setWindowIcon(inner, patterned(16, 77), patterned(32, 78));
  testdriver::pump();
  expectIcons(testdriver::shownIcons(w), {&small, &large});
}

}  // namespace
}  // namespace zem::platform::testing
