/*
 * Drives a small cancel popup from a job's progress calls. openProgressWindow resets the shared
 * record and builds the popup hidden; the timer or reportProgress then calls updateWindow until
 * closeProgressWindow destroys it and hands the owner back. Cancelling only raises a flag: the job
 * learns of it when reportProgress returns false, and the popup stays up until the job has ended.
 * On the opening thread reportProgress also pumps messages, so window procedures can run inside a
 * progress call.
 */
#include "audio/job_progress.h"

#include "platform/clock.h"
#include "platform/controls/control_look.h"
#include "platform/controls/controls.h"
#include "platform/cursor.h"
#include "platform/keys.h"

namespace zem {

namespace pf = platform;

namespace {

// outerSize and createWindow must use the same two styles, or the client area would miss its fixed
// size. The visible style is absent so that the popup starts hidden.
constexpr std::uint32_t kPopupStyle = pf::kStylePopupWindow | pf::kStyleDialogFrame;
constexpr std::uint32_t kPopupExStyle = pf::kExStyleDialogModalFrame;

// Null for messages that arrive before kMsgNcCreate has stored the pointer, hence the test at each
// use.
JobProgress* jobOf(pf::Window window) {
  return reinterpret_cast<JobProgress*>(pf::windowUserData(window));
}

void requestCancel(JobProgress& job) {
  job.cancelled.store(1);
  if (job.label != nullptr) pf::setWindowText(job.label, "cancelling...");
}

// Shows the window once the job has run long enough, and moves the bar.
void updateWindow(JobProgress& job) {
  // The style test makes this happen once per popup; otherwise each update would pull the focus
  // back to the cancel button.
  if ((pf::windowStyle(job.popup) & pf::kStyleVisible) == 0 &&
      pf::tickCount() - job.startTick >= kProgressShowDelayMs) {
    pf::showWindow(job.popup, pf::kShow);
    pf::setFocus(pf::childWithId(job.popup, kProgressCancelId));
  }
  pf::sendMessage(job.bar, pf::kProgressSetPos, static_cast<pf::WParam>(job.permille.load()), 0);
}

// The outer size of the window around its fixed client area.
pf::Size outerSize() {
  const pf::Rect frame = pf::frameInsets(kPopupStyle, kPopupExStyle);
  return {kProgressWidth + frame.left + frame.right, kProgressHeight + frame.top + frame.bottom};
}

pf::LResult progressProc(pf::Window window, std::uint32_t message, pf::WParam wParam,
                         pf::LParam lParam) {
  switch (message) {
    case pf::kMsgDpiChanged: {
      // The client area keeps its size in pixels on every screen.
      const pf::Size size = outerSize();
      // A new screen scale can change the frame's thickness, so the outer size is worked out again
      // while the position stays.
      pf::setWindowPos(
          window, 0, 0, size.width, size.height,
          pf::kPosNoMove | pf::kPosNoZOrder | pf::kPosNoActivate | pf::kPosFrameChanged);
      return 0;
    }
    case pf::kMsgNcCreate: {
      // createWindow's last argument arrives here. The break leaves the reply to the default
      // procedure.
      const auto* info = reinterpret_cast<const pf::CreateInfo*>(lParam);
      pf::setWindowUserData(window, reinterpret_cast<std::intptr_t>(info->param));
      break;
    }
    // Returning without the default handling keeps the popup open until closeProgressWindow;
    // destroying it here would leave stale handles in the job.
    case pf::kMsgClose:
      if (JobProgress* job = jobOf(window)) requestCancel(*job);
      return 0;
    case pf::kMsgCommand:
      if (pf::lowWord(wParam) != kProgressCancelId) break;
      if (JobProgress* job = jobOf(window)) requestCancel(*job);
      return 0;
    // While a worker renders, this timer is what moves the bar, because the worker only stores the
    // number.
    case pf::kMsgTimer:
      if (JobProgress* job = jobOf(window)) updateWindow(*job);
      return 0;
    default:
      break;
  }
  return pf::defaultWindowProc(window, message, wParam, lParam);
}

// The class outlives each popup, so a later job finds it already registered.
bool registerProgressClass() {
  pf::WindowClass existing;
  if (pf::classInfo(kProgressClassName, existing)) return true;
  pf::WindowClass windowClass;
  windowClass.name = kProgressClassName;
  windowClass.procedure = progressProc;
  windowClass.cursor = pf::systemCursor(pf::kCursorArrow);
  windowClass.hasBackground = true;
  windowClass.background = pf::kControlFace;
  return pf::registerClass(windowClass);
}

bool isInput(std::uint32_t message) {
  return message == pf::kMsgCommand || message == pf::kMsgClose ||
         (message >= pf::kMsgKeyFirst && message <= pf::kMsgKeyLast) ||
         (message >= pf::kMsgMouseFirst && message <= pf::kMsgMouseLast);
}

// Keeps the windows alive while a load runs on their thread. Nothing that
// could start another job reaches the owner: its commands, input and close
// requests are dropped, and a quit request cancels the load and waits in the
// queue for the main loop.
void pump(JobProgress& job) {
  pf::Message m;
  while (pf::peekMessage(m, true)) {
    // Returning right after the repost matters: another turn of the loop would take out the same
    // quit request again, without end.
    if (m.message == pf::kMsgQuit) {
      job.cancelled.store(1);
      pf::postQuitMessage(static_cast<std::int32_t>(m.wParam));
      return;
    }
    // Tested before the owner filter, so Escape cancels whichever window it was aimed at and is
    // not dispatched.
    if (m.message == pf::kMsgKeyDown && m.wParam == pf::kKeyEscape) {
      requestCancel(job);
      continue;
    }
    const bool forOwner =
        m.window != nullptr && (m.window == job.owner || pf::isChild(job.owner, m.window));
    if (forOwner && isInput(m.message)) continue;
    if (job.popup == nullptr || !pf::isDialogMessage(job.popup, m)) {
      pf::translateMessage(m);
      pf::dispatchMessage(m);
    }
  }
}

}  // namespace

JobProgress& jobProgress() {
  static JobProgress instance;
  return instance;
}

// The record is reset before the first early return, so a job without a window still starts
// uncancelled and can report progress.
void openProgressWindow(JobProgress& job, pf::Window owner) {
  job.owner = owner;
  // Read before the owner is disabled and the popup takes the focus.
  job.previousFocus = pf::focusWindow();
  job.cancelled.store(0);
  job.permille.store(0);
  job.ownerThread = pf::currentThreadId();
  job.startTick = pf::tickCount();
  job.ownerWasEnabled = false;
  if (owner == nullptr) return;

  if (!pf::registerStandardControls() || !registerProgressClass()) return;
  const pf::Size size = outerSize();
  const pf::Rect ownerRect = pf::windowRect(owner);
  // Centred on the owner: with an owner from 100 to 500 and a popup 300 wide, x is 100 + (400 -
  // 300) / 2 = 150.
  const std::int32_t x = ownerRect.left + (ownerRect.right - ownerRect.left - size.width) / 2;
  const std::int32_t y = ownerRect.top + (ownerRect.bottom - ownerRect.top - size.height) / 2;
  job.popup = pf::createWindow(kPopupExStyle, kProgressClassName, "rendering", kPopupStyle, x, y,
                               size.width, size.height, owner, 0, &job);
  if (job.popup == nullptr) return;

  job.label =
      pf::createWindow(0, pf::kStaticClass, "rendering", pf::kStyleChild | pf::kStyleVisible, 8, 8,
                       264, 20, job.popup, 0, nullptr);
  job.bar = pf::createWindow(0, pf::kProgressClass, nullptr, pf::kStyleChild | pf::kStyleVisible, 8,
                             32, 264, 16, job.popup, 0, nullptr);
  pf::createWindow(0, pf::kButtonClass, "cancel",
                   pf::kStyleChild | pf::kStyleVisible | pf::kStyleTabStop | pf::kButtonDefault,
                   200, 60, 72, 24, job.popup, kProgressCancelId, nullptr);
  // The range matches permille, so updateWindow can send that value unscaled.
  pf::sendMessage(job.bar, pf::kProgressSetRange, 0,
                  static_cast<pf::LParam>(pf::packWords(0, 1000)));

  // Must come before the disabling, or it would read false and closeProgressWindow would leave the
  // owner disabled.
  job.ownerWasEnabled = pf::isWindowEnabled(owner);
  pf::enableWindow(owner, false);
  pf::setTimer(job.popup, kProgressTimerId, kProgressTimerMs);
}

// Does nothing without a popup, so it may follow a failed open. The cancelled flag is kept for the
// caller to read afterwards.
void closeProgressWindow(JobProgress& job) {
  if (job.popup == nullptr) return;
  pf::destroyWindow(job.popup);
  job.popup = nullptr;
  job.label = nullptr;
  job.bar = nullptr;
  if (!job.ownerWasEnabled) return;
  pf::enableWindow(job.owner, true);
  pf::setActiveWindow(job.owner);
  const pf::Window previous = job.previousFocus;
  // The owner's other messages still ran during the job, so the old focus window may be gone or
  // disabled by now.
  const bool previousUsable = pf::isWindow(previous) && pf::isWindowEnabled(previous) &&
                              (previous == job.owner || pf::isChild(job.owner, previous));
  pf::setFocus(previousUsable ? previous : job.owner);
}

bool reportProgress(void* userData, double fraction) {
  JobProgress& job = *static_cast<JobProgress*>(userData);
  // Written as a negation so that NaN also becomes 0 before the integer cast. A fraction of 0.4567
  // is stored as 456.
  if (!(fraction > 0.0)) fraction = 0.0;
  if (fraction > 1.0) fraction = 1.0;
  job.permille.store(static_cast<std::int32_t>(fraction * 1000.0));
  // Only the opening thread may look at the window; a render's worker never does.
  if (pf::currentThreadId() == job.ownerThread && job.popup != nullptr) {
    updateWindow(job);
    pump(job);
  }
  // Read after the pump, so a cancel handled during this very call already stops the job.
  return job.cancelled.load() == 0;
}

bool progressDialogMessage(JobProgress& job, const pf::Message& message) {
  return job.popup != nullptr && pf::isDialogMessage(job.popup, message);
}

}  // namespace zem
