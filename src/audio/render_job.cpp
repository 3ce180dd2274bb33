/*
 * Runs one render to file at a time on a worker thread. startRender fills the job record and opens
 * the progress window before the thread starts, so the worker finds all it reads in place. The
 * worker leaves its failure in the record and posts the end message. finishRender must follow:
 * until it has joined the worker and cleared the handle, the job counts as running and a new start
 * is refused.
 */
#include "audio/render_job.h"

#include <cstring>

#include "audio/job_progress.h"
#include "audio/player.h"
#include "audio/render_to_file.h"
#include "platform/message_loop.h"

namespace zem {

namespace pf = platform;

namespace {

std::uint32_t renderThread(void* parameter) {
  RenderJob& job = *static_cast<RenderJob*>(parameter);
  job.message = nullptr;
  renderToFile(job.outputPath, *job.source, job.snapshot, &job.message, job.progressFn,
               job.progress);
  pf::postMessage(job.notifyWindow, kRenderEndMessage, 0, 0);
  return 0;
}

}  // namespace

RenderJob& renderJob() {
  static RenderJob instance;
  return instance;
}

bool startRender(RenderJob& job, JobProgress& progress, pf::Window window, Source& source,
                 const SettingsSnapshot& snapshot, const char* outputPath, const char** message) {
  // One render at a time: the job record belongs to the running one.
  if (job.thread != nullptr) {
    *message = "cannot start render";
    return false;
  }
  const std::size_t length = std::strlen(outputPath);
  // Equality is refused too, because the terminator needs the last byte.
  if (length >= sizeof job.outputPath) {
    *message = "cannot write file";
    return false;
  }
  stopPlayer();
  std::memcpy(job.outputPath, outputPath, length + 1);
  job.notifyWindow = window;
  job.progress = &progress;
  job.source = &source;
  job.snapshot = snapshot;
  job.message = nullptr;
  openProgressWindow(progress, window);
  job.thread = pf::startThread(renderThread, &job);
  if (job.thread == nullptr) {
    closeProgressWindow(progress);
    *message = "cannot start render";
    return false;
  }
  *message = nullptr;
  return true;
}

bool isRendering(const RenderJob& job) { return job.thread != nullptr; }

const char* finishRender(RenderJob& job) {
  if (job.thread == nullptr) return nullptr;
  // The worker writes the message, so it is read only after the join.
  pf::joinThread(job.thread);
  job.thread = nullptr;
  closeProgressWindow(*job.progress);
  if (job.progress->cancelled.load() != 0) return nullptr;
  return job.message;
}

}  // namespace zem
