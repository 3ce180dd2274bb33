#pragma once
// zem-render --play: the live playback of the program, driven from a
// terminal. A hidden window of the in-memory window system receives the
// player's end message, so no display is needed, only an audio device.

#include <cstdio>

namespace zem {

struct Source;
struct SettingsSnapshot;

// Plays `snapshot` over `source` to its end or to a stop signal (caught by
// catchStopSignals), showing the position on `status` when given. Returns the
// exit status: 0 at the end, 1 on a failure (its message printed to stderr),
// 128 + the signal's number after a stop signal (130 for Ctrl+C).
int playLive(Source& source, const SettingsSnapshot& snapshot, std::FILE* status);

}  // namespace zem
