/*
 * Draws a percentage as a bar on one terminal line, remembering the last one drawn to skip
 * needless output.
 */
#include "cli/progress_bar.h"

namespace zem {

void updateProgressBar(ProgressBar& bar, double fraction) {
  if (bar.out == nullptr) return;
  // Negated so that NaN becomes 0 too; converting it to int would be undefined.
  if (!(fraction > 0.0)) fraction = 0.0;
  if (fraction > 1.0) fraction = 1.0;
  int percent = static_cast<int>(fraction * 100.0);
  // Redrawing only on change keeps the terminal traffic to 101 lines at most.
  if (percent == bar.percent) return;
  bar.percent = percent;
  char line[kProgressBarWidth + 16];
  // Rounded down: 50 percent fills 20 of 40 places, 99 fills 39, so only 100 fills the bar.
  int filled = percent * kProgressBarWidth / 100;
  int n = 0;
  line[n++] = '\r';
  line[n++] = '[';
  for (int i = 0; i < kProgressBarWidth; ++i) line[n++] = i < filled ? '#' : '.';
  n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "] %3d%%", percent);
  std::fwrite(line, 1, static_cast<std::size_t>(n), bar.out);
  std::fflush(bar.out);
}

void finishProgressBar(ProgressBar& bar) {
  if (bar.out == nullptr || bar.percent < 0) return;
  std::fputc('\n', bar.out);
  std::fflush(bar.out);
  // The bar can then be drawn afresh.
  bar.percent = -1;
}

}  // namespace zem
