// Time from stopPlayer to the playback thread joined, over repeated starts
// of live playback on the desktop's audio device. Prints one line per run
// and the median and largest times in milliseconds.
// Usage: playback_stop_bench INPUT.wav [RUNS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "audio/playback.h"
#include "audio/player.h"
#include "audio/settings_snapshot.h"
#include "audio/source.h"
#include "platform/message_loop.h"

namespace pf = zem::platform;

namespace {

pf::LResult quietProc(pf::Window window, std::uint32_t message, pf::WParam wParam,
                      pf::LParam lParam) {
  return pf::defaultWindowProc(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: playback_stop_bench INPUT.wav [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
  zem::Source source;
  const char* message = nullptr;
  if (!zem::loadSource(source, argv[1], &message, nullptr, nullptr)) {
    std::fprintf(stderr, "playback_stop_bench: %s\n", message);
    return 1;
  }
  if (!pf::startPlatform()) return 1;
  pf::WindowClass windowClass;
  windowClass.name = "zemStopBench";
  windowClass.procedure = quietProc;
  pf::registerClass(windowClass);
  const pf::Window window =
      pf::createWindow(0, "zemStopBench", "", pf::kStylePopup, 0, 0, 1, 1, nullptr, 0, nullptr);
  zem::SettingsSnapshot snapshot;
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    if (!zem::startPlayback(window, source, snapshot)) {
      std::fprintf(stderr, "playback_stop_bench: %s\n", zem::playerMessage());
      return 1;
    }
    // Stop at a different point of the device's cycle each time.
    std::this_thread::sleep_for(std::chrono::milliseconds(200 + 7 * i));
    const auto start = std::chrono::steady_clock::now();
    zem::stopPlayer();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    ms.push_back(took.count());
    std::printf("stop %2d: %.2f ms\n", i + 1, took.count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("stop to joined: median %.2f ms, max %.2f ms over %d runs\n", ms[ms.size() / 2],
              ms.back(), runs);
  zem::shutdownPlayer();
  pf::shutdownPlatform();
  zem::destroySource(source);
  return 0;
}
