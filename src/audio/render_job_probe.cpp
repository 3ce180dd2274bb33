// Playback and the render job on the desktop backend, driven by
// render_job_xvfb_test.sh on a real X server: a main window that first plays
// INPUT to its end, then renders it to TARGET, slowed down to a few seconds,
// with the progress window over it. Reports on stdout, one line each:
// "played MESSAGE" when the player's end message came, "shown X Y" once the
// progress window is up (its client origin on the screen), then "ended
// MESSAGE CANCELLED" before it quits (MESSAGE "none" when there was nothing
// to show).
// Usage: render_job_probe INPUT TARGET

#include <chrono>
#include <cstdio>
#include <thread>

#include "audio/job_progress.h"
#include "audio/playback.h"
#include "audio/player.h"
#include "audio/render_job.h"
#include "audio/settings_snapshot.h"
#include "audio/source.h"
#include "platform/message_loop.h"

namespace {

namespace pf = zem::platform;

// A render that takes seconds instead of milliseconds, so that a person (or
// xdotool) has time to press Escape.
bool slowProgress(void* userData, double fraction) {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return zem::reportProgress(userData, fraction);
}

struct Probe {
  zem::Source source;
  zem::SettingsSnapshot snapshot;
  const char* target = nullptr;
};
Probe probe;

void startSlowRender(pf::Window window) {
  zem::renderJob().progressFn = slowProgress;
  const char* message = nullptr;
  if (!zem::startRender(zem::renderJob(), zem::jobProgress(), window, probe.source, probe.snapshot,
                        probe.target, &message)) {
    std::printf("ended %s 0\n", message);
    std::fflush(stdout);
    pf::postQuitMessage(1);
  }
}

pf::LResult mainProc(pf::Window window, std::uint32_t message, pf::WParam wParam,
                     pf::LParam lParam) {
  if (message == zem::kPlaybackEndMessage && wParam == zem::playerGeneration()) {
    const char* failure = zem::playerMessage();
    zem::stopPlayer();
    std::printf("played %s\n", failure != nullptr ? failure : "none");
    std::fflush(stdout);
    startSlowRender(window);
    return 0;
  }
  if (message == zem::kRenderEndMessage) {
    const char* shown = zem::finishRender(zem::renderJob());
    std::printf("ended %s %d\n", shown != nullptr ? shown : "none",
                zem::jobProgress().cancelled.load());
    std::fflush(stdout);
    pf::postQuitMessage(0);
    return 0;
  }
  return pf::defaultWindowProc(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: render_job_probe INPUT TARGET\n");
    return 2;
  }
  probe.target = argv[2];
  const char* message = nullptr;
  if (!zem::loadSource(probe.source, argv[1], &message, nullptr, nullptr)) {
    std::fprintf(stderr, "render_job_probe: %s\n", message);
    return 1;
  }
  if (!pf::startPlatform()) return 1;
  pf::WindowClass mainClass;
  mainClass.name = "zemRenderJobProbe";
  mainClass.procedure = mainProc;
  mainClass.hasBackground = true;
  mainClass.background = pf::rgb(40, 40, 40);
  pf::registerClass(mainClass);
  const pf::Window window =
      pf::createWindow(0, "zemRenderJobProbe", "zem", pf::kStyleOverlapped | pf::kStyleCaption,
                       pf::kUseDefault, pf::kUseDefault, 364, 400, nullptr, 0, nullptr);
  pf::showWindow(window, pf::kShow);

  if (!zem::startPlayback(window, probe.source, probe.snapshot)) {
    std::fprintf(stderr, "render_job_probe: %s\n", zem::playerMessage());
    return 1;
  }
  bool announced = false;
  pf::Message m;
  while (pf::getMessage(m) > 0) {
    if (!zem::progressDialogMessage(zem::jobProgress(), m)) {
      pf::translateMessage(m);
      pf::dispatchMessage(m);
    }
    const pf::Window popup = zem::jobProgress().popup;
    if (!announced && popup != nullptr && pf::isWindowVisible(popup)) {
      announced = true;
      const pf::Point origin = pf::clientToScreen(popup, {0, 0});
      std::printf("shown %d %d\n", origin.x, origin.y);
      std::fflush(stdout);
    }
  }
  zem::shutdownPlayer();
  pf::shutdownPlatform();
  zem::destroySource(probe.source);
  return 0;
}
