#include "audio/grain_engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/curves.h"
#include "audio/settings_snapshot.h"
#include "audio/source.h"
#include "audio/wave_builder_test_util.h"

namespace zem {
namespace {

using Frames = std::vector<std::int16_t>;

// An in-memory source holding `x` (interleaved).
void fillSource(Source& source, const std::vector<float>& x, std::int32_t channels,
                std::uint32_t rate = 44100) {
  source.samples = std::make_unique<float[]>(std::max<std::size_t>(x.size(), 1));
  std::copy(x.begin(), x.end(), source.samples.get());
  source.sampleCount = static_cast<std::int32_t>(x.size());
  source.channels = channels;
  source.sampleRate = rate;
}

// x[i] = i / 64: exact in float, so mixed values are easy to follow by hand.
std::vector<float> ramp(int frames, float unit = 1.0f / 64.0f) {
  std::vector<float> x(frames);
  for (int i = 0; i < frames; ++i) x[i] = static_cast<float>(i) * unit;
  return x;
}

std::vector<float> sine(int frames, double period, double level) {
  std::vector<float> x(frames);
  for (int i = 0; i < frames; ++i) {
    x[i] = static_cast<float>(level * std::sin(2 * M_PI * i / period));
  }
  return x;
}

std::vector<float> noise(int samples, std::uint32_t seed = 99) {
  std::vector<float> x(samples);
  for (float& v : x) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<float>((static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.8);
  }
  return x;
}

// Settings for small fixtures: grain length in frames given directly.
SettingsSnapshot settings(double grainFrames, double duration = 1.0, double xfade = 1.0,
                          double spacing = 0.0) {
  SettingsSnapshot s;
  s.grainFrames = grainFrames;
  s.duration = duration;
  s.xfade = xfade;
  s.spacing = spacing;
  return s;
}

// Renders everything in blocks of the given sizes, repeated.
Frames renderAll(GrainEngine& engine, std::vector<std::int32_t> blocks = {4096}) {
  Frames out(static_cast<std::size_t>(engine.outputLength) * engine.channels);
  std::size_t next = 0;
  while (engine.produced < engine.outputLength) {
    const std::int32_t ask = blocks[next++ % blocks.size()];
    const std::int32_t before = engine.produced;
    Frames block(static_cast<std::size_t>(ask) * engine.channels);
    const std::int32_t got = render(engine, block.data(), ask);
    EXPECT_GT(got, 0);
    if (got <= 0) break;
    std::copy(block.begin(), block.begin() + got * engine.channels,
              out.begin() + before * engine.channels);
  }
  return out;
}

Frames renderSource(Source& source, const SettingsSnapshot& s,
                    std::vector<std::int32_t> blocks = {4096}) {
  GrainEngine engine;
  setup(engine, source, s);
  return renderAll(engine, blocks);
}

// The 16-bit value of a mixed value q / 256, by integer arithmetic: the
// fixtures below mix the 1/64 ramp with gains in quarters.
std::int16_t quarters(int q) { return static_cast<std::int16_t>(q * 32767 / 256); }

// ---------------------------------------------------------------------------
// Output length and request counting

TEST(GrainEngineSetup, OutputLength) {
  struct Case {
    std::int32_t sampleCount;
    std::int32_t channels;
    double duration;
    std::int32_t length;
  };
  const Case cases[] = {
      {44100, 1, 1.0, 44100},
      {88200, 2, 2.0, 88200},            // round(N x duration) with N = frames
      {1001, 1, 0.25, 250},              // 250.25
      {1002, 1, 0.25, 251},              // 250.5 rounds up
      {2, 1, 0.25, 1},                   // 0.5 rounds up to one frame
      {1, 1, 0.25, 0},                   // rounds below one frame
      {0, 1, 1.0, 0},                    // no source
      {3, 2, 1.0, 1},                    // frames = sampleCount / channels
      {2147483629, 1, 1.0, 2147483629},  // 16-bit data of 4294967258 bytes fits
      {2147483630, 1, 1.0, 0},           // 4294967260 bytes do not
      {2147483628, 2, 1.0, 1073741814},
      {2147483630, 2, 1.0, 0},  // 1073741815 stereo frames: too many bytes
      {214748365, 1, 10.0, 0},  // beyond 2147483647 frames
      {100, 3, 1.0, 0},         // sources hold one or two channels
      {100, 0, 1.0, 0},
  };
  for (const Case& c : cases) {
    // Setup only measures the source; nothing is read.
    Source source;
    source.sampleCount = c.sampleCount;
    source.channels = c.channels;
    SettingsSnapshot s;
    s.duration = c.duration;
    GrainEngine engine;
    setup(engine, source, s);
    EXPECT_EQ(engine.outputLength, c.length) << c.sampleCount << " x" << c.channels;
    EXPECT_EQ(engine.produced, 0);
  }
}

TEST(GrainEngineSetup, NaNDurationRendersNothing) {
  Source source;
  source.sampleCount = 100;
  SettingsSnapshot s;
  s.duration = std::nan("");
  GrainEngine engine;
  setup(engine, source, s);
  EXPECT_EQ(engine.outputLength, 0);
}

TEST(GrainEngineSetup, CurveLengthIsTheMeanDuration) {
  Source source;
  source.sampleCount = 1000;
  SettingsSnapshot s;
  s.curvesOn = 1;
  seedCurves(s.curves, 0.0, std::sqrt(10.0), 80.0);  // flat duration curve at y 0.5
  GrainEngine engine;
  setup(engine, source, s);
  EXPECT_EQ(engine.outputLength, 3162);  // round(sqrt(10) x 1000)
  // The slider's duration is ignored while the curves are on.
  s.duration = 7.0;
  setup(engine, source, s);
  EXPECT_EQ(engine.outputLength, 3162);
}

TEST(GrainEngineRender, RequestsAreCutToWhatRemains) {
  Source source;
  fillSource(source, std::vector<float>(1000, 0.25f), 1);
  GrainEngine engine;
  Frames out(4000);
  EXPECT_EQ(render(engine, out.data(), 10), 0);  // never set up
  const SettingsSnapshot defaults;
  setup(engine, source, defaults);
  EXPECT_EQ(render(engine, out.data(), 0), 0);
  EXPECT_EQ(render(engine, out.data(), -3), -3);
  EXPECT_EQ(render(engine, out.data(), 600), 600);
  EXPECT_EQ(render(engine, out.data(), 2000), 400);
  EXPECT_EQ(engine.produced, 1000);
  EXPECT_EQ(render(engine, out.data(), 2000), 0);
  EXPECT_EQ(render(engine, out.data(), -1), -1);
}

TEST(GrainEngineRender, SetupStartsOver) {
  Source source;
  fillSource(source, sine(3000, 37.0, 0.6), 1);
  SettingsSnapshot s = settings(200, 1.5);
  s.grainRandom = 0.5;
  GrainEngine engine;
  setup(engine, source, s);
  const Frames first = renderAll(engine, {333});
  setup(engine, source, s);
  EXPECT_EQ(renderAll(engine, {1000}), first);
}

// ---------------------------------------------------------------------------
// The 16-bit conversion and the first grain

TEST(GrainEngineRender, FirstFrameIsTheSourceAtFullLevelIn16Bits) {
  // The first grain starts without a fade-in, so frame 0 is sample 0 itself.
  struct Case {
    float value;
    std::int16_t sample;
  };
  const Case cases[] = {
      {1.0f, 32767},   {-1.0f, -32768}, {0.5f, 16383},   {-0.5f, -16384}, {1.5f, 32767},
      {-1.5f, -32768}, {0.25f, 8191},   {-0.25f, -8192}, {1e-9f, 0},      {-1e-9f, 0},
      {0.0f, 0},       {0.9f, 29490},   {-0.9f, -29491},
  };
  for (const Case& c : cases) {
    Source source;
    fillSource(source, std::vector<float>(50, c.value), 1);
    GrainEngine engine;
    const SettingsSnapshot defaults;
    setup(engine, source, defaults);
    std::int16_t out[1];
    ASSERT_EQ(render(engine, out, 1), 1);
    EXPECT_EQ(out[0], c.sample) << c.value;
  }
}

TEST(GrainEngineRender, LinearCrossfadeOfEqualVoicesKeepsTheLevel) {
  // At duration 1 and pitch 1 both voices read the same frames; a linear
  // crossfade leaves the level alone, an equal-power one bulges to sqrt(2).
  Source source;
  fillSource(source, std::vector<float>(20000, 0.5f), 1);
  SettingsSnapshot s;
  // The last frames may read a hair beyond the source's end.
  const auto inside = [](const Frames& x) { return Frames(x.begin(), x.end() - 10); };
  const Frames linear = inside(renderSource(source, s));
  for (std::int16_t v : linear) ASSERT_EQ(v, 16383);

  s.equalPower = 1;
  const Frames power = inside(renderSource(source, s));
  EXPECT_EQ(*std::min_element(power.begin(), power.end()), 16383);
  // 0.5 x (sine(0.5) + sine(0.5)) = sin(pi / 4) = 0.7071 gives 23169.
  const std::int16_t peak = *std::max_element(power.begin(), power.end());
  EXPECT_GE(peak, 23168);
  EXPECT_LE(peak, 23169);
  // The first grain plays alone until the second starts at 2116.8 frames.
  for (int i = 0; i <= 2116; ++i) ASSERT_EQ(power[i], 16383) << i;
  EXPECT_GT(power[2118], 16383);
}

TEST(GrainEngineRender, EqualPowerSineTable) {
  Source source;
  fillSource(source, std::vector<float>(10, 0.0f), 1);
  GrainEngine engine;
  const SettingsSnapshot defaults;
  setup(engine, source, defaults);
  EXPECT_EQ(engine.sineTable[0], 0.0);
  EXPECT_EQ(engine.sineTable[256], 1.0);
  EXPECT_EQ(engine.sineTable[128], std::sin(M_PI / 4));
  EXPECT_EQ(engine.sineTable[1], std::sin(M_PI / 512));
  for (int i = 0; i < 256; ++i) ASSERT_LT(engine.sineTable[i], engine.sineTable[i + 1]);
}

// ---------------------------------------------------------------------------
// Hand-computed frames of tiny configurations over the 1/64 ramp. Values are
// listed in quarters of 1/64.

TEST(GrainEngineFrames, CrossfadeAtDoubleDuration) {
  // Grain 10 frames: fade F = 4, trigger T = 6. At duration 2 each new grain
  // starts T / 2 = 3 frames further on, and for four frames the old voice
  // fades out while the new one fades in: (1 - f) x old + f x new.
  Source source;
  fillSource(source, ramp(32), 1);
  GrainEngine engine;
  const SettingsSnapshot s = settings(10, 2.0);
  setup(engine, source, s);
  ASSERT_EQ(engine.outputLength, 64);
  const Frames out = renderAll(engine, {5});
  Frames expected;
  for (int q : {0, 4, 8, 12, 16, 20}) expected.push_back(quarters(q));  // first grain alone
  for (int k = 1; k <= 7; ++k) {
    // Frame 6k: the new grain at f = 0 gives the old voice's frame 3k + 3;
    // then f = 1/4, 1/2, 3/4; then the new grain alone at 3k + 4, 3k + 5.
    const int base = 4 * (3 * k + 3);
    for (int q : {base, base + 1, base + 2, base + 3, base + 4, base + 8}) {
      expected.push_back(quarters(q));
    }
  }
  ASSERT_GE(out.size(), expected.size());
  EXPECT_EQ(Frames(out.begin(), out.begin() + expected.size()), expected);
}

TEST(GrainEngineFrames, SpacingWindowsEachGrain) {
  // Grain 10, spacing 0.5, xfade 0.5: F = 2, T = (0.6 L + (1.4 L - A) S) + A
  // = 14 with A = 0.4 L - L X 0.4 = 2. Each grain rises over 2 frames from
  // silence, holds, falls over 2 frames and is silent until frame 14.
  Source source;
  fillSource(source, ramp(32), 1);
  GrainEngine engine;
  const SettingsSnapshot s = settings(10, 1.0, 0.5, 0.5);
  setup(engine, source, s);
  const Frames out = renderAll(engine, {1});
  const int q[] = {0,  2,  8,  12, 16, 20, 24, 28, 32, 18, 0, 0, 0, 0,  0,   30,
                   64, 68, 72, 76, 80, 84, 88, 46, 0,  0,  0, 0, 0, 58, 120, 124};
  ASSERT_EQ(out.size(), 32u);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(out[i], quarters(q[i])) << i;
}

TEST(GrainEngineFrames, ReverseGrainsWithoutFade) {
  // xfade 0: T = L = 10 and every grain replaces the previous one at once;
  // reversed, each grain reads from its last frame start + 9 backwards.
  Source source;
  fillSource(source, ramp(32), 1);
  SettingsSnapshot s = settings(10, 1.0, 0.0);
  s.reverseGrains = 1;
  const Frames out = renderSource(source, s, {3});
  ASSERT_EQ(out.size(), 32u);
  for (int i = 0; i < 30; ++i) {
    const int frame = (i / 10) * 10 + 9 - i % 10;
    EXPECT_EQ(out[i], quarters(4 * frame)) << i;
  }
  // The fourth grain starts at 30 and reads 39 and 38: beyond the source.
  EXPECT_EQ(out[30], 0);
  EXPECT_EQ(out[31], 0);
}

TEST(GrainEngineFrames, OctaveUpReadsTwiceAsFastButMovesAtOneFramePerFrame) {
  // Pitch 2: phase grows by 2 per frame and reaches T = 6 after 3 frames;
  // M = 2, so each grain starts 6 / 2 = 3 frames after the previous one.
  Source source;
  fillSource(source, ramp(64), 1);
  SettingsSnapshot s = settings(10);
  s.pitchRatio = 2.0;
  const Frames out = renderSource(source, s, {7});
  Frames expected = {quarters(0), quarters(8), quarters(16)};
  for (int k = 1; k <= 15; ++k) {
    // Old voice alone at f = 0, half of each at f = 1/2, then the new voice.
    const int base = 4 * (3 * k + 3);
    for (int q : {base, base + 2, base + 4}) expected.push_back(quarters(q));
  }
  EXPECT_EQ(Frames(out.begin(), out.begin() + expected.size()), expected);
}

TEST(GrainEngineFrames, StereoChannelsStayApart) {
  // Left is the ramp, right its negative; grain 10 at duration 2 as above.
  std::vector<float> x;
  for (float v : ramp(32)) {
    x.push_back(v);
    x.push_back(-v);
  }
  Source source;
  fillSource(source, x, 2);
  const Frames out = renderSource(source, settings(10, 2.0), {9});
  ASSERT_EQ(out.size(), 128u);
  const int q[] = {0, 4, 8, 12, 16, 20, 24, 25, 26, 27, 28, 32};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(out[2 * i], quarters(q[i])) << i;
    // -v x 32768 truncated toward zero
    EXPECT_EQ(out[2 * i + 1], static_cast<std::int16_t>(-q[i] * 32768 / 256)) << i;
  }
}

TEST(GrainEngineFrames, WithoutInterpolationPositionsAreTruncated) {
  // xfade 0: T = L = 10. At duration 4 grains start 10 / 4 = 2.5 frames
  // apart, so the second grain reads 2.5, 3.5, ...: frames 2, 3, ... without
  // interpolation, halfway values with it.
  Source source;
  fillSource(source, ramp(32), 1);
  SettingsSnapshot s = settings(10, 4.0, 0.0);
  s.interpolation = 0;
  const Frames truncated = renderSource(source, s);
  s.interpolation = 1;
  const Frames interpolated = renderSource(source, s);
  for (int i = 0; i < 30; ++i) {
    const int grain = i / 10;
    const int twice = 5 * grain + 2 * (i % 10);  // twice the read position
    EXPECT_EQ(truncated[i], quarters(4 * (twice / 2))) << i;
    EXPECT_EQ(interpolated[i], quarters(2 * twice)) << i;
  }
}

// ---------------------------------------------------------------------------
// Random generator

TEST(GrainEngineRandom, FirstGrainTakesThreeDrawsFromTheSeed) {
  Source source;
  fillSource(source, std::vector<float>(100, 0.0f), 1);
  SettingsSnapshot s = settings(1000);
  s.seed = 0;
  s.durRandom = 1.0;
  s.pitchRandom = 1.0;
  s.grainRandom = 1.0;
  GrainEngine engine;
  setup(engine, source, s);
  // States 0x3C6EF35F, 0x47502932, 0xD1CCF6E9; r = (state >> 16) / 32768 - 1.
  EXPECT_EQ(engine.rng, 0xD1CCF6E9u);
  EXPECT_EQ(engine.durJitter[0], 15470.0 / 32768);                  // r1 + 1
  EXPECT_EQ(engine.pitchJitter[0], std::pow(2.0, -0.44287109375));  // 2^r2
  EXPECT_EQ(engine.length[0], 1000 * (0.6390380859375 + 1));
  EXPECT_EQ(engine.length[1], 1000.0);
  EXPECT_EQ(engine.phase[1], -1.0);

  // Without pitch randomisation the factor is exactly 1, whatever was drawn.
  s.pitchRandom = 0.0;
  s.grainRandom = 0.0;
  setup(engine, source, s);
  EXPECT_EQ(engine.pitchJitter[0], 1.0);
  EXPECT_EQ(engine.length[0], 1000.0);
  EXPECT_EQ(engine.rng, 0xD1CCF6E9u);
}

TEST(GrainEngineRandom, GrainLengthNeverBelowEightFrames) {
  Source source;
  fillSource(source, std::vector<float>(100, 0.0f), 1);
  SettingsSnapshot s = settings(2.0);  // raised to 8 as the base length
  GrainEngine engine;
  setup(engine, source, s);
  EXPECT_EQ(engine.baseLength, 8.0);
  EXPECT_EQ(engine.length[0], 8.0);
  s.grainFrames = 9.0;
  s.grainRandom = 1.0;
  s.seed = 0;  // r3 = 0.639: 9 x 1.639
  setup(engine, source, s);
  EXPECT_EQ(engine.length[0], 9.0 * (0.6390380859375 + 1));
  s.seed = 2;  // r3 = -0.622: 9 x 0.378 is raised to 8
  setup(engine, source, s);
  EXPECT_EQ(engine.length[0], 8.0);
}

TEST(GrainEngineRandom, EveryGrainDrawsThreeTimes) {
  Source source;
  fillSource(source, noise(20000), 1);
  SettingsSnapshot s = settings(300, 1.3);
  s.seed = 4242;
  s.durRandom = 0.7;
  s.pitchRandom = 0.5;
  s.grainRandom = 0.9;
  GrainEngine engine;
  setup(engine, source, s);
  int grains = 1;
  std::int16_t out[1];
  while (engine.produced < engine.outputLength) {
    const std::int32_t before = engine.current;
    ASSERT_EQ(render(engine, out, 1), 1);
    if (engine.current != before) ++grains;
  }
  std::uint32_t rng = 4242;
  for (int i = 0; i < 3 * grains; ++i) rng = rng * 1664525u + 1013904223u;
  EXPECT_GT(grains, 50);
  EXPECT_EQ(engine.rng, rng);
}

// ---------------------------------------------------------------------------
// Spacing and fades

TEST(GrainEngineSpacing, FadedGrainsStartSilentAndRiseOverTheFade) {
  Source source;
  fillSource(source, std::vector<float>(10000, 0.5f), 1);
  const Frames out = renderSource(source, settings(3528, 1.0, 1.0, 0.5));
  // F = 3528 x 0.4 = 1411.2 frames of fade-in.
  EXPECT_EQ(out[0], 0);
  EXPECT_GT(out[1], 0);
  for (int i = 1; i <= 1411; ++i) ASSERT_GT(out[i], out[i - 1]) << i;
  EXPECT_NEAR(out[706], 0.5 * 706 / 1411.2 * 32767, 1.0);
  EXPECT_EQ(out[1412], 16383);
}

TEST(GrainEngineSpacing, WithoutFadeGrainsPlayWholeThenPause) {
  // Spacing 1, xfade 0: T = 2 L, so 100 frames at full level, 100 silent.
  Source source;
  fillSource(source, std::vector<float>(1000, 0.5f), 1);
  const Frames out = renderSource(source, settings(100, 1.0, 0.0, 1.0));
  ASSERT_EQ(out.size(), 1000u);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(out[i], (i / 100) % 2 == 0 ? 16383 : 0) << i;
  }
}

