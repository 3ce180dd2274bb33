#pragma once
// Our own Microsoft ADPCM and IMA ADPCM block decoders. Each block decodes from
// its own header alone, so any block can be decoded without its predecessors.

#include <cstdint>

namespace zem {

inline constexpr std::uint32_t kMaxAdpcmCoefficients = 256;

struct AdpcmStream {
  bool open = false;
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint16_t blockAlign = 0;
  std::uint32_t samplesPerBlock = 0;
  std::uint32_t coefficientCount = 0;  // Microsoft ADPCM only
  std::int16_t coefficients[kMaxAdpcmCoefficients][2] = {};
};

// Decodes one block of `srcBytes` bytes into interleaved 16-bit frames.
// `srcUsed` and `dstUsed` report the bytes consumed and produced; false when
// the block cannot be decoded (wrong size, a header index out of range, or a
// destination too small).
bool decodeAdpcmBlock(const AdpcmStream& stream, const std::uint8_t* src, std::uint32_t srcBytes,
                      std::int16_t* dst, std::uint32_t dstBytes, std::uint32_t& srcUsed,
                      std::uint32_t& dstUsed);

}  // namespace zem
