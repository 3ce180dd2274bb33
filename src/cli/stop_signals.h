#pragma once
// The signals that stop zem-render early: SIGINT (Ctrl+C), SIGTERM (kill,
// timeout) and SIGHUP (a closed terminal). Each becomes a cancel, so that a
// render removes its temporary file and leaves its target alone, and the
// program exits with 128 + the signal's number.

namespace zem {

// Installs the handlers without SA_RESTART: a read or an open that waits on
// a pipe or a terminal returns EINTR when one of the signals arrives.
void catchStopSignals();

// The first stop signal that arrived, or 0.
int stopSignal();

}  // namespace zem
