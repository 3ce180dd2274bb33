/*
 * Runs formatFixed over a table of numbers and compares the text it leaves in a caller's buffer.
 * Two further tests cover the extremes: buffers too short for the whole text, and doubles that no
 * 64-bit integer can represent.
 */
#include "audio/format_fixed.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace zem {
namespace {

TEST(FormatFixed, Texts) {
  struct Case {
    double x;
    int decimals;
    bool trim;
    bool plus;
    const char* text;
  };
  // With trimming on, decimals is an upper limit: -3.5 at six decimals gives "-3.5" instead of
  // "-3.500000".
  const Case cases[] = {
      {3528.0, 0, true, false, "3528"},
      {-3.5, 6, true, false, "-3.5"},
      {0.0, 2, false, true, "+0.00"},
      {100.0, 2, false, false, "100.00"},
      {3528.0000000000005, 0, true, false, "3528"},
      {2.5, 0, false, false, "3"},        // halves round up
      {-2.5, 0, false, false, "-3"},      // in magnitude
      {1.0, 3, true, false, "1"},         // the bare "." goes too
      {0.05, 2, false, false, "0.05"},    // the fraction keeps its leading zero
      {-0.004, 2, false, false, "0.00"},  // rounds to zero: no "-"
      {-0.004, 2, false, true, "+0.00"},
      {-0.006, 2, false, true, "-0.01"},
      {12.0, 2, false, true, "+12.00"},
      {-24.0, 6, true, false, "-24"},
      {23.99, 6, true, false, "23.99"},
      {0.0, 0, true, false, "0"},
      {0.999, 2, false, false, "1.00"},  // the carry reaches the integer part
  };
  for (const Case& c : cases) {
    char text[32];
    formatFixed(text, sizeof text, c.x, c.decimals, c.trim, c.plus);
    EXPECT_EQ(std::string(text), c.text) << c.x << " " << c.decimals;
  }
}

TEST(FormatFixed, TruncatesToTheBuffer) {
  // The non-zero fill makes a missing terminator show up: three characters and the closing zero
  // must share four bytes.
  char text[4] = {'x', 'x', 'x', 'x'};
  formatFixed(text, sizeof text, 123456.0, 2, false, false);
  EXPECT_EQ(std::string(text), "123");
  char tiny[6];
  formatFixed(tiny, sizeof tiny, 12.5, 6, false, false);
  EXPECT_EQ(std::string(tiny), "12.50");
}

// A double beyond the 64-bit range has no defined integer conversion, so 1e300 must come out as
// 2^64 - 1 and NaN as zero.
TEST(FormatFixed, HugeAndInvalidValuesStayDefined) {
  char text[64];
  formatFixed(text, sizeof text, 1e300, 2, false, false);
  EXPECT_EQ(std::string(text).substr(0, 20), "18446744073709551615");
  formatFixed(text, sizeof text, std::numeric_limits<double>::quiet_NaN(), 1, false, false);
  EXPECT_EQ(std::string(text), "0.0");
}

}  // namespace
}  // namespace zem
