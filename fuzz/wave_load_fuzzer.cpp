// libFuzzer target: any bytes, loaded as a WAVE file the way the program
// loads one, then every sample read back through the source's cache. The
// sanitizers turn a bad read, an overflow or a leak into a crash.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "audio/source.h"
#include "test/temp_dir.h"

namespace {

// Reading stops here: a header may declare far more frames than the input
// holds, and each miss past the end costs a read.
constexpr std::int32_t kMaxSamplesRead = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The loader reads through a file descriptor, so each input goes through a file.
  static const zem::test::TempDir dir("zem_wave_fuzz");
  // One source for every input, as the program reuses its own: the cache stays.
  static zem::Source source;
  const std::string path = dir.write("input.wav", std::span<const std::uint8_t>(data, size));

  const char* message = nullptr;
  if (zem::loadSource(source, path.c_str(), &message, nullptr, nullptr)) {
    volatile float sink = 0.0f;
    for (std::int32_t i = 0; i < source.sampleCount && i < kMaxSamplesRead && !source.readFailed;
         ++i) {
      sink = sink + zem::sourceSample(source, i);
    }
  } else if (message == nullptr || source.message != message) {
    __builtin_trap();  // a failure must say why, in both places
  }
  zem::releaseSource(source);
  return 0;
}