// ---------------------------------------------------------------------------
// Edges of the source

TEST(GrainEngineEdges, OneFrameSource) {
  // Only position 0 is inside; interpolation takes frame 0 twice there.
  Source source;
  fillSource(source, {0.5f}, 1);
  for (std::int32_t interpolation : {0, 1}) {
    SettingsSnapshot s = settings(3528, 10.0);
    s.interpolation = interpolation;
    const Frames out = renderSource(source, s);
    ASSERT_EQ(out.size(), 10u);
    EXPECT_EQ(out[0], 16383);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(out[i], 0) << i;
  }
}

TEST(GrainEngineEdges, ReverseFirstFrameIsTheGrainsLast) {
  Source source;
  fillSource(source, ramp(8000, 1.0f / 8192.0f), 1);
  SettingsSnapshot s;
  s.reverseGrains = 1;
  GrainEngine engine;
  setup(engine, source, s);
  std::int16_t out[2];
  ASSERT_EQ(render(engine, out, 2), 2);
  EXPECT_EQ(out[0], 3527 * 32767 / 8192);  // frame 3528 - 1
  EXPECT_EQ(out[1], 3526 * 32767 / 8192);
}

// ---------------------------------------------------------------------------
// Signal properties: zero crossings for pitch, RMS for level, impulses for
// timing.

