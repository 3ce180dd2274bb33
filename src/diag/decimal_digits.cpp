/*
 * Expands a double into its exact decimal digits with integer arithmetic on nine-digit limbs, then
 * rounds that expansion on request. exactDecimal splits the bits into a mantissa and a power of
 * two, scales the mantissa through the two multiply helpers and writes the limbs out as
 * characters. roundDecimal edits such a result in place and relies on its having no trailing
 * zeros.
 */
#include "diag/decimal_digits.h"

#include <cstdint>
#include <cstring>

namespace zem {

namespace {

// 767 digits need 86 limbs of nine digits.
constexpr int kLimbs = 96;
constexpr std::uint32_t kLimbBase = 1000000000;

// An unsigned integer in base 10^9, least significant limb first.
struct BigDecimal {
  std::uint32_t limbs[kLimbs];
  int used;
};

// The carry stays below factor, so at most two limbs are appended: a carry of 1073741823 becomes
// 73741823 and then 1.
void multiply(BigDecimal& big, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < big.used; ++i) {
    std::uint64_t product = std::uint64_t{big.limbs[i]} * factor + carry;
    big.limbs[i] = static_cast<std::uint32_t>(product % kLimbBase);
    carry = product / kLimbBase;
  }
  while (carry != 0) {
    big.limbs[big.used++] = static_cast<std::uint32_t>(carry % kLimbBase);
    carry /= kLimbBase;
  }
}

// Factors stay below 2^31 so that limb * factor + carry fits 64 bits.
void multiplyByPower(BigDecimal& big, std::uint32_t base, int exponent, int chunk) {
  // The chunks in use are 2^30 and 5^13 (1220703125); 5^14 would no longer fit 32 bits.
  std::uint32_t chunkFactor = 1;
  for (int i = 0; i < chunk; ++i) chunkFactor *= base;
  for (; exponent >= chunk; exponent -= chunk) multiply(big, chunkFactor);
  std::uint32_t rest = 1;
  for (int i = 0; i < exponent; ++i) rest *= base;
  multiply(big, rest);
}

}  // namespace

void exactDecimal(double value, DecimalDigits& out) {
  out.count = 0;
  out.point = 1;
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased == 0 && mantissa == 0) return;
  // value = mantissa * 2^exponent
  int exponent = biased == 0 ? -1074 : biased - 1075;
  if (biased != 0) mantissa |= std::uint64_t{1} << 52;
  while ((mantissa & 1) == 0 && exponent < 0) {
    mantissa >>= 1;
    ++exponent;
  }

  BigDecimal big;
  big.used = 0;
  for (; mantissa != 0; mantissa /= kLimbBase) {
    big.limbs[big.used++] = static_cast<std::uint32_t>(mantissa % kLimbBase);
  }
  // m * 2^-k = m * 5^k / 10^k, so a negative exponent only moves the point.
  if (exponent >= 0) {
    multiplyByPower(big, 2, exponent, 30);
  } else {
    multiplyByPower(big, 5, -exponent, 13);
  }

  char* cursor = out.digits;
  std::uint32_t top = big.limbs[big.used - 1];
  char reversed[9];
  int length = 0;
  for (; top != 0; top /= 10) reversed[length++] = static_cast<char>('0' + top % 10);
  while (length > 0) *cursor++ = reversed[--length];
  for (int i = big.used - 2; i >= 0; --i) {
    std::uint32_t limb = big.limbs[i];
    // Lower limbs need all nine digits, so a limb of 42 is written as 000000042.
    for (int j = 8; j >= 0; --j) {
      cursor[j] = static_cast<char>('0' + limb % 10);
      limb /= 10;
    }
    cursor += 9;
  }
  out.count = static_cast<int>(cursor - out.digits);
  // The point is set before trailing zeros go, while count still covers the whole integer: 0.0625
  // gives digits 625 and exponent -4, so the point is 3 - 4 = -1.
  out.point = exponent >= 0 ? out.count : out.count + exponent;
  while (out.digits[out.count - 1] == '0') --out.count;
}

void roundDecimal(DecimalDigits& value, int keep) {
  if (keep >= value.count) return;
  if (keep < 0) {
    value.count = 0;
    return;
  }
  char first = value.digits[keep];
  bool up = first > '5';
  // A final 5 is an exact tie and goes to the even neighbour: 2.5 keeps 2, 1.5 becomes 2. With
  // keep 0 the digit before counts as an even zero, so 0.5 rounds to nothing.
  if (first == '5') {
    bool beyondHalf = keep + 1 < value.count;  // no trailing zeros are kept
    bool odd = keep > 0 && (value.digits[keep - 1] - '0') % 2 == 1;
    up = beyondHalf || odd;
  }
  value.count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && value.digits[i] == '9') --i;
    // No kept digit could take the increment: 9.99 cut to two digits becomes 1 with the point
    // moved from 1 to 2, which is 10.
    if (i < 0) {
      value.digits[0] = '1';
      value.count = 1;
      ++value.point;
    } else {
      ++value.digits[i];
      value.count = i + 1;
    }
  }
  while (value.count > 0 && value.digits[value.count - 1] == '0') --value.count;
}

char digitAt(const DecimalDigits& value, int index) {
  return index >= 0 && index < value.count ? value.digits[index] : '0';
}

}  // namespace zem
