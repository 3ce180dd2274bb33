/*
 * Implements a progress bar as a window procedure over a small per-window state of range and
 * position. Messages first pass through controlPrologue, which either answers them or supplies the
 * state; the rest set the range or position, read it, or paint it. Setters clamp the position into
 * the range and ask for a repaint, and painting works from the stored values alone.
 */
#include "platform/controls/control_look.h"
#include "platform/controls/control_procs.h"
#include "platform/controls/control_window.h"
#include "platform/controls/controls.h"

namespace zem::platform {

namespace {

// The maximum stays above the minimum and the position stays between them, both ends included.
struct ProgressState {
  std::int32_t minimum = 0;
  std::int32_t maximum = 100;
  std::int32_t position = 0;
};

std::int32_t clampPosition(const ProgressState& s, std::int32_t position) {
  return position < s.minimum ? s.minimum : position > s.maximum ? s.maximum : position;
}

}  // namespace

LResult progressBarProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  ProgressState* s = nullptr;
  LResult result = 0;
  if (controlPrologue(window, message, wParam, lParam, s, result)) {
    return result;
  }
  switch (message) {
    case kMsgPaint:
      paintControl(window, [s](const Canvas& canvas, const Rect& client) {
        // The painter gets the distance from the minimum and the length of the range: position 80
        // in 50 to 200 is passed as 30 of 150.
        paintProgressBar(canvas, client, std::int64_t{s->position} - s->minimum,
                         std::int64_t{s->maximum} - s->minimum);
      });
      return 0;
    case kProgressSetRange: {
      const LResult former = static_cast<LResult>(packWords(
          static_cast<std::uint32_t>(s->minimum), static_cast<std::uint32_t>(s->maximum)));
      // The classic range is two unsigned 16-bit words.
      const auto packed = static_cast<std::uintptr_t>(lParam);
      const auto minimum = static_cast<std::int32_t>(lowWord(packed));
      const auto maximum = static_cast<std::int32_t>(highWord(packed));
      // An empty or reversed range is ignored, which keeps the length passed to the painter above
      // zero. The former range is returned either way.
      if (maximum > minimum) {
        s->minimum = minimum;
        s->maximum = maximum;
        // The old position may lie outside the new range: 20 becomes 50 when the range changes to
        // 50 to 200.
        s->position = clampPosition(*s, s->position);
        invalidateRect(window, nullptr, false);
      }
      return former;
    }
    case kProgressSetPos: {
      const LResult former = s->position;
      // The cast lets a negative position through as negative, so it is clamped to the minimum.
      const std::int32_t position = clampPosition(*s, static_cast<std::int32_t>(wParam));
      if (position != s->position) {
        s->position = position;
        invalidateRect(window, nullptr, false);
      }
      return former;
    }
    case kProgressGetPos:
      return s->position;
    default:
      return defaultWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace zem::platform
