#pragma once
// The application's state for the whole run: the main window and the graph,
// the open sound and the one being loaded, the render's snapshot and output
// name, and the graph option. The render job's thread and message live in its
// record (audio/render_job.h). Main thread only.

#include <cstdint>

#include "audio/settings_snapshot.h"
#include "audio/source.h"
#include "platform/file.h"
#include "platform/window.h"

namespace zem {

struct AppState {
  platform::Window mainWindow = nullptr;
  platform::Window graphWindow = nullptr;
  Source source;         // the open sound: a wav is open when it holds samples
  Source loadingSource;  // filled by a load before it replaces `source`
  SettingsSnapshot renderSettings;
  char outputPath[platform::kPathSize] = {};
  bool curvesOn = false;
  bool curvesInitialised = false;
};

AppState& appState();

// A render is running: commands, closing, drops and shortcuts are refused.
bool jobRunning();

}  // namespace zem
