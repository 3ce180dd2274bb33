#pragma once
// Block layout of Microsoft ADPCM (tag 2) and IMA ADPCM (tag 17) data, checked
// before any block is decoded.

#include <cstdint>

#include "audio/wave_parse.h"

namespace zem {

struct AdpcmLayout {
  std::uint32_t usedBytes = 0;     // bytes of the data chunk that are decoded
  std::uint32_t roundedBytes = 0;  // usedBytes rounded up to whole blocks
  std::uint32_t frames = 0;        // frames delivered
  std::uint32_t samplesPerBlock = 0;
};

// Header bytes per block and frames held in a block's header.
std::uint32_t adpcmHeaderBytes(std::uint16_t tag, std::uint16_t channels);
std::uint32_t adpcmHeaderFrames(std::uint16_t tag);

// Frames decoded from `bytes` bytes of data, counting a last partial block.
std::uint64_t adpcmSamplesForBytes(std::uint32_t bytes, std::uint16_t blockAlign,
                                   std::uint16_t channels, std::uint16_t tag);

// kWaveOk, kWaveMalformed, kWaveTooLong or kWaveCancelled. Overwrites
// the samples-per-block word (u16 at 18) of `fmtBytes` with the computed value.
WaveResult validateAdpcm(WaveFile& file, const WaveInfo& info, std::uint8_t* fmtBytes,
                         AdpcmLayout& layout, ContinueFn continueFn, void* userData);

}  // namespace zem