int zeroCrossings(const Frames& x, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if ((x[i - 1] < 0) != (x[i] < 0)) ++n;
  }
  return n;
}

double rms(const Frames& x) {
  double sum = 0;
  for (std::int16_t v : x) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / x.size()) / 32767.0;
}

TEST(GrainEngineSignal, PitchFollowsTheRatioAndNotTheDuration) {
  // A 441 Hz sine (period 100 frames) makes 88.2 crossings per 4410 frames.
  // Each grain boundary can add or drop a crossing or two, so 10 % slack.
  Source source;
  fillSource(source, sine(44100, 100.0, 0.5), 1);
  struct Case {
    double pitchRatio;
    double duration;
    double crossings;
  };
  const Case cases[] = {
      {1.0, 1.0, 88.2}, {2.0, 1.0, 176.4}, {0.5, 1.0, 44.1},
      {1.0, 2.0, 88.2}, {2.0, 0.5, 176.4}, {std::pow(2.0, 7.0 / 12), 1.5, 132.1},
  };
  for (const Case& c : cases) {
    SettingsSnapshot s;
    s.pitchRatio = c.pitchRatio;
    s.duration = c.duration;
    const Frames out = renderSource(source, s);
    EXPECT_EQ(out.size(), static_cast<std::size_t>(std::floor(44100 * c.duration + 0.5)));
    // Chunks away from the end, where a pitched-up grain runs off the source.
    for (std::size_t from = 4410; from + 4410 <= out.size() * 3 / 4; from += 4410) {
      const int n = zeroCrossings(out, from, from + 4410);
      EXPECT_NEAR(n, c.crossings, c.crossings * 0.1) << c.pitchRatio << " at " << from;
    }
  }
}

