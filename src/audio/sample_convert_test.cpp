/*
 * Checks the conversion of raw little-endian sample bytes to 16-bit integers, first one sample at
 * a time and then over a run. The single-sample tests turn readable numbers into bytes with
 * `littleEndian` and `floatBytes`, so the tables can state values instead of byte strings. The run
 * test writes its integer bytes out by hand and uses small buffers with mixed signs to show that
 * the step from sample to sample matches the width.
 */
#include "audio/sample_convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace zem {
namespace {

struct IntCase {
  int bits;
  std::int64_t value;
  std::int16_t expected;
};

// Emits the low byte first. The cast keeps the lowest eight bits of the shifted value, so negative
// numbers come out in two's complement: -128 at 24 bits gives 0x80, 0xFF, 0xFF.
std::vector<std::uint8_t> littleEndian(std::int64_t value, int bits) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < bits / 8; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return bytes;
}

TEST(PcmToInt16, RoundsHalvesAwayFromZeroAndClamps) {
  const IntCase cases[] = {
      // 8-bit is unsigned around 128.
      {8, 0, -32768},
      {8, 128, 0},
      {8, 255, 32512},
      {16, -32768, -32768},
      {16, 12345, 12345},
      {16, -1, -1},
      {24, 8388607, 32767},
      {24, 128, 1},
      {24, 127, 0},
      {24, -128, -1},
      {24, -127, 0},
      {24, -8388608, -32768},
      {24, 256 * 1000 + 127, 1000},
      {24, -(256 * 1000 + 128), -1001},
      {32, 2147483647, 32767},
      {32, 32768, 1},
      {32, 32767, 0},
      {32, -32768, -1},
      {32, -32767, 0},
      {32, -2147483648LL, -32768},
      {32, 65536LL * 20000 + 32768, 20001},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, value " << c.value);
    // The temporary vector lives until the whole comparison has been evaluated, so its data
    // pointer stays valid during the call.
    EXPECT_EQ(pcmToInt16(littleEndian(c.value, c.bits).data(), c.bits), c.expected);
  }
}

// Copies the bit pattern, not the numeric value; a plain conversion to integer would lose the
// fraction.
std::vector<std::uint8_t> floatBytes(float value) {
  std::uint32_t u;
  std::memcpy(&u, &value, sizeof u);
  return littleEndian(u, 32);
}

TEST(FloatToInt16, ClampsRoundsAndZeroesNonFinite) {
  const struct {
    float value;
    std::int16_t expected;
  } cases[] = {
      {1.0f, 32767},
      {-1.0f, -32768},
      {2.5f, 32767},
      {-7.0f, -32768},
      {0.5f, 16384},
      {-0.5f, -16384},
      {0.0f, 0},
      {1.0f / 65536, 1},  // 0.5 rounds away from zero
      {-1.0f / 65536, -1},
      {1.0f / 65537, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 0},
      {-std::numeric_limits<float>::infinity(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value);
    EXPECT_EQ(floatToInt16(floatBytes(c.value).data()), c.expected);
  }
}

TEST(ConvertToInt16, ConvertsEveryWidthOfARun) {
  const std::vector<std::uint8_t> pcm24 = {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00, 0x00, 0x80, 0xFF};
  std::int16_t out[3] = {};
  convertToInt16(1, 24, pcm24.data(), 3, out);
  EXPECT_EQ(out[0], 128);   // 0x007FFF = 32767 -> 128
  EXPECT_EQ(out[1], 1);     // 256 -> 1
  EXPECT_EQ(out[2], -128);  // 0xFF8000 = -32768 -> -128

  std::vector<std::uint8_t> floats;
  for (float f : {0.25f, -1.5f}) {
    const auto bytes = floatBytes(f);
    floats.insert(floats.end(), bytes.begin(), bytes.end());
  }
  // The third argument before the output counts samples, not bytes: eight bytes hold two floats.
  // 0.25 * 32768 is 8192, and -1.5 is clamped.
  convertToInt16(3, 32, floats.data(), 2, out);
  EXPECT_EQ(out[0], 8192);
  EXPECT_EQ(out[1], -32768);

  // 8-bit samples are centred on 128, so 200 is 72 steps above silence and 0 is the negative
  // extreme.
  const std::vector<std::uint8_t> pcm8 = {0, 200};
  convertToInt16(1, 8, pcm8.data(), 2, out);
  EXPECT_EQ(out[0], -32768);
  EXPECT_EQ(out[1], 72 * 256);
}

}  // namespace
}  // namespace zem
