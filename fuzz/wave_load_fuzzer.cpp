// libFuzzer target: any bytes, loaded as a WAVE file the way the program
// loads one, then every sample read back through the source's cache. The
// sanitizers turn a bad read, an overflow or a leak into a crash.
#include <cstddef>
#include <cstdint>
#include <span>

#include "audio/source.h"
#include "audio/wave_file.h"

namespace {

// Reading stops here: a header may declare far more frames than the input
// holds, and each miss past the end costs a read.
constexpr std::int32_t kMaxSamplesRead = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One source for every input, as the program reuses its own: the cache stays.
  static zem::Source source;
  zem::WaveFile file;
  zem::openWaveBytes(file, std::span<const std::uint8_t>(data, size));

  const zem::Status status = zem::loadSourceFrom(source, file, nullptr, nullptr);
  if (status.ok()) {
    volatile float sink = 0.0f;
    for (std::int32_t i = 0; i < source.sampleCount && i < kMaxSamplesRead && !source.readFailed;
         ++i) {
      sink = sink + zem::sourceSample(source, i);
    }
  } else if (status.kind == zem::Status::kCancelled || status.message == nullptr) {
    __builtin_trap();  // nothing cancels here, and a failed load must say why
  }
  zem::releaseSource(source);
  return 0;
}
