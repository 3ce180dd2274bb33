// zem: the desktop program. usage: zem [FILE]
#include <cstdio>
#include <cstring>

#include "app/main_window.h"
#include "app/run_application.h"
#include "app/zem_app.h"

namespace {

constexpr const char* kUsage =
    "usage: zem [FILE]\n"
    "Granular time-stretching and pitch-shifting of WAVE files.\n"
    "FILE, a WAVE file, is opened at start as if dropped on the window.\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  const char* file = nullptr;
  bool options = true;  // until "--", for a file whose name starts with "-"
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (options && std::strcmp(arg, "--") == 0) {
      options = false;
    } else if (options && std::strcmp(arg, "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (options && std::strcmp(arg, "--version") == 0) {
      std::printf("zem %s\n", ZEM_VERSION);
      return 0;
    } else if ((options && arg[0] == '-' && arg[1] != '\0') || file != nullptr) {
      // Reached by an unknown option or by a second file name. A lone "-" counts as a file name,
      // and after "--" so does "--help".
      std::fputs(kUsage, stderr);
      return 2;
    } else {
      file = arg;
    }
  }

  zem::AppDescriptor descriptor;
  zem::initZemDescriptor(descriptor);
  // Stays the exit code if startApplication fails without storing one of its own.
  int result = 1;
  if (!zem::startApplication(descriptor, zem::platform::kShowDefault, &result)) return result;
  // Only after a successful start, and before the message loop begins to run.
  if (file != nullptr) zem::openSoundFile(file);
  // The loop is an argument, so it runs to its end before finishApplication is entered with its
  // result.
  return zem::finishApplication(descriptor, true, zem::runMessageLoop(descriptor));
}
