/*
 * Turns a pulled stream of 16-bit frames into 44100 Hz output by interpolating linearly between
 * two neighbouring input frames. Setup must come first, as it loads that pair. Rendering then adds
 * a fixed step to the phase per output frame and pulls input whenever a whole frame is passed,
 * keeping its position between calls.
 */
#include "audio/resampler.h"

namespace zem {

namespace {

// Takes the next frame of the input into `frame`; false at the end.
bool pull(Resampler& r, std::int16_t* frame) {
  if (r.readIndex >= r.pulledCount) {
    if (r.ended) return false;
    const std::int32_t n = r.sourceFn(r.sourceData, r.pulled, kResamplerPullFrames);
    if (n <= 0) {
      r.ended = true;
      if (n < 0) r.failed = true;
      return false;
    }
    r.pulledCount = n;
    r.readIndex = 0;
  }
  for (std::int32_t c = 0; c < r.channels; ++c) frame[c] = r.pulled[r.readIndex * r.channels + c];
  r.readIndex += 1;
  return true;
}

// At the end of the input pull leaves next untouched, so the last frame is interpolated with
// itself and held until the phase passes it.
void advance(Resampler& r) {
  r.current[0] = r.next[0];
  r.current[1] = r.next[1];
  r.currentValid = r.nextValid;
  if (r.currentValid) r.nextValid = pull(r, r.next);
}

}  // namespace

Resampler& resampler() {
  static Resampler instance;
  return instance;
}

void resamplerSetup(Resampler& r, PlayerRenderFn sourceFn, void* sourceData,
                    std::uint32_t sourceRate, std::int32_t channels) {
  r.sourceFn = sourceFn;
  r.sourceData = sourceData;
  r.channels = channels;
  r.step = (static_cast<std::uint64_t>(sourceRate) << 32) / kResamplerRate;
  r.phase = 0;
  r.pulledCount = 0;
  r.readIndex = 0;
  r.ended = false;
  r.failed = false;
  r.currentValid = false;
  r.nextValid = pull(r, r.next);
  advance(r);
}

std::int32_t resamplerRender(void* userData, std::int16_t* out, std::int32_t count) {
  Resampler& r = *static_cast<Resampler*>(userData);
  std::int32_t i = 0;
  for (; i < count && r.currentValid; ++i) {
    // Fifteen bits of weight keep the product within 32 bits: the largest difference, 65535, times
    // 32767 is just below 2^31.
    const std::int32_t f = static_cast<std::int32_t>((r.phase >> 17) & 0x7FFF);
    for (std::int32_t c = 0; c < r.channels; ++c) {
      const std::int32_t cur = r.current[c];
      out[i * r.channels + c] = static_cast<std::int16_t>(cur + ((r.next[c] - cur) * f >> 15));
    }
    r.phase += r.step;
    while ((r.phase >> 32) != 0 && r.currentValid) {
      r.phase -= std::uint64_t{1} << 32;
      advance(r);
    }
  }
  // A failure also discards the frames this call has already written.
  return r.failed ? -1 : i;
}

}  // namespace zem
