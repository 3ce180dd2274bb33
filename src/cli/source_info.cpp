/*
 * Prints the source as "name: value" lines, with the length worked out from its sample count.
 */
#include "cli/source_info.h"

#include "audio/source.h"

namespace zem {

void printSourceInfo(std::FILE* out, const Source& source) {
  // sampleCount covers all channels: 88200 samples in stereo are 44100 frames. Without channels,
  // the guard avoids dividing by zero.
  const std::int32_t frames = source.channels > 0 ? source.sampleCount / source.channels : 0;
  std::fprintf(out, "format: %s\n", sourceFormatName(source));
  std::fprintf(out, "channels: %d\n", static_cast<int>(source.channels));
  std::fprintf(out, "rate: %u\n", static_cast<unsigned>(source.sampleRate));
  std::fprintf(out, "frames: %d\n", static_cast<int>(frames));
  std::fprintf(out, "seconds: %.3f\n", static_cast<double>(frames) / source.sampleRate);
  std::fprintf(out, "mode: %s\n", sourceInMemory(source) ? "memory" : "streaming");
}

}  // namespace zem
