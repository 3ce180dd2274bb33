#pragma once
// The progress record and window shared by the render and load jobs. The
// window is a small popup owned by the main window, with a text, a bar and a
// "cancel" button; it shows itself only once a job has run for 350 ms, and
// the owner is disabled while it is open.
//
// Thread contract: the window and every field but `cancelled` and `permille`
// belong to the thread that opened it. The worker of a render only calls
// reportProgress, which writes `permille` and reads `cancelled`; the opening
// thread writes `cancelled` and reads `permille` in its timer. When
// reportProgress runs on the opening thread (a load), it also refreshes the
// window and pumps its messages.

#include <atomic>
#include <cstdint>

#include "platform/message_loop.h"
#include "platform/thread.h"
#include "platform/window.h"

namespace zem {

inline constexpr const char* kProgressClassName = "marrowfenRenderProgress";
inline constexpr std::int32_t kProgressWidth = 280;
inline constexpr std::int32_t kProgressHeight = 92;
inline constexpr std::uintptr_t kProgressCancelId = 2;
inline constexpr std::uintptr_t kProgressTimerId = 1;
inline constexpr std::uint32_t kProgressTimerMs = 50;
inline constexpr std::uint32_t kProgressShowDelayMs = 350;

struct JobProgress {
  platform::Window owner = nullptr;
  platform::Window popup = nullptr;  // nullptr while closed
  platform::Window label = nullptr;
  platform::Window bar = nullptr;
  platform::Window previousFocus = nullptr;
  std::atomic<std::int32_t> cancelled{0};  // 1 once the user asked to cancel
  std::atomic<std::int32_t> permille{0};   // 0..1000
  std::uint32_t startTick = 0;
  platform::ThreadId ownerThread = 0;
  bool ownerWasEnabled = false;
};

// The one job record of the program.
JobProgress& jobProgress();

// Starts a job: resets the progress and, with an owner, opens the hidden
// window and disables the owner. Without an owner, or when the window cannot
// be made, the job runs without a window.
void openProgressWindow(JobProgress& job, platform::Window owner);
// Closes the window, enables the owner again if it was enabled, and gives
// the focus back to where it was (or to the owner).
void closeProgressWindow(JobProgress& job);

// The progress callback of renders and loads (userData: the JobProgress),
// fraction 0..1 from any thread; false once the job is cancelled.
bool reportProgress(void* userData, double fraction);

// Gives a message of the main loop to the window's dialog keys while the
// window is open; true when it took it.
bool progressDialogMessage(JobProgress& job, const platform::Message& message);

}  // namespace zem
