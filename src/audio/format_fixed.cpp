/*
 * Rounds the magnitude to whole units of the last decimal, then prints whole part and fraction as
 * separate integers. A carry thus reaches the whole part: 1.996 with 2 decimals becomes 200 units
 * and prints 2.00.
 */
#include "audio/format_fixed.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace zem {

namespace {

// Converting a double beyond the range of the integer is undefined; huge or
// invalid magnitudes saturate instead.
unsigned long long toUnsigned(double v) {
  // Negated so that NaN also gives 0.
  if (!(v > 0.0)) return 0;
  if (v >= 18446744073709551615.0) return 18446744073709551615ull;
  return static_cast<unsigned long long>(v);
}

}  // namespace

void formatFixed(char* text, std::size_t size, double x, int decimals, bool trimZeros,
                 bool plusSign) {
  if (size == 0) return;
  const double s = std::pow(10.0, decimals);
  const double b = std::floor(std::fabs(x) * s + 0.5);
  const double c = std::floor(b / s);
  // Tests the rounded value: -0.004 with 2 decimals has b 0 and gets no minus.
  const char* sign = (x < 0.0 && b > 0.0) ? "-" : plusSign ? "+" : "";
  const int written = std::snprintf(text, size, "%s%llu", sign, toUnsigned(c));
  // snprintf returns the untruncated length, so this also catches a full buffer.
  if (decimals <= 0 || written < 0 || static_cast<std::size_t>(written) >= size) return;

  char* fraction = text + written;
  std::snprintf(fraction, size - static_cast<std::size_t>(written), ".%0*llu", decimals,
                toUnsigned(b - s * c));
  if (!trimZeros) return;
  char* end = fraction + std::strlen(fraction);
  while (end > fraction + 1 && end[-1] == '0') --end;
  if (end == fraction + 1) end = fraction;
  *end = '\0';
}

}  // namespace zem
