#pragma once
// Reduction of every sample format to signed 16 bits.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zem {

// Integer PCM of 8, 16, 24 or 32 bits, little-endian, rounded half away from zero.
inline std::int16_t pcmToInt16(const std::uint8_t* bytes, int bits) {
  switch (bits) {
    case 8:
      return static_cast<std::int16_t>((bytes[0] - 128) * 256);
    case 16:
      return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
    case 24: {
      std::int32_t v = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
      if (v & 0x800000) v -= 0x1000000;
      const std::int32_t m = v >= 0 ? (v + 128) / 256 : -((128 - v) / 256);
      return static_cast<std::int16_t>(m > 32767 ? 32767 : m);
    }
    default: {
      const std::uint32_t u = static_cast<std::uint32_t>(bytes[0]) |
                              (static_cast<std::uint32_t>(bytes[1]) << 8) |
                              (static_cast<std::uint32_t>(bytes[2]) << 16) |
                              (static_cast<std::uint32_t>(bytes[3]) << 24);
      const bool negative = (u & 0x80000000u) != 0;
      // |v| of the most negative value, 2^31, still fits unsigned 32 bits.
      const std::uint32_t magnitude = negative ? 0u - u : u;
      const std::int32_t m = static_cast<std::int32_t>((magnitude + 32768u) / 65536u);
      const std::int32_t signedM = negative ? -m : m;
      return static_cast<std::int16_t>(signedM > 32767 ? 32767 : signedM);
    }
  }
}

// 32-bit IEEE float, little-endian; full scale is +-1.
inline std::int16_t floatToInt16(const std::uint8_t* bytes) {
  const std::uint32_t u =
      static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
      (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  float f;
  std::memcpy(&f, &u, sizeof f);
  double x = f;
  if (!std::isfinite(x)) return 0;
  if (x < -1.0) x = -1.0;
  if (x > 1.0) x = 1.0;
  const double y = x * 32768.0;
  if (y < -32768.0) return -32768;
  if (y > 32767.0) return 32767;
  return static_cast<std::int16_t>(y >= 0.0 ? y + 0.5 : y - 0.5);
}

// Converts `count` samples of integer PCM (tag 1, `bits` wide) or 32-bit
// float (tag 3) from `src` to `dst`.
void convertToInt16(std::uint16_t tag, int bits, const std::uint8_t* src, std::size_t count,
                    std::int16_t* dst);

}  // namespace zem
