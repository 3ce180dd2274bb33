// Shows one desktop dialog, for the test that answers it with xdotool under
// Xvfb as a user would, and prints what came back:
//   zem_dialog_probe open
//   zem_dialog_probe save <initial name>
//   zem_dialog_probe message <text>
// Output: "result <-1|0|1>", the chosen path on "path <...>", and what our
// window got while the dialog was open: "posted <n>" messages posted from
// another thread, "timers <n>" ticks of its 50 ms timer and "paints <n>"
// paints (each tick invalidates it).

#include <cstdio>
#include <cstring>

#include "platform/dialogs.h"
#include "platform/event.h"
#include "platform/file.h"
#include "platform/message_loop.h"
#include "platform/thread.h"
#include "platform/window.h"

namespace zem::platform {
namespace {

constexpr std::uint32_t kPing = kMsgApp + 7;
constexpr std::uintptr_t kTick = 1;

struct Seen {
  int pings = 0;
  int timers = 0;
  int paints = 0;
};
Seen seen;

LResult probeProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case kPing:
      seen.pings += 1;
      return 0;
    case kMsgTimer:
      seen.timers += 1;
      invalidateRect(window, nullptr, false);
      return 0;
    case kMsgPaint:
      seen.paints += 1;
      break;
    default:
      break;
  }
  return defaultWindowProc(window, message, wParam, lParam);
}

struct Poster {
  Window window;
  EventHandle stop;
};

// Posts a message every 100 ms until told to stop, as a worker would.
std::uint32_t post(void* parameter) {
  Poster* poster = static_cast<Poster*>(parameter);
  while (waitEvent(poster->stop, 100) == WaitResult::kTimeout) {
    postMessage(poster->window, kPing, 0, 0);
  }
  return 0;
}

int run(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s open | save <name> | message <text>\n", argv[0]);
    return 2;
  }
  const bool windows = startPlatform();
  Window owner = nullptr;
  if (windows) {
    WindowClass probeClass;
    probeClass.name = "zemDialogProbe";
    probeClass.procedure = probeProc;
    registerClass(probeClass);
    owner = createWindow(0, "zemDialogProbe", "probe", kStyleCaption | kStyleVisible, 0, 0, 120,
                         80, nullptr, 0, nullptr);
  }
  if (owner != nullptr) {
    // Whatever painting happened before the dialog does not count.
    dispatchPendingMessages();
    setTimer(owner, kTick, 50);
  }
  seen = Seen{};
  Poster poster{owner, createEvent(true, false)};
  ThreadHandle thread = owner != nullptr ? startThread(post, &poster) : nullptr;

  const FileFilter filters[] = {{"wave audio (*.wav)", "*.wav"}, {"all files", "*.*"}};
  char name[kPathSize] = "";
  DialogResult result;
  const char* mode = argv[1];
  if (std::strcmp(mode, "message") == 0) {
    result = showMessageBox(owner, "zem", argc > 2 ? argv[2] : "", MessageIcon::kError);
  } else {
    FileDialogOptions options;
    options.owner = owner;
    options.filters = filters;
    options.filterCount = 2;
    options.defaultExtension = "wav";
    options.save = std::strcmp(mode, "save") == 0;
    options.title = options.save ? "save" : "open";
    options.confirmOverwrite = options.save;
    if (options.save && argc > 2) {
      std::snprintf(name, sizeof name, "%s", argv[2]);
    }
    result = showFileDialog(options, name, sizeof name);
  }
  const Seen during = seen;
  setEvent(poster.stop);
  if (thread != nullptr) {
    joinThread(thread);
  }
  closeEvent(poster.stop);
  std::printf("result %d\n", static_cast<int>(result));
  if (result == DialogResult::kOk && mode[0] != 'm') {
    std::printf("path %s\n", name);
  }
  std::printf("posted %d\ntimers %d\npaints %d\n", during.pings, during.timers, during.paints);
  std::printf("owner %s\n", owner == nullptr ? "none" : isWindowEnabled(owner) ? "enabled"
                                                                               : "disabled");
  std::fflush(stdout);
  if (windows) {
    shutdownPlatform();
  }
  return 0;
}

}  // namespace
}  // namespace zem::platform

int main(int argc, char** argv) {
  return zem::platform::run(argc, argv);
}