TEST(GrainEngineSignal, CurvesTakeOverPitchAndDuration) {
  Source source;
  fillSource(source, sine(20000, 100.0, 0.5), 1);
  SettingsSnapshot s;
  s.curvesOn = 1;
  seedCurves(s.curves, 12.0, 2.0, 80.0);  // an octave up, twice as long
  GrainEngine engine;
  setup(engine, source, s);
  EXPECT_EQ(engine.outputLength, 40000);
  const Frames out = renderAll(engine, {1000, 7});
  for (std::size_t from = 4410; from + 4410 <= 30000; from += 4410) {
    EXPECT_NEAR(zeroCrossings(out, from, from + 4410), 176.4, 17.6) << from;
  }
  // time advances by 1 / (N x stretch) per frame and ends at about 1.
  EXPECT_NEAR(engine.time, 1.0, 1e-9);
}

TEST(GrainEngineSignal, CurveTimeAdvancesAtTheLocalStretch) {
  Source source;
  fillSource(source, std::vector<float>(1000, 0.1f), 1);
  SettingsSnapshot s;
  s.curvesOn = 1;
  seedCurves(s.curves, 0.0, std::sqrt(10.0), 80.0);
  GrainEngine engine;
  setup(engine, source, s);
  Frames out(1000);
  ASSERT_EQ(render(engine, out.data(), 1000), 1000);
  EXPECT_NEAR(engine.time, 1000 / (std::sqrt(10.0) * 1000), 1e-12);
  EXPECT_NEAR(engine.stretch, std::sqrt(10.0), 1e-12);
}

