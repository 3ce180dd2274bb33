#include "audio/adpcm_decode.h"

#include <algorithm>
#include <cstdint>

#include "audio/le_bytes.h"
#include "audio/wave_parse.h"

namespace zem {

namespace {

constexpr std::int32_t kMsAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                            768, 614, 512, 409, 307, 230, 230, 230};
constexpr std::int32_t kMsMinDelta = 16;

constexpr std::int32_t kImaIndexShift[16] = {-1, -1, -1, -1, 2, 4, 6, 8,
                                             -1, -1, -1, -1, 2, 4, 6, 8};
constexpr std::int32_t kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr std::int32_t kImaMaxIndex = 88;

std::int32_t clamp16(std::int64_t value) {
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<std::int32_t>(value);
}

struct MsChannel {
  std::int32_t coef1 = 0;
  std::int32_t coef2 = 0;
  std::int32_t delta = 0;
  std::int32_t sample1 = 0;
  std::int32_t sample2 = 0;
};

std::int16_t msNext(MsChannel& ch, std::uint32_t nibble) {
  // A file's own coefficient table may hold extreme values; the weighted sum
  // wraps in 32 bits like the delta below.
  const auto weighted = static_cast<std::int32_t>(static_cast<std::int64_t>(ch.sample1) * ch.coef1 +
                                                  static_cast<std::int64_t>(ch.sample2) * ch.coef2);
  const std::int64_t predicted = weighted >> 8;
  const std::int32_t code = static_cast<std::int32_t>(nibble) - ((nibble & 8) << 1);
  const std::int32_t sample = clamp16(predicted + static_cast<std::int64_t>(code) * ch.delta);
  ch.sample2 = ch.sample1;
  ch.sample1 = sample;
  // Corrupt data can make the delta grow on every nibble. The product wraps
  // in 32 bits, as in the classic 32-bit decoders, so such a delta falls back
  // to the minimum instead of growing without bound.
  const auto product =
      static_cast<std::int32_t>(static_cast<std::int64_t>(kMsAdaptation[nibble]) * ch.delta);
  ch.delta = std::max(product >> 8, kMsMinDelta);
  return static_cast<std::int16_t>(sample);
}

// Header: per channel the predictor byte, then per channel delta, sample1 and
// sample2 (16 bits each). The block's frames start with sample2, then sample1,
// then one nibble per channel and frame, high nibble first.
bool decodeMsBlock(const AdpcmStream& stream, const std::uint8_t* src, std::int16_t* dst) {
  const std::uint32_t channels = stream.channels;
  MsChannel state[2];
  for (std::uint32_t c = 0; c < channels; ++c) {
    const std::uint32_t predictor = src[c];
    if (predictor >= stream.coefficientCount) return false;
    state[c].coef1 = stream.coefficients[predictor][0];
    state[c].coef2 = stream.coefficients[predictor][1];
    state[c].delta = loadI16(src + channels + 2 * c);
    state[c].sample1 = loadI16(src + 3 * channels + 2 * c);
    state[c].sample2 = loadI16(src + 5 * channels + 2 * c);
    dst[c] = static_cast<std::int16_t>(state[c].sample2);
    dst[channels + c] = static_cast<std::int16_t>(state[c].sample1);
  }
  const std::uint32_t nibbles = (stream.samplesPerBlock - 2) * channels;
  const std::uint8_t* code = src + 7 * channels;
  std::int16_t* out = dst + 2 * channels;
  for (std::uint32_t i = 0; i < nibbles; ++i) {
    const std::uint32_t byte = code[i / 2];
    const std::uint32_t nibble = (i % 2 == 0) ? byte >> 4 : byte & 15;
    out[i] = msNext(state[i % channels], nibble);
  }
  return true;
}

struct ImaChannel {
  std::int32_t sample = 0;
  std::int32_t index = 0;
};

std::int16_t imaNext(ImaChannel& ch, std::uint32_t nibble) {
  const std::int32_t step = kImaSteps[ch.index];
  std::int32_t diff = step >> 3;
  if (nibble & 1) diff += step >> 2;
  if (nibble & 2) diff += step >> 1;
  if (nibble & 4) diff += step;
  ch.sample = clamp16(nibble & 8 ? ch.sample - diff : ch.sample + diff);
  ch.index += kImaIndexShift[nibble];
  if (ch.index < 0) ch.index = 0;
  if (ch.index > kImaMaxIndex) ch.index = kImaMaxIndex;
  return static_cast<std::int16_t>(ch.sample);
}

// Header: per channel a 16-bit sample (the block's first frame), the step
// index and a reserved byte. Then, per channel in turn, runs of 4 bytes
// (8 samples, low nibble first); mono is one long run.
bool decodeImaBlock(const AdpcmStream& stream, const std::uint8_t* src, std::int16_t* dst) {
  const std::uint32_t channels = stream.channels;
  ImaChannel state[2];
  for (std::uint32_t c = 0; c < channels; ++c) {
    state[c].sample = loadI16(src + 4 * c);
    state[c].index = src[4 * c + 2];
    if (state[c].index > kImaMaxIndex) return false;
    dst[c] = static_cast<std::int16_t>(state[c].sample);
  }
  const std::uint8_t* code = src + 4 * channels;
  const std::uint32_t frames = stream.samplesPerBlock - 1;
  std::int16_t* out = dst + channels;
  if (channels == 1) {
    for (std::uint32_t i = 0; i < frames; ++i) {
      const std::uint32_t byte = code[i / 2];
      out[i] = imaNext(state[0], (i % 2 == 0) ? byte & 15 : byte >> 4);
    }
    return true;
  }
  for (std::uint32_t group = 0; group < frames / 8; ++group) {
    for (std::uint32_t c = 0; c < 2; ++c) {
      const std::uint8_t* run = code + group * 8 + c * 4;
      for (std::uint32_t k = 0; k < 8; ++k) {
        const std::uint32_t byte = run[k / 2];
        const std::uint32_t nibble = (k % 2 == 0) ? byte & 15 : byte >> 4;
        out[(group * 8 + k) * 2 + c] = imaNext(state[c], nibble);
      }
    }
  }
  return true;
}

}  // namespace

bool decodeAdpcmBlock(const AdpcmStream& stream, const std::uint8_t* src, std::uint32_t srcBytes,
                      std::int16_t* dst, std::uint32_t dstBytes, std::uint32_t& srcUsed,
                      std::uint32_t& dstUsed) {
  srcUsed = 0;
  dstUsed = 0;
  const std::uint32_t produced = stream.samplesPerBlock * stream.channels * 2;
  if (!stream.open || srcBytes != stream.blockAlign || dstBytes < produced) return false;
  const bool decoded = stream.formatTag == kTagMsAdpcm ? decodeMsBlock(stream, src, dst)
                                                       : decodeImaBlock(stream, src, dst);
  if (!decoded) return false;
  srcUsed = srcBytes;
  dstUsed = produced;
  return true;
}

}  // namespace zem
