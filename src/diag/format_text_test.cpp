/*
 * Checks formatToBuffer in two ways: against literal strings where the result is spelled out by
 * its own rules, and against snprintf where both should agree. The format and reference helpers
 * run one directive through each side, and several tests cross a list of directives with a list of
 * values. Others probe the limits of reading and writing: text without a terminator, formats that
 * end early and buffers that are too small.
 */
#include "diag/format_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace zem {
namespace {

// Some rows use directives whose meaning here differs from the C library's
// ("h" and "L" are ignored), which the format checker would flag.
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"

template <typename... Args>
std::string format(const char* directive, Args... args) {
  // Must hold the longest result whole, since the count equals strlen only when nothing was cut.
  // DBL_MAX with 40 decimals takes 309 + 1 + 40 = 350 characters.
  char out[1024];
  int count = formatToBuffer(out, sizeof out, directive, args...);
  EXPECT_EQ(count, static_cast<int>(std::strlen(out))) << directive;
  return out;
}

template <typename... Args>
std::string reference(const char* directive, Args... args) {
  char out[1024];
  std::snprintf(out, sizeof out, directive, args...);
  return out;
}

// The expected strings follow the width and precision arithmetic. For "%#5x" and 255, the prefix
// 0x and two digits fill 4 columns, so one space leads; for "%#.3o" and 8, the digits 10 gain one
// zero from the precision and then the prefix, giving 0010.
TEST(FormatText, IntegerDirectivesWithOwnMeaning) {
  struct Case {
    const char* directive;
    long value;
    const char* expected;
  };
  const Case cases[] = {
      {"%08x", 4660, "00001234"},
      {"%04d", 8, "0008"},
      {"%5d", -42, "  -42"},
      {"%-5d|", -42, "-42  |"},
      {"%05d", -42, "-0042"},
      {"%#x", 0, "0"},
      {"%#x", 255, "0xff"},
      {"%#X", 255, "0XFF"},
      {"%#o", 8, "010"},
      // The octal prefix is a prefix, not a raised precision.
      {"%#.3o", 8, "0010"},
      {"%#5x", 255, " 0xff"},
      {"%#06x", 255, "0x00ff"},
      {"%.0d", 0, ""},
      {"%5.0x|", 0, "     |"},
      {"%.3d", -7, "-007"},
      // A precision turns zero padding off.
      {"%06.3d", 7, "   007"},
      {"%+d", 5, "+5"},
      {"% d", 5, " 5"},
      {"%+ d", 5, "+5"},
      {"% +d", -5, "-5"},
      // Without "l" an integer is 32 bits; "h" does not narrow it.
      {"%hd", 70000, "70000"},
      {"%hhx", 0x12345, "12345"},
      {"%Ld", 12, "12"},
      {"%u", -1, "4294967295"},
  };
  for (const Case& c : cases) {
    // The cast matters: these directives make formatText read an int from the argument list, so a
    // long must not be passed.
    EXPECT_EQ(format(c.directive, static_cast<int>(c.value)), c.expected) << c.directive;
  }
}

TEST(FormatText, LongIntegersAreSixtyFourBits) {
  // The smallest long has no positive counterpart, so this depends on the unsigned negation in
  // formatText.
  EXPECT_EQ(format("%ld", std::numeric_limits<long>::min()), "-9223372036854775808");
  EXPECT_EQ(format("%lu", ~0ul), "18446744073709551615");
  EXPECT_EQ(format("%016lx", 0x1234abcdul), "000000001234abcd");
  EXPECT_EQ(format("%lX", 0xfedcba9876543210ul), "FEDCBA9876543210");
  EXPECT_EQ(format("%llo", 01777777777777777777777ul), "1777777777777777777777");
  // A 64-bit argument after a 32-bit one keeps the list in step.
  EXPECT_EQ(format("%d %lx %d", 1, 0x100000000ul, 2), "1 100000000 2");
}

// Only directives on which both sides share a rule belong in this list; "%#.3o", for instance,
// gives 0010 here but 010 in C.
TEST(FormatText, IntegersAgreeWithTheCLibraryWhereTheRulesMeet) {
  const char* directives[] = {"%d",   "%i",   "%5d",  "%-5d|", "%05d", "%+d",  "% d",
                              "%.3d", "%8.3d", "%-8.3d|", "%x", "%X",  "%#x",  "%#10x",
                              "%o",   "%u",   "%+05d", "%-+6d|", "%*d", "%-*d|"};
  const int values[] = {0, 1, -1, 42, -42, 255, 4660, 99999, std::numeric_limits<int>::max(),
                        std::numeric_limits<int>::min()};
  for (const char* directive : directives) {
    for (int value : values) {
      // A star takes an extra int before the value. Passing 7 to a directive without a star would
      // print 7 instead of the value.
      bool star = std::strchr(directive, '*') != nullptr;
      std::string ours = star ? format(directive, 7, value) : format(directive, value);
      std::string theirs = star ? reference(directive, 7, value) : reference(directive, value);
      EXPECT_EQ(ours, theirs) << directive << " " << value;
    }
  }
}

TEST(FormatText, StarWidthAndPrecision) {
  EXPECT_EQ(format("%*d|", -5, 42), "42   |");
  EXPECT_EQ(format("%*d|", 5, 42), "   42|");
  EXPECT_EQ(format("%.*d", 4, 42), "0042");
  // A negative precision counts as none.
  EXPECT_EQ(format("%.*d|%.*s", -1, 42, -1, "abc"), "42|abc");
  // The double nearest 1.005 lies slightly below it, so two decimals give 1.00, not 1.01.
  EXPECT_EQ(format("%.*f", 2, 1.005), reference("%.*f", 2, 1.005));
}

TEST(FormatText, CharactersStringsAndPointers) {
  EXPECT_EQ(format("%s", static_cast<const char*>(nullptr)), "(null)");
  EXPECT_EQ(format("%.2s", "abc"), "ab");
  EXPECT_EQ(format("%5s|%-5s|", "ab", "cd"), "   ab|cd   |");
  EXPECT_EQ(format("%c%c%3c", 'x', 'y', 'z'), "xy  z");
  EXPECT_EQ(format("%p", reinterpret_cast<void*>(0xabcdef01ul)), "00000000ABCDEF01");
  EXPECT_EQ(format("%20p|", reinterpret_cast<void*>(0x1ul)), "    0000000000000001|");
  EXPECT_EQ(format("%-18p|", reinterpret_cast<void*>(0x1ul)), "0000000000000001  |");
  // Pointers ignore the zero flag: 16 digits in width 20 get 4 spaces.
  EXPECT_EQ(format("%020p", reinterpret_cast<void*>(0x1ul)), "    0000000000000001");
}

TEST(FormatText, StringPrecisionStopsReadingAtTheLimit) {
  // With no terminator in the array, reading a fourth character would go out of bounds; the
  // precision has to end the scan first.
  const char unterminated[3] = {'a', 'b', 'c'};
  EXPECT_EQ(format("%.3s", unterminated), "abc");
}

TEST(FormatText, PercentAndUnknownConversions) {
  EXPECT_EQ(format("100%%"), "100%");
  EXPECT_EQ(format("a%yb%"), "ayb");
  EXPECT_EQ(format("%"), "");
  EXPECT_EQ(format("x%5"), "x");
  EXPECT_EQ(format("%n|%q"), "n|q");
}

TEST(FormatText, FloatsAgreeWithTheCLibrary) {
  const char* directives[] = {
      "%f",     "%.0f",   "%.1f",  "%.2f",   "%.10f",  "%.17f",  "%.40f", "%#.0f",
      "%e",     "%.0e",   "%.1e",  "%.3E",   "%.16e",  "%.40e",  "%#.0E", "%g",
      "%.0g",   "%.1g",   "%.2g",  "%.3G",   "%.17g",  "%.40g",  "%#g",   "%#.3g",
      "%+f",    "% e",    "%+g",   "%12.3f|", "%-12.3e|", "%012.4f", "%+015.3e", "%-+10g|",
  };
  // Exact ties, carries and range limits are mixed here. At "%.2f", 0.125 is a tie that stays at
  // the even 0.12 and 0.375 one that goes up to 0.38; 9.5 at "%.0f" carries into a new digit, 10.
  const double values[] = {
      0.0,   -0.0,  1.0,   -1.0,   0.5,    1.5,     2.5,     -2.5,   0.125,  0.375,
      1e-5,  1e-4,  123.456, 1e15, 1e16,   1e17,    1e22,    1e23,   1e300,  DBL_MAX,
      DBL_MIN, 5e-324, 9.9999999, 0.00001234, 999999.5, 1.0 / 3, M_PI, 9007199254740993.0,
      0.1,   0.2,   0.3,   1.005,  2.675,  99.995,  9.5,     0.95,   0.05,   1e-300,
      123456789.0, 0.999999, 0.9999995, 999999.0, 1000000.0, 1e-10, 4.35, -6.02214076e23,
  };
  for (const char* directive : directives) {
    for (double value : values) {
      // The C library drops the kept zeros when "#g" rounds up to a new
      // power of ten ("1.e+06"); the alternate form keeps them.
      if (std::strcmp(directive, "%#g") == 0 && value == 999999.5) {
        EXPECT_EQ(format(directive, value), "1.00000e+06");
        continue;
      }
      EXPECT_EQ(format(directive, value), reference(directive, value))
          << directive << " " << value;
    }
  }
}

// The fixed start state makes every run test the same values. Even rounds take the raw bit pattern
// as the double, while odd rounds scale a 53-bit fraction below 1 by a power of two from 2^-40 to
// 2^56.
TEST(FormatText, FloatsAgreeWithTheCLibraryOnRandomBitPatterns) {
  const char* directives[] = {"%.40f", "%.3f", "%.40e", "%.6e", "%.0e", "%.17g", "%g", "%.40g"};
  std::uint64_t state = 0x243f6a8885a308d3ull;
  for (int i = 0; i < 3000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    std::uint64_t bits = state ^ (state >> 29);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // Infinities and NaNs print as "1.#INF" and "1.#QNAN" here, so they cannot match the C
    // library.
    if (!std::isfinite(value)) continue;
    // Every other value is brought to the magnitudes a report would hold.
    if (i % 2 == 1) value = std::ldexp(static_cast<double>(bits >> 11), -53 + (i % 97) - 40);
    for (const char* directive : directives) {
      ASSERT_EQ(format(directive, value), reference(directive, value))
          << directive << " bits " << std::hex << bits;
    }
  }
}

// A precision above the cap is cut to 40 decimals, not filled up with zeros to the requested
// length.
TEST(FormatText, FloatPrecisionStopsAtForty) {
  EXPECT_EQ(format("%.60f", 0.1), reference("%.40f", 0.1));
  EXPECT_EQ(format("%.99e", 1.0 / 3), reference("%.40e", 1.0 / 3));
}

TEST(FormatText, InfinitiesAndNaNs) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* directive;
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {"%f", inf, "1.#INF"},
      {"%e", -inf, "-1.#INF"},
      {"%+g", inf, "+1.#INF"},
      {"%G", nan, "1.#QNAN"},
      {"%f", -nan, "-1.#QNAN"},
      // Never zero-padded, but padded with spaces.
      {"%010f", inf, "    1.#INF"},
      {"%-9f|", nan, "1.#QNAN  |"},
      {"%.2f", inf, "1.#INF"},
  };
  for (const Case& c : cases) EXPECT_EQ(format(c.directive, c.value), c.expected) << c.directive;
}

TEST(FormatText, BufferIsCutAndTerminated) {
  char out[4];
  std::memset(out, 'z', sizeof out);
  // All 8 characters are counted although only abc and the terminator fit.
  EXPECT_EQ(formatToBuffer(out, sizeof out, "abc%d", 12345), 8);
  EXPECT_STREQ(out, "abc");

  char untouched = 'z';
  // Size 0 leaves no room even for a terminator, so nothing is written, yet the count is still 4.
  EXPECT_EQ(formatToBuffer(&untouched, 0, "%s", "text"), 4);
  EXPECT_EQ(untouched, 'z');
}

}  // namespace
}  // namespace zem
