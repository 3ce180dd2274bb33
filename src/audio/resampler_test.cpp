#include "audio/resampler.h"

#include <gtest/gtest.h>

#include <vector>

namespace zem {
namespace {

// An input that hands out fixed frames, `chunk` frames per call at most, and
// fails after `failAfter` frames when that is not negative.
struct FrameList {
  std::vector<std::int16_t> samples;
  std::int32_t channels = 1;
  std::int32_t chunk = kResamplerPullFrames;
  std::int32_t failAfter = -1;
  std::size_t at = 0;  // frames handed out
};

std::int32_t listRender(void* data, std::int16_t* out, std::int32_t frames) {
  FrameList& list = *static_cast<FrameList*>(data);
  const std::size_t total = list.samples.size() / list.channels;
  if (list.failAfter >= 0 && list.at >= static_cast<std::size_t>(list.failAfter)) return -1;
  std::int32_t n = std::min<std::int32_t>(frames, list.chunk);
  n = std::min<std::int32_t>(n, static_cast<std::int32_t>(total - list.at));
  for (std::int32_t i = 0; i < n * list.channels; ++i) {
    out[i] = list.samples[list.at * list.channels + i];
  }
  list.at += n;
  return n;
}

// Everything the resampler produces, asked for `request` frames at a time.
std::vector<std::int16_t> resampleAll(FrameList& list, std::uint32_t rate, std::int32_t request) {
  Resampler& r = resampler();
  resamplerSetup(r, listRender, &list, rate, list.channels);
  std::vector<std::int16_t> out;
  std::vector<std::int16_t> block(request * list.channels);
  for (;;) {
    const std::int32_t n = resamplerRender(&r, block.data(), request);
    EXPECT_GE(n, 0);
    if (n <= 0) break;
    out.insert(out.end(), block.begin(), block.begin() + n * list.channels);
  }
  return out;
}

TEST(Resampler, StepIsTheRateRatioWithThirtyTwoFractionalBits) {
  struct Case {
    std::uint32_t rate;
    std::uint64_t step;
  };
  // 48000 / 44100 * 2^32 = 4674794335.7..., truncated.
  const Case cases[] = {
      {48000, 4674794335u}, {22050, 1u << 31}, {44100, 1ull << 32}, {96000, 9349588671u}};
  for (const Case& c : cases) {
    FrameList list;
    list.samples = {1, 2};
    resamplerSetup(resampler(), listRender, &list, c.rate, 1);
    EXPECT_EQ(resampler().step, c.step) << c.rate;
  }
}

// Frames worked out by hand from the interpolation rule: the weight is the
// top 15 fractional bits of the phase, and the shift rounds towards minus
// infinity.
TEST(Resampler, InterpolatesBetweenNeighboursAsWorkedOutByHand) {
  struct Case {
    std::uint32_t rate;
    std::int32_t channels;
    std::vector<std::int16_t> in;
    std::vector<std::int16_t> out;
  };
  const Case cases[] = {
      // Half speed: every input frame, then the midpoint to the next; the last
      // frame is held, having no neighbour.
      {22050, 1, {100, -300, 32767, -32768}, {100, -100, -300, 16233, 32767, -1, -32768, -32768}},
      // 48 kHz: the phase after one step is 0.0884..., weight 2897 / 32768.
      {48000,
       2,
       {0, 0, 1000, -1000, 2000, -2000, 3000, -3000},
       {0, 0, 1088, -1089, 2176, -2177, 3000, -3000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    FrameList list;
    list.samples = c.in;
    list.channels = c.channels;
    EXPECT_EQ(resampleAll(list, c.rate, 64), c.out);
  }
}

// Pull-buffer boundaries and request sizes must not show in the output.
TEST(Resampler, OutputDoesNotDependOnHowItIsAskedFor) {
  FrameList reference;
  reference.channels = 2;
  for (int i = 0; i < 5000; ++i) {
    reference.samples.push_back(static_cast<std::int16_t>((i * 7919) % 65536 - 32768));
    reference.samples.push_back(static_cast<std::int16_t>(i * 13 - 30000));
  }
  const std::vector<std::int16_t> whole = resampleAll(reference, 32000, 4096);
  // 32 kHz frames give 44100 / 32000 times as many, less the held tail.
  EXPECT_NEAR(static_cast<double>(whole.size()) / 2, 5000 * 44100.0 / 32000, 2);
  for (std::int32_t chunk : {1, 3, 1000}) {
    for (std::int32_t request : {1, 7, 4096}) {
      FrameList list = reference;
      list.at = 0;
      list.chunk = chunk;
      EXPECT_EQ(resampleAll(list, 32000, request), whole) << chunk << " " << request;
    }
  }
}

TEST(Resampler, AnInputFailureIsReportedAndEndsTheOutput) {
  FrameList list;
  list.samples.assign(3000, 5);
  list.failAfter = 1024;
  Resampler& r = resampler();
  resamplerSetup(r, listRender, &list, 48000, 1);
  std::vector<std::int16_t> block(4096);
  EXPECT_EQ(resamplerRender(&r, block.data(), 4096), -1);
  EXPECT_EQ(resamplerRender(&r, block.data(), 4096), -1);
}

TEST(Resampler, AnEmptyInputGivesNothing) {
  FrameList list;
  Resampler& r = resampler();
  resamplerSetup(r, listRender, &list, 48000, 1);
  std::int16_t block[8];
  EXPECT_EQ(resamplerRender(&r, block, 8), 0);
}

}  // namespace
}  // namespace zem
