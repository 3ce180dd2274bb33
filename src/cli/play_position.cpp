/*
 * Formats a position and a length in seconds by way of whole tenths.
 */
#include "cli/play_position.h"

#include <cstdio>

namespace zem {

namespace {

// Negative times and NaN give 0.
long long tenths(double seconds) {
  return seconds > 0.0 ? static_cast<long long>(seconds * 10.0) : 0;
}

}  // namespace

void formatPlayPosition(char* out, std::size_t size, double seconds, double length) {
  const long long end = tenths(length);
  long long at = tenths(seconds);
  if (at > end) at = end;
  // 759 tenths split into 759 / 600 = 1 minute, 75 % 60 = 15 seconds and 9 tenths.
  std::snprintf(out, size, "%lld:%02lld.%lld / %lld:%02lld.%lld", at / 600, at / 10 % 60, at % 10,
                end / 600, end / 10 % 60, end % 10);
}

}  // namespace zem
