/*
 * The handler only records a number in a flag, which the running work polls through stopSignal().
 */
#include "cli/stop_signals.h"

#include <csignal>
#include <cstring>
#include <initializer_list>

namespace zem {

namespace {

volatile std::sig_atomic_t gStopSignal = 0;

void onStopSignal(int signal) {
  // Later signals leave the first number standing.
  if (gStopSignal == 0) gStopSignal = signal;
}

}  // namespace

void catchStopSignals() {
  struct sigaction action;
  // Zeroed flags leave SA_RESTART off.
  std::memset(&action, 0, sizeof action);
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int stopSignal() { return gStopSignal; }

}  // namespace zem
