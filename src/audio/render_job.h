#pragma once
// The render job: a render to file on a worker thread while the progress
// window sits above the disabled main window. The worker posts
// kRenderEndMessage to the window when it is done; the window's procedure
// then calls finishRender.

#include <cstdint>

#include "audio/job_progress.h"
#include "audio/render_to_file.h"
#include "audio/settings_snapshot.h"
#include "platform/file.h"
#include "platform/thread.h"
#include "platform/window.h"

namespace zem {

struct Source;

inline constexpr std::uint32_t kRenderEndMessage = platform::kMsgApp + 1;

struct RenderJob {
  platform::ThreadHandle thread = nullptr;  // present while a render runs
  platform::Window notifyWindow = nullptr;
  JobProgress* progress = nullptr;
  // What the worker reports to, with `progress`; a test may hold the worker
  // here to look at the job in a given state.
  RenderProgressFn progressFn = reportProgress;
  Source* source = nullptr;
  SettingsSnapshot snapshot;  // the render's own copy
  char outputPath[platform::kPathSize] = {};
  const char* message = nullptr;  // the render's failure, none on success
};

// The one render job of the program.
RenderJob& renderJob();

// Stops playback, opens the progress window over `window` and starts the
// worker. False when a render already runs or no thread can be started
// ("cannot start render"), or when the path is too long for the job ("cannot
// write file"); the window is then closed again. The source is the worker's
// until finishRender.
bool startRender(RenderJob& job, JobProgress& progress, platform::Window window, Source& source,
                 const SettingsSnapshot& snapshot, const char* outputPath, const char** message);

bool isRendering(const RenderJob& job);

// On kRenderEndMessage: joins the worker, closes the progress window and
// returns the failure to show, or nullptr after a success or a cancel.
const char* finishRender(RenderJob& job);

}  // namespace zem
