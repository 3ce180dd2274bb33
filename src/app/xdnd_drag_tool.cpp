// zem-xdnd-drag: drags files onto an X window as a file manager would, for
// the Xvfb test of the program. Built with the tests, never installed.
//
// usage: zem-xdnd-drag WINDOW ROOT_X ROOT_Y FILE...
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/desktop/xdnd_source_test_util.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fputs("usage: zem-xdnd-drag WINDOW ROOT_X ROOT_Y FILE...\n", stderr);
    return 2;
  }
  const unsigned long window = std::strtoul(argv[1], nullptr, 0);
  const zem::platform::Point root{std::atoi(argv[2]), std::atoi(argv[3])};
  std::string uris;
  for (int i = 4; i < argc; ++i) uris += std::string("file://") + argv[i] + "\r\n";
  // The target is another process: waiting is all there is to do.
  const auto result = zem::platform::x11test::dragUriList(
      window, root, uris, [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
  if (!result.failure.empty()) {
    std::fprintf(stderr, "zem-xdnd-drag: %s\n", result.failure.c_str());
    return 1;
  }
  return 0;
}