TEST(GrainEngineSignal, EqualPowerKeepsTheLevelOfUncorrelatedGrains) {
  // White noise, read without interpolation (which would low-pass it). At
  // duration 2 overlapping grains read unrelated noise; they overlap for two
  // thirds of the time (F / T = 1411.2 / 2116.8), where a linear crossfade
  // keeps on average 2/3 of the power: 1/3 + 2/3 x 2/3 = 7/9, RMS 0.88.
  // Equal-power gains keep the power. Over 88200 frames the RMS estimate
  // varies by well under 2 %.
  std::vector<float> x = noise(44100);
  Source source;
  fillSource(source, x, 1);
  Frames in(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) in[i] = static_cast<std::int16_t>(x[i] * 32767.0);
  SettingsSnapshot s;
  s.duration = 2.0;
  s.interpolation = 0;
  const double linear = rms(renderSource(source, s)) / rms(in);
  s.equalPower = 1;
  const double power = rms(renderSource(source, s)) / rms(in);
  EXPECT_NEAR(linear, std::sqrt(7.0 / 9), 0.03);
  EXPECT_NEAR(power, 1.0, 0.03);
}

TEST(GrainEngineSignal, ImpulsesAppearWhereTheStretchPutsThem) {
  // At duration 2 grain k starts at output frame k x 2116.8 and source frame
  // k x 1058.4, so an impulse at source frame p is heard at p + k x 1058.4
  // for every grain k that covers it: within the last grain length before
  // 2p.
  const int impulses[] = {11025, 22050, 33075};
  std::vector<float> x(44100, 0.0f);
  for (int p : impulses) x[p] = 0.9f;
  Source source;
  fillSource(source, x, 1);
  SettingsSnapshot s;
  s.duration = 2.0;
  const Frames out = renderSource(source, s);
  ASSERT_EQ(out.size(), 88200u);
  std::vector<int> heard(3, 0);
  for (int i = 0; i < 88200; ++i) {
    if (out[i] == 0) continue;
    bool explained = false;
    for (int k = 0; k < 3; ++k) {
      if (i >= 2 * impulses[k] - 3528 - 2 && i <= 2 * impulses[k] + 2) {
        explained = true;
        ++heard[k];
      }
    }
    EXPECT_TRUE(explained) << "sound at " << i;
  }
  for (int k = 0; k < 3; ++k) EXPECT_GE(heard[k], 3) << impulses[k];
}

// ---------------------------------------------------------------------------
// The optimised frame loop against a plain restatement of the rules, over a
// table of configurations and in uneven blocks.

