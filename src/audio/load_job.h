#pragma once
// The load job: a WAVE file decoded on the main thread into the loading
// source while the progress window keeps the user interface alive. Only a
// complete success replaces the current sound.

#include "platform/window.h"

namespace zem {

struct Source;
struct JobProgress;

// Stops playback, loads `path` into `loading` with the progress window over
// `owner`, and on success moves it into `current` and takes the source name
// from the path (output_name.h). False when the load failed or was
// cancelled; `current` is then untouched and `*message` holds the text to
// show, or nullptr after a cancel. Main thread only.
bool loadFile(JobProgress& progress, platform::Window owner, Source& current, Source& loading,
              const char* path, const char** message);

}  // namespace zem
