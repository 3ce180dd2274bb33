/*
 * Reduces a run of samples to 16 bits, picking the conversion loop once per call from the tag and
 * the width.
 */
#include "audio/sample_convert.h"

#include "audio/wave_parse.h"

namespace zem {

namespace {

// One loop per width, so the per-sample switch folds away.
template <int kBits>
void convertPcm(const std::uint8_t* src, std::size_t count, std::int16_t* dst) {
  for (std::size_t i = 0; i < count; ++i) dst[i] = pcmToInt16(src + i * (kBits / 8), kBits);
}

}  // namespace

void convertToInt16(std::uint16_t tag, int bits, const std::uint8_t* src, std::size_t count,
                    std::int16_t* dst) {
  // The width is ignored here: float samples take four bytes each.
  if (tag == kTagFloat) {
    for (std::size_t i = 0; i < count; ++i) dst[i] = floatToInt16(src + i * 4);
    return;
  }
  switch (bits) {
    case 8:
      convertPcm<8>(src, count, dst);
      break;
    case 16:
      convertPcm<16>(src, count, dst);
      break;
    case 24:
      convertPcm<24>(src, count, dst);
      break;
    // Every other width is read as 32 bits, four bytes per sample.
    default:
      convertPcm<32>(src, count, dst);
      break;
  }
}

}  // namespace zem
