/*
 * Plays a snapshot from a message loop until the player reports its end or a stop signal is
 * noticed. playLive starts the platform, a window and the playback; playerWindowProc then receives
 * the end message and the timer's ticks, and either can post the quit message that lets playLive
 * clean up. The two share gLive, which playLive resets at its start, so only one playback can run
 * at a time.
 */
#include "cli/live_player.h"

#include <chrono>
#include <csignal>
#include <initializer_list>
#include <pthread.h>

#include "audio/grain_engine.h"
#include "audio/playback.h"
#include "audio/player.h"
#include "audio/settings_snapshot.h"
#include "audio/source.h"
#include "cli/play_position.h"
#include "cli/stop_signals.h"
#include "platform/message_loop.h"

namespace zem {

namespace pf = platform;

namespace {

constexpr const char* kPlayerClass = "zemRenderPlayer";
constexpr std::uintptr_t kPollTimer = 1;
// How often the terminal line moves and a signal is noticed.
constexpr std::uint32_t kPollMs = 50;

// A null failure means that nothing has gone wrong; shown records that a position line is waiting
// for its newline.
struct LiveState {
  std::FILE* status = nullptr;
  double length = 0.0;  // seconds
  std::chrono::steady_clock::time_point started;
  bool shown = false;
  const char* failure = nullptr;
};
LiveState gLive;

void showPosition(double seconds) {
  if (gLive.status == nullptr) return;
  char line[64];
  formatPlayPosition(line, sizeof line, seconds, gLive.length);
  // The carriage return makes each position overwrite the one before.
  std::fprintf(gLive.status, "\r%s", line);
  std::fflush(gLive.status);
  gLive.shown = true;
}

pf::LResult playerWindowProc(pf::Window window, std::uint32_t message, pf::WParam wParam,
                             pf::LParam lParam) {
  if (message == kPlaybackEndMessage) {
    // An end from a stopped thread carries an older generation.
    if (wParam == playerGeneration()) {
      gLive.failure = playerMessage();
      stopPlayer();
      // The last tick may lie up to a timer period back, so a clean end draws the full length.
      if (gLive.failure == nullptr) showPosition(gLive.length);
      pf::postQuitMessage(0);
    }
    return 0;
  }
  if (message == pf::kMsgTimer) {
    if (stopSignal() != 0) {
      stopPlayer();
      pf::postQuitMessage(0);
      return 0;
    }
    // This is time on the clock, not samples played, so it can run past the length;
    // formatPlayPosition holds it there.
    const std::chrono::duration<double> played = std::chrono::steady_clock::now() - gLive.started;
    showPosition(played.count());
    return 0;
  }
  return pf::defaultWindowProc(window, message, wParam, lParam);
}

// The output's length in seconds, from an engine of its own, before the
// playback thread takes the source.
double outputSeconds(Source& source, const SettingsSnapshot& snapshot) {
  GrainEngine engine;
  setup(engine, source, snapshot);
  // The cast keeps the fraction: 66150 samples at 44100 per second are 1.5 seconds.
  return static_cast<double>(engine.outputLength) / source.sampleRate;
}

// The playback and audio threads inherit the mask: the stop signals reach
// only the main thread, whose timer turns them into a stop.
void blockSignals(bool block) {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, signal);
  pthread_sigmask(block ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

int playLive(Source& source, const SettingsSnapshot& snapshot, std::FILE* status) {
  gLive = LiveState{};
  gLive.status = status;
  // Has to come before the playback starts its threads, as a thread takes its mask from its
  // creator.
  blockSignals(true);
  if (!pf::startPlatform()) {
    blockSignals(false);
    std::fprintf(stderr, "zem-render: cannot start playback\n");
    return 1;
  }
  pf::WindowClass windowClass;
  windowClass.name = kPlayerClass;
  windowClass.procedure = playerWindowProc;
  pf::registerClass(windowClass);
  const pf::Window window = pf::createWindow(0, kPlayerClass, "zem-render", pf::kStylePopup, 0, 0,
                                             1, 1, nullptr, 0, nullptr);
  gLive.length = outputSeconds(source, snapshot);
  gLive.started = std::chrono::steady_clock::now();
  bool playing = window != nullptr && startPlayback(window, source, snapshot);
  if (!playing) {
    gLive.failure = window != nullptr ? playerMessage() : "cannot start playback";
  } else {
    // A signal held back during the start is delivered now, and the next tick acts on it.
    blockSignals(false);
    pf::setTimer(window, kPollTimer, kPollMs);
    showPosition(0.0);
    pf::Message message;
    while (pf::getMessage(message) > 0) pf::dispatchMessage(message);
  }
  // Needed when the playback did not start; after a played run it changes nothing.
  blockSignals(false);
  stopPlayer();
  pf::shutdownPlatform();
  if (gLive.shown) std::fputc('\n', status);
  // A stop signal outranks a failure; SIGTERM, number 15, gives 143.
  if (stopSignal() != 0) return 128 + stopSignal();
  if (gLive.failure != nullptr) {
    std::fprintf(stderr, "zem-render: %s\n", gLive.failure);
    return 1;
  }
  return 0;
}

}  // namespace zem
