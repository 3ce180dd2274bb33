// Drops a file on a window through XDND, as a file manager does, and reports
// how long it takes until a region of the screen changes: with the region in
// the graph, the time from the drop to the sound's waveform on screen.
// usage: drop_to_waveform WINDOW ROOT_X ROOT_Y FILE LEFT TOP WIDTH HEIGHT
//   WINDOW: the X window id; ROOT_X, ROOT_Y: the drop point on the screen;
//   LEFT TOP WIDTH HEIGHT: the watched region, in screen coordinates.
// Prints "drop to change: N ms" and exits 0, or exits 1 after 30 s.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/xdnd_source_test_util.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

std::vector<unsigned long> region(Display* display, int left, int top, int width, int height) {
  std::vector<unsigned long> pixels;
  XImage* image =
      XGetImage(display, DefaultRootWindow(display), left, top, static_cast<unsigned>(width),
                static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(XGetPixel(image, x, y));
  }
  XDestroyImage(image);
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr,
                 "usage: drop_to_waveform WINDOW ROOT_X ROOT_Y FILE LEFT TOP WIDTH HEIGHT\n");
    return 2;
  }
  const unsigned long window = std::strtoul(argv[1], nullptr, 0);
  const zem::platform::Point drop{std::atoi(argv[2]), std::atoi(argv[3])};
  const std::string uri = std::string("file://") + argv[4] + "\r\n";
  const int left = std::atoi(argv[5]), top = std::atoi(argv[6]);
  const int width = std::atoi(argv[7]), height = std::atoi(argv[8]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "drop_to_waveform: no display\n");
    return 2;
  }
  const std::vector<unsigned long> before = region(display, left, top, width, height);
  const auto start = std::chrono::steady_clock::now();
  const zem::platform::x11test::XdndDragResult result = zem::platform::x11test::dragUriList(
      window, drop, uri, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
  if (!result.failure.empty()) {
    std::fprintf(stderr, "drop_to_waveform: the drop failed: %s\n", result.failure.c_str());
    return 1;
  }
  for (;;) {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    if (region(display, left, top, width, height) != before) {
      std::printf("drop to change: %lld ms\n", static_cast<long long>(ms));
      return 0;
    }
    if (ms > 30000) {
      std::fprintf(stderr, "drop_to_waveform: nothing changed in 30 s\n");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
