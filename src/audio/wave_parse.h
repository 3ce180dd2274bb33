#pragma once
// The structure of a RIFF/WAVE file: chunk walk, repairs of common writer
// defects, and the decision whether the sample format can be decoded. Reads
// headers only, never samples.

#include <cstdint>

#include "audio/wave_file.h"

namespace zem {

// Result codes of `parseWave` and `validateAdpcm`.
enum WaveResult : int {
  kWaveOk = 0,
  kWaveNotRiff = 1,
  kWaveMalformed = 2,
  kWaveUnsupported = 3,
  kWaveTooLong = 4,
  kWaveCancelled = 5,
};

inline constexpr std::uint16_t kTagPcm = 1;
inline constexpr std::uint16_t kTagMsAdpcm = 2;
inline constexpr std::uint16_t kTagFloat = 3;
inline constexpr std::uint16_t kTagImaAdpcm = 17;
inline constexpr std::uint16_t kTagExtensible = 0xFFFE;

struct WaveInfo {
  std::uint32_t fmtOffset = 0;  // 0 = no fmt chunk found
  std::uint32_t fmtSize = 0;
  std::uint32_t dataOffset = 0;  // 0 = no data chunk found
  std::uint32_t dataSize = 0;
  std::uint32_t factSamples = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  bool hasFact = false;
};

struct WaveLimits {
  std::uint32_t minRate = 1;
  std::uint32_t maxRate = 768000;
  std::uint32_t maxFmtSize = 4096;
};

// Called once per chunk and once per scan window; false cancels.
using ContinueFn = bool (*)(void* userData);

// Never kWaveTooLong. `info` is meaningful only on kWaveOk.
WaveResult parseWave(WaveFile& file, WaveInfo& info, const WaveLimits& limits,
                     ContinueFn continueFn, void* userData);

// Looks for a plausible "data" (and, when `wantFmt`, "fmt ") header in the raw
// bytes of [from, limit). Returns kWaveOk with `found` set, or kWaveMalformed /
// kWaveCancelled.
WaveResult scanForChunk(WaveFile& file, std::uint32_t size, std::uint32_t from, std::uint32_t limit,
                        bool wantFmt, const WaveLimits& limits, ContinueFn continueFn,
                        void* userData, std::uint32_t& found);

// Zero-fills `bufferSize` bytes and reads the fmt chunk's body into them. Fails
// when the buffer is smaller than the chunk or the read fails.
bool readFmtChunk(WaveFile& file, const WaveInfo& info, std::uint8_t* buffer,
                  std::uint32_t bufferSize);

// The tag that decides decoding: the sub-format of an extensible header, 0 when
// that header is not one we decode, otherwise the tag itself. `fmtBytes` holds
// at least `info.fmtSize` + 2 bytes.
std::uint16_t effectiveFormatTag(const WaveInfo& info, const std::uint8_t* fmtBytes,
                                 bool allowFloat);

// Acceptance of integer PCM and float data: true with the frame count, or
// false when the format is not decoded.
bool checkPcmFormat(const WaveInfo& info, std::uint32_t& frames);

}  // namespace zem
