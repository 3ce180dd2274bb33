/*
 * Decodes into a spare source with the progress popup open only around the decode, then swaps the
 * result in.
 */
#include "audio/load_job.h"

#include "audio/job_progress.h"
#include "audio/output_name.h"
#include "audio/player.h"
#include "audio/source.h"

namespace zem {

bool loadFile(JobProgress& progress, platform::Window owner, Source& current, Source& loading,
              const char* path, const char** message) {
  stopPlayer();
  openProgressWindow(progress, owner);
  const char* failure = nullptr;
  const bool loaded = loadSource(loading, path, &failure, reportProgress, &progress);
  closeProgressWindow(progress);
  // The flag survives closing the window, so it still tells a cancel from a real failure.
  if (!loaded) {
    *message = progress.cancelled.load() != 0 ? nullptr : failure;
    return false;
  }
  moveSource(current, loading);
  setSourceName(path);
  *message = nullptr;
  return true;
}

}  // namespace zem
