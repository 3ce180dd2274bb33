#pragma once
// The decoded sound the grain engine reads: 32-bit float samples (full scale
// +-0.9), interleaved, 1 or 2 channels. Small ADPCM files are decoded into
// memory; everything else is served from the open file through two cache
// slots that form a least-recently-used pair.
//
// A Source has no lock: one thread at a time may use it. `sourceSample`
// mutates the cache, so two engines must never read one streaming source at
// once.

#include <cstdint>
#include <memory>

#include "audio/frame_reader.h"
#include "audio/status.h"
#include "audio/wave_file.h"

namespace zem {

inline constexpr int kOverviewColumns = 212;
inline constexpr std::int32_t kCacheSlotSamples = 131072;
inline constexpr float kSampleScale = 0.9f / 32768.0f;  // the 32-bit float 2.7465820e-5
// ADPCM sounds up to this many samples are decoded into memory.
inline constexpr std::int32_t kInMemorySamples = 524288;

// What the file held before it was reduced to 16 bits.
enum class SourceFormat : std::uint8_t {
  kNone,
  kPcm8,
  kPcm16,
  kPcm24,
  kPcm32,
  kFloat32,
  kMsAdpcm,
  kImaAdpcm,
};

struct Source {
  std::unique_ptr<float[]> samples;  // in-memory mode; null while streaming
  std::unique_ptr<float[]> cache;    // 2 slots of kCacheSlotSamples floats
  std::int32_t sampleCount = 0;      // frames * channels; 0 = nothing loaded
  std::uint32_t sampleRate = 44100;
  std::int32_t channels = 1;
  FrameReader reader;
  const char* message = nullptr;
  std::int32_t slotStart[2] = {-1, -1};
  std::int32_t slotLength[2] = {0, 0};
  std::int32_t nextVictim = 0;
  bool readFailed = false;
  SourceFormat format = SourceFormat::kNone;
  float overviewMin[kOverviewColumns] = {};
  float overviewMax[kOverviewColumns] = {};
};

// Fills the slot `nextVictim` from the file; sets `readFailed` and returns 0
// when that fails.
float sourceSampleMiss(Source& source, std::int32_t index);

// Samples that can be read in place without a call per sample: the whole
// sound in memory, or one cache slot while streaming. Sample `first` lies at
// data[0]; `end` is one past the last sample held. Both lie on whole frames.
struct HeldSamples {
  const float* data = nullptr;  // null: not held
  std::int32_t first = 0;
  std::int32_t end = 0;
};

// The samples held that include all of [index, index + count); none when no
// single run holds them. Reads nothing and changes nothing: the run stays
// valid until the next `sourceSample`.
HeldSamples heldSamples(const Source& source, std::int32_t index, std::int32_t count);
// Reading held samples in place skips what `sourceSample` does on a hit:
// after such reads, tell the source which sample was read last.
void noteSampleRead(Source& source, std::int32_t index);

// The cache slot that holds sample `index`, or -1.
inline std::int32_t slotHolding(const Source& source, std::int32_t index) {
  for (std::int32_t s = 0; s < 2; ++s) {
    const std::int32_t offset = index - source.slotStart[s];
    if (offset >= 0 && offset < source.slotLength[s]) return s;
  }
  return -1;
}

// Sample `index` of the interleaved sequence; 0 outside it.
inline float sourceSample(Source& source, std::int32_t index) {
  if (index < 0 || index >= source.sampleCount) return 0.0f;
  if (source.samples) return source.samples[index];
  const std::int32_t s = slotHolding(source, index);
  if (s < 0) return sourceSampleMiss(source, index);
  // A hit makes the other slot the next to be replaced: the two form a
  // least-recently-used pair.
  source.nextVictim = 1 - s;
  return source.cache[s * kCacheSlotSamples + (index - source.slotStart[s])];
}

// Progress of a load, fraction 0..1; false cancels.
using SourceProgressFn = bool (*)(void* userData, double fraction);

// Loads `path` into `source`. On failure the source is released and the
// message is stored in `source.message` and, when given, in `*messageSlot`.
// The load is cancelled exactly when `progressFn` returns false.
bool loadSource(Source& source, const char* path, const char** messageSlot,
                SourceProgressFn progressFn, void* userData);
// The same load from a file already open, which the source takes over; the
// bytes of a file in memory must outlive the source. A cancel comes back as
// one, whatever its message.
Status loadSourceFrom(Source& source, WaveFile file, SourceProgressFn progressFn, void* userData);

// Closes the file, frees everything but the cache; rate, channels and overview stay.
void releaseSource(Source& source);
// Releases and frees the cache too.
void destroySource(Source& source);
// Moves `from` into `target` without allocating: `from` ends empty, holding
// `target`'s former cache.
void moveSource(Source& target, Source& from);
// Allocates the cache when missing.
bool ensureSourceCache(Source& source);

// "pcm8", "pcm16", "pcm24", "pcm32", "float32", "ms-adpcm", "ima-adpcm", or
// "none" when nothing is loaded.
const char* sourceFormatName(const Source& source);
// True when all samples are in memory, false while streaming or when empty.
bool sourceInMemory(const Source& source);

}  // namespace zem
