// Writes ZEM's icon at one of the desktop's icon sizes as a PNG with its
// transparency, for the icon theme the install puts in place. Sizes that are
// multiples of 32 enlarge the large picture, other multiples of 16 the small
// one, pixel for pixel, so that no size is blurred.
// Usage: zem_icon_png <size> <file.png>

#include <cstdio>
#include <cstdlib>

#include "app/window_icons.h"
#include "platform/headless/headless.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zem_icon_png <size> <file.png>\n");
    return 2;
  }
  const long size = std::strtol(argv[1], nullptr, 10);
  if (size < 16 || size > 1024 || size % 16 != 0) {
    std::fprintf(stderr, "zem_icon_png: %s is no multiple of 16 from 16 to 1024\n", argv[1]);
    return 2;
  }
  const zem::IconArt art = size % 32 == 0 ? zem::IconArt::kLarge : zem::IconArt::kSmall;
  const auto scale = static_cast<std::int32_t>(size / zem::iconArtSize(art));
  if (!zem::platform::headless::savePngWithAlpha(zem::iconSurface(art, scale), argv[2])) {
    std::fprintf(stderr, "zem_icon_png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
