#pragma once
// The text progress bar zem-render draws on a terminal while it renders.

#include <cstdio>

namespace zem {

inline constexpr int kProgressBarWidth = 40;

struct ProgressBar {
  std::FILE* out = nullptr;  // null: nothing is drawn
  int percent = -1;          // what the bar shows; -1 before the first draw
};

// Redraws the bar in place when the whole percentage has changed.
void updateProgressBar(ProgressBar& bar, double fraction);
// Ends the bar's line if anything was drawn.
void finishProgressBar(ProgressBar& bar);

}  // namespace zem
