#pragma once
// The exact decimal expansion of a double, computed with fixed storage so the
// formatter can print floating values without the C library. Every finite
// double has a finite expansion of at most 767 significant digits.

namespace zem {

inline constexpr int kMaxDecimalDigits = 800;

// value = 0.d[0] d[1] ... d[count - 1] * 10^point, without leading or
// trailing zero digits. Zero has no digits and point 1, so that it formats
// as a one-digit value with exponent 0.
struct DecimalDigits {
  char digits[kMaxDecimalDigits];
  int count;
  int point;
};

// The magnitude of a finite value; the sign is the caller's.
void exactDecimal(double value, DecimalDigits& out);

// Keeps the first `keep` digits, rounding the rest to nearest with ties to
// even (the way the C library rounds). `keep` may be 0 or negative when the
// rounding place lies before the first digit.
void roundDecimal(DecimalDigits& value, int keep);

// The digit at `index`, '0' past either end.
char digitAt(const DecimalDigits& value, int index);

}  // namespace zem