class Reference {
 public:
  Reference(const std::vector<float>& x, int channels, double rate, const SettingsSnapshot& s)
      : x_(x), ch_(channels), n_(static_cast<int>(x.size()) / channels), rate_(rate), s_(s) {
    base_ = s.curvesOn ? grainMsAt(s.curves, 0) * rate * 0.001 : s.grainFrames;
    if (base_ < 8) base_ = 8;
    advance_ = s.pitchRatio * s.duration;
    pitch_ = s.pitchRatio;
    rng_ = s.seed;
    for (int i = 0; i < 257; ++i) sine_[i] = std::sin(i * M_PI / 512);
    newGrain(0);
    length_[1] = base_;
    dj_[1] = 1;
    pj_[1] = 1;
    phase_[0] = 0;
    phase_[1] = -1;
    stretch_ = s.duration;
  }

  // Renders the next `frames` frames.
  Frames run(int frames) {
    Frames out;
    for (int end = produced_ + frames; produced_ < end; ++produced_) {
      if (s_.curvesOn && produced_ % 32 == 0) {
        stretch_ = durationAt(s_.curves, time_);
        pitch_ = std::pow(2.0, pitchSemitonesAt(s_.curves, time_) / 12);
        advance_ = pitch_ * stretch_;
        base_ = std::max(8.0, grainMsAt(s_.curves, time_) * rate_ * 0.001);
      }
      const int c = cur_;
      const int o = 1 - cur_;
      const double f = fade(c) > 0 ? std::clamp(phase_[c] / fade(c), 0.0, 1.0) : 1.0;
      for (int k = 0; k < ch_; ++k) {
        double value;
        if (s_.spacing > 0) {
          double gA = window(c);
          double gB = phase_[o] >= 0 ? std::min(window(o), 1 - f) : 0;
          if (s_.equalPower) {
            gA = sine(gA);
            gB = sine(gB);
          }
          value = 0;
          if (gA > 0) value = gA * sample(c, k);
          if (gB > 0) value = value + gB * sample(o, k);
        } else if (phase_[o] >= 0) {
          value = s_.equalPower ? sample(c, k) * sine(f) + sample(o, k) * sine(1 - f)
                                : (1 - f) * sample(o, k) + f * sample(c, k);
        } else {
          value = sample(c, k);
        }
        const float v = static_cast<float>(value);
        out.push_back(v > 1    ? 32767
                      : v < -1 ? -32768
                      : v >= 0 ? static_cast<std::int16_t>(std::trunc(v * 32767.0))
                               : static_cast<std::int16_t>(std::trunc(v * 32768.0)));
      }
      step();
      time_ += 1 / (n_ * stretch_);
    }
    return out;
  }

  // Whether the engine's state is exactly this one's: differences of one unit
  // in the last place seldom reach the 16-bit output, but they show here.
  ::testing::AssertionResult sameState(const GrainEngine& e) const {
    for (int v = 0; v < 2; ++v) {
      if (e.phase[v] != phase_[v] || e.start[v] != start_[v] || e.length[v] != length_[v] ||
          e.pitchJitter[v] != pj_[v] || e.durJitter[v] != dj_[v]) {
        return ::testing::AssertionFailure() << "voice " << v << " differs";
      }
    }
    if (e.current != cur_ || e.rng != rng_ || e.produced != produced_ || e.time != time_ ||
        e.stretch != stretch_ || e.pitch != pitch_ || e.advance != advance_ ||
        e.baseLength != base_) {
      return ::testing::AssertionFailure() << "engine state differs";
    }
    return ::testing::AssertionSuccess();
  }

 private:
  double fade(int v) const { return length_[v] * s_.xfade * 0.4; }

  double window(int v) const {
    if (fade(v) > 0) {
      return std::clamp(std::min(phase_[v] / fade(v), (length_[v] - phase_[v]) / fade(v)), 0.0,
                        1.0);
    }
    return phase_[v] >= 0 && phase_[v] < length_[v] ? 1 : 0;
  }

  double sine(double g) const {
    const double k = g * 256;
    const int i = std::min(static_cast<int>(std::trunc(k)), 255);
    return sine_[i] + (sine_[i + 1] - sine_[i]) * (k - i);
  }

  double sample(int v, int k) const {
    const double p =
        s_.reverseGrains ? start_[v] + length_[v] - 1 - phase_[v] : start_[v] + phase_[v];
    if (p < 0 || p > n_ - 1) return 0;
    const int i0 = static_cast<int>(std::floor(p));
    const double a = p - i0;
    const int i1 = i0 + 1 < n_ ? i0 + 1 : i0;
    const double x0 = x_[i0 * ch_ + k];
    const double x1 = x_[i1 * ch_ + k];
    return s_.interpolation ? (1 - a) * x0 + a * x1 : x0;
  }

  double draw() {
    rng_ = rng_ * 1664525u + 1013904223u;
    return (rng_ >> 16) / 32768.0 - 1;
  }

  void newGrain(int v) {
    const double r1 = draw();
    const double r2 = draw();
    const double r3 = draw();
    dj_[v] = r1 * s_.durRandom + 1;
    pj_[v] = s_.pitchRandom > 0 ? std::pow(2.0, s_.pitchRandom * r2) : 1;
    length_[v] = std::max(8.0, base_ * (s_.grainRandom * r3 + 1));
  }

