#pragma once
// zem-render --play: the live playback of the program, driven from a
// terminal. A hidden window of the in-memory window system receives the
// player's end message, so no display is needed, only an audio device.

#include <cstdio>

namespace zem {

struct Source;
struct SettingsSnapshot;

// Plays `snapshot` over `source` to the end, Ctrl+C or SIGTERM, showing the
// position on `status` when given. Returns the exit status: 0 at the end,
// 1 on a failure (its message printed to stderr), 130 after Ctrl+C and 143
// after SIGTERM.
int playLive(Source& source, const SettingsSnapshot& snapshot, std::FILE* status);

}  // namespace zem