  void step() {
    const int c = cur_;
    const int o = 1 - cur_;
    const double L = length_[c];
    const double X = s_.xfade;
    const double S = s_.spacing;
    phase_[c] += pitch_ * pj_[c];
    if (phase_[o] >= 0) {
      phase_[o] += pitch_ * pj_[o];
      if (phase_[c] >= fade(c)) phase_[o] = -1;
    }
    const double E = L * X * 0.4;
    const double A = 0.4 * L - E;
    const double G = (1.4 * L - A) * S;
    const double T = (0.6 * L + G) + A;
    if (phase_[c] < T) return;
    const double h = phase_[c] - T;
    double M = pj_[c] * advance_;
    if (s_.durRandom > 0) {
      const double s = advance_ / pitch_;
      M = M / std::clamp(dj_[c], 0.1 * s, 4 * s);
    }
    start_[o] = start_[c] + T / M;
    newGrain(o);
    phase_[o] = h;
    cur_ = o;
    if (fade(o) <= 0) phase_[c] = -1;
  }

  const std::vector<float>& x_;
  int ch_;
  int n_;
  double rate_;
  const SettingsSnapshot& s_;
  double phase_[2] = {};
  double start_[2] = {};
  double length_[2] = {};
  double base_ = 0;
  double advance_ = 0;
  double pitch_ = 0;
  double pj_[2] = {};
  double dj_[2] = {};
  int cur_ = 0;
  std::uint32_t rng_ = 0;
  double sine_[257] = {};
  double time_ = 0;
  double stretch_ = 0;
  int produced_ = 0;
};

struct Config {
  const char* name;
  int channels;
  double grainFrames;
  double duration;
  double pitchRatio;
  double xfade;
  double spacing;
  double durRandom;
  double pitchRandom;
  double grainRandom;
  int equalPower;
  int interpolation;
  int reverse;
  bool curves;
};

const Config kConfigs[] = {
    {"defaults", 2, 3528, 1.0, 1.0, 1.0, 0.0, 0, 0, 0, 0, 1, 0, false},
    {"stretched mono", 1, 441, 2.0, 1.0, 1.0, 0.0, 0, 0, 0, 0, 1, 0, false},
    {"pitched", 2, 300, 0.8, 1.3348, 0.6, 0.0, 0, 0, 0, 0, 1, 0, false},
    {"equal power", 2, 250, 1.7, 0.75, 0.8, 0.0, 0, 0, 0, 1, 1, 0, false},
    {"spaced", 1, 200, 1.2, 1.1, 0.5, 0.3, 0, 0, 0, 0, 1, 0, false},
    {"spaced equal power", 2, 180, 0.9, 0.9, 0.9, 0.7, 0, 0, 0, 1, 1, 0, false},
    {"spaced hard", 1, 150, 1.5, 1.0, 0.0, 1.0, 0, 0, 0, 0, 1, 0, false},
    {"no fade", 2, 120, 3.0, 1.2, 0.0, 0.0, 0, 0, 0, 0, 0, 0, false},
    {"reverse", 2, 333, 1.4, 0.6, 1.0, 0.2, 0, 0, 0, 0, 1, 1, false},
    {"random", 2, 260, 1.3, 1.05, 0.7, 0.0, 0.8, 0.6, 0.9, 0, 1, 0, false},
    {"random spaced", 1, 200, 0.6, 1.5, 0.4, 0.5, 1.0, 1.0, 1.0, 1, 0, 1, false},
    {"curves", 2, 3528, 1.0, 1.0, 0.9, 0.0, 0, 0, 0, 0, 1, 0, true},
    {"curves random", 1, 3528, 1.0, 1.0, 0.5, 0.2, 0.5, 0.3, 0.4, 1, 1, 1, true},
    // Each kind of run loop of the engine: reversed crossfades, mono equal
    // power without interpolation, spaced reversed grains in stereo.
    {"reverse crossfade", 2, 400, 1.6, 1.2, 1.0, 0.0, 0, 0, 0, 0, 1, 1, false},
    {"reverse equal power mono", 1, 300, 0.7, 0.8, 0.6, 0.0, 0.3, 0, 0.5, 1, 0, 1, false},
    {"spaced reverse stereo", 2, 240, 1.1, 1.4, 0.8, 0.4, 0, 0.4, 0, 1, 0, 1, false},
    {"no fade mono", 1, 90, 0.5, 0.9, 0.0, 0.0, 0, 0, 0.7, 0, 1, 0, false},
    {"curves stereo no interpolation", 2, 3528, 1.0, 1.0, 1.0, 0.0, 0, 0.2, 0, 1, 0, 0, true},
};

const Config& configNamed(std::string_view name) {
  for (const Config& c : kConfigs) {
    if (name == c.name) return c;
  }
  std::abort();
}

SettingsSnapshot snapshotFor(const Config& c) {
  SettingsSnapshot s;
  s.grainFrames = c.grainFrames;
  s.duration = c.duration;
  s.pitchRatio = c.pitchRatio;
  s.xfade = c.xfade;
  s.spacing = c.spacing;
  s.durRandom = c.durRandom;
  s.pitchRandom = c.pitchRandom;
  s.grainRandom = c.grainRandom;
  s.equalPower = c.equalPower;
  s.interpolation = c.interpolation;
  s.reverseGrains = c.reverse;
  s.seed = 777;
  if (c.curves) {
    s.curvesOn = 1;
    Curve& pitch = s.curves.curves[kPitchCurve];
    pitch.points[0] = {0.0, -0.3, kShapeSmooth};
    pitch.points[1] = {1.0, 0.4, kShapeLinear};
    Curve& duration = s.curves.curves[kDurationCurve];
    duration.count = 3;
    duration.points[0] = {0.0, -0.5, kShapeLog};
    duration.points[1] = {0.5, 0.7, kShapeExp};
    duration.points[2] = {1.0, 0.2, kShapeLinear};
    Curve& grain = s.curves.curves[kGrainCurve];
    grain.points[0] = {0.0, -0.9, kShapeLinear};
    grain.points[1] = {1.0, 0.1, kShapeLinear};
  }
  return s;
}

TEST(GrainEngineReference, EveryConfigurationMatchesBitForBit) {
  const double rate = 8000;  // keeps the curves' grains at 10 to 150 ms short
  for (const Config& c : kConfigs) {
    SCOPED_TRACE(c.name);
    const std::vector<float> x = noise(6000 * c.channels, 31);
    Source source;
    fillSource(source, x, c.channels, static_cast<std::uint32_t>(rate));
    const SettingsSnapshot s = snapshotFor(c);
    GrainEngine engine;
    setup(engine, source, s);
    ASSERT_GT(engine.outputLength, 0);
    Reference reference(x, c.channels, rate, s);
    ASSERT_TRUE(reference.sameState(engine));
    const std::int32_t blocks[] = {1, 31, 32, 33, 500, 4096};
    for (int b = 0; engine.produced < engine.outputLength; ++b) {
      const std::int32_t ask = blocks[b % 6];
      Frames got(static_cast<std::size_t>(ask) * c.channels);
      const std::int32_t n = render(engine, got.data(), ask);
      ASSERT_GT(n, 0);
      got.resize(static_cast<std::size_t>(n) * c.channels);
      const std::int32_t at = engine.produced - n;
      ASSERT_EQ(got, reference.run(n)) << "in the block from frame " << at;
      ASSERT_TRUE(reference.sameState(engine)) << "after frame " << engine.produced;
    }
  }
}

// ---------------------------------------------------------------------------
// Streaming sources

// Loads `samples` as a 16-bit file, which always streams.
class StreamingTest : public ::testing::Test {
 protected:
  std::string writeWave(std::uint16_t channels, const std::vector<std::int16_t>& samples) {
    return dir_.write("in.wav", test::pcm16Wave(channels, 44100, samples));
  }
  test::TempDir dir_;
};

TEST_F(StreamingTest, RendersExactlyAsFromMemory) {
  // 200000 frames fill several cache slots; long reversed and slowed grains
  // reach back across slot boundaries, and every kind of run loop meets them.
  SettingsSnapshot slowReverse;
  slowReverse.reverseGrains = 1;
  slowReverse.grainFrames = 88200;
  slowReverse.duration = 1.5;
  slowReverse.pitchRatio = 0.7;
  SettingsSnapshot random = snapshotFor(configNamed("random"));
  random.grainFrames = 20000;
  SettingsSnapshot spaced = snapshotFor(configNamed("spaced reverse stereo"));
  spaced.grainFrames = 30000;
  SettingsSnapshot equalPower = snapshotFor(configNamed("reverse equal power mono"));
  equalPower.grainFrames = 50000;
  SettingsSnapshot flat = snapshotFor(configNamed("no fade"));
  flat.grainFrames = 70000;
  // Runs end every 32 frames with the curves on, so that slowly moving
  // voices start runs on every frame next to a slot boundary.
  SettingsSnapshot curves = snapshotFor(configNamed("curves"));
  curves.curves.curves[kPitchCurve].points[0].y = -1.0;
  curves.curves.curves[kPitchCurve].points[1].y = -0.8;
  for (std::uint16_t channels : {2, 1}) {
    SCOPED_TRACE(channels);
    const std::string path = writeWave(channels, test::testSignal(200000, channels));
    Source streamed;
    ASSERT_TRUE(loadSource(streamed, path.c_str(), nullptr, nullptr, nullptr));
    ASSERT_FALSE(sourceInMemory(streamed));
    Source copy;
    ASSERT_TRUE(loadSource(copy, path.c_str(), nullptr, nullptr, nullptr));
    std::vector<float> x(static_cast<std::size_t>(copy.sampleCount));
    for (std::int32_t i = 0; i < copy.sampleCount; ++i) x[i] = sourceSample(copy, i);
    Source memory;
    fillSource(memory, x, channels);
    for (const SettingsSnapshot& s :
         {SettingsSnapshot(), slowReverse, random, spaced, equalPower, flat, curves}) {
      const Frames fromFile = renderSource(streamed, s, {4096});
      EXPECT_FALSE(streamed.readFailed);
      EXPECT_EQ(fromFile, renderSource(memory, s, {4096}));
    }
  }
}

TEST_F(StreamingTest, ReadFailureStopsTheRender) {
  const std::string path = writeWave(2, test::testSignal(100000, 2));
  Source source;
  ASSERT_TRUE(loadSource(source, path.c_str(), nullptr, nullptr, nullptr));
  // Cut the file after the first cache slot: frame 65535 reads frame 65536 for
  // its interpolation, which lies in the second slot.
  ASSERT_EQ(::truncate(path.c_str(), 44 + 131072 * 2), 0);
  GrainEngine engine;
  const SettingsSnapshot defaults;
  setup(engine, source, defaults);
  Frames out(8192);
  std::int32_t got = 0;
  while ((got = render(engine, out.data(), 4096)) > 0) {
  }
  EXPECT_EQ(got, -1);
  EXPECT_TRUE(source.readFailed);
  EXPECT_EQ(engine.produced, 65535);  // the failing frame is not counted
  EXPECT_STREQ(source.message, "source read failed");
}

TEST(GrainEngineStreaming, SourceWithoutCacheFailsAtTheFirstFrame) {
  Source source;
  source.sampleCount = 100;  // streaming, but nothing can be read
  GrainEngine engine;
  const SettingsSnapshot defaults;
  setup(engine, source, defaults);
  std::int16_t out[10];
  EXPECT_EQ(render(engine, out, 10), -1);
  EXPECT_EQ(engine.produced, 0);
}

}  // namespace
}  // namespace zem
