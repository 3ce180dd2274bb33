/*
 * Checks how stored values, the current source, the graph flag and the clock become a settings
 * snapshot. The fixture replaces the tick source with a variable, which makes seeds predictable,
 * and resets the parameters, source and flag before each test. The tests then change one kind of
 * input and compare the built snapshot, and in places the derived values, with numbers worked out
 * by hand.
 */
#include "audio/settings_snapshot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio/param_store.h"
#include "audio/source.h"
#include "platform/clock.h"

namespace zem {
namespace {

std::uint32_t gTicks = 0;
std::uint32_t fixedTicks() { return gTicks; }

// The last seed drawn is not reset here and carries over between tests in one process. A test that
// expects an exact seed therefore needs a tick count whose product differs from the seed drawn
// just before.
class SnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storeParamDefaults();
    setCurrentSource(nullptr);
    setGraphFlag(false);
    platform::setTickSource(fixedTicks);
  }
  void TearDown() override {
    // Some tests register a local `Source`, which is gone once the test body ends. Dropping the
    // pointer here keeps later code from reading it.
    setCurrentSource(nullptr);
    platform::setTickSource(nullptr);
  }
};

// Covers the member defaults alone; neither the value store nor the clock is consulted.
TEST_F(SnapshotTest, DefaultSnapshot) {
  const SettingsSnapshot s;
  EXPECT_EQ(s.duration, 1.0);
  EXPECT_EQ(s.pitchRatio, 1.0);
  EXPECT_EQ(s.grainFrames, 3528.0);
  EXPECT_EQ(s.equalPower, 0);
  EXPECT_EQ(s.interpolation, 1);
  EXPECT_EQ(s.curvesOn, 0);
  EXPECT_EQ(s.reverseGrains, 0);
  EXPECT_EQ(s.durRandom + s.pitchRandom + s.grainRandom + s.spacing, 0.0);
  EXPECT_EQ(s.xfade, 1.0);
  EXPECT_EQ(s.seed, 21305u);
  for (const Curve& c : s.curves.curves) {
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(c.points[1].x, 1.0);
  }
}

TEST_F(SnapshotTest, BuiltFromTheDefaultValues) {
  gTicks = 1000;
  const SettingsSnapshot s = buildSnapshot();
  EXPECT_EQ(s.duration, 1.0);
  EXPECT_EQ(s.pitchRatio, 1.0);
  // With no source the rate is 44100, so 3528 frames correspond to a stored grain of 80 ms.
  EXPECT_DOUBLE_EQ(s.grainFrames, 3528.0);
  EXPECT_EQ(s.interpolation, 1);
  EXPECT_EQ(s.equalPower, 0);
  EXPECT_EQ(s.curvesOn, 0);
  EXPECT_EQ(s.xfade, 1.0);
  EXPECT_EQ(s.spacing, 0.0);
  EXPECT_EQ(s.seed, 1000u * 69069u);
  const DerivedValues& d = derivedValues();
  EXPECT_EQ(d.durationFraction, 1.0);
  EXPECT_EQ(d.pitchSemitones, 0.0);
  EXPECT_EQ(d.pitchRatio, 1.0);
  EXPECT_DOUBLE_EQ(d.grainFrames, 3528.0);
  EXPECT_EQ(d.interpolation, 1);
}

// Stored numbers are hundredths: a duration of 250 becomes a factor of 2.5, and a pitch of -350
// becomes -3.5 semitones.
TEST_F(SnapshotTest, ValuesAreScaledAndOptionsCopied) {
  setParamValue(kParamDuration, 250);
  setParamValue(kParamPitch, -350);
  setParamValue(kParamEqualPower, 5);  // carried as stored
  setParamValue(kParamInterpolation, 0);
  setParamValue(kParamReverseGrains, 7);  // normalised to 1
  setParamValue(kParamDurRandom, 10);
  setParamValue(kParamPitchRandom, 20);
  setParamValue(kParamGrainRandom, 30);
  setParamValue(kParamSpacing, 40);
  setParamValue(kParamXfade, 50);
  const SettingsSnapshot s = buildSnapshot();
  EXPECT_DOUBLE_EQ(s.duration, 2.5);
  EXPECT_NEAR(s.pitchRatio, 0.81695772662055, 1e-13);  // 2^(-3.5/12)
  EXPECT_EQ(s.equalPower, 5);
  EXPECT_EQ(s.interpolation, 0);
  EXPECT_EQ(s.reverseGrains, 1);
  EXPECT_DOUBLE_EQ(s.durRandom, 0.1);
  EXPECT_DOUBLE_EQ(s.pitchRandom, 0.2);
  EXPECT_DOUBLE_EQ(s.grainRandom, 0.3);
  EXPECT_DOUBLE_EQ(s.spacing, 0.4);
  EXPECT_DOUBLE_EQ(s.xfade, 0.5);
  const DerivedValues& d = derivedValues();
  EXPECT_DOUBLE_EQ(d.durationFraction, 2.5);
  EXPECT_DOUBLE_EQ(d.pitchSemitones, -3.5);
  // Exact equality holds because the snapshot copies the derived ratio instead of computing it
  // again.
  EXPECT_EQ(d.pitchRatio, s.pitchRatio);
  EXPECT_EQ(d.equalPower, 5);
  EXPECT_EQ(d.interpolation, 0);
}

TEST_F(SnapshotTest, PitchRatioIsTwoToTheSemitonesOverTwelve) {
  EXPECT_EQ(pitchRatio(0.0), 1.0);
  EXPECT_EQ(pitchRatio(12.0), 2.0);
  EXPECT_EQ(pitchRatio(-24.0), 0.25);
  EXPECT_NEAR(pitchRatio(7.0), 1.4983070768766815, 1e-15);
}

// Covers both limits and values between them. At 96000 Hz, 2000 ms would be 192000 frames, so the
// upper limit of 1000 ms applies and gives 96000. At 1000 Hz the lower limit is 8 ms, which raises
// a 1 ms grain to 8 frames.
TEST_F(SnapshotTest, GrainLengthIsClampedToEightTo96000Frames) {
  struct Case {
    std::uint32_t rate;  // 0: no source loaded
    std::int32_t grainMs;
    double frames;
  };
  const Case cases[] = {
      {0, 80, 3528.0},    {0, 1, 44.1},  // 1 ms is above 8000 / 44100 ms
      {0, 2000, 88200.0}, {96000, 2000, 96000.0}, {8000, 1, 8.0},
      {768000, 1, 768.0}, {48000, 80, 3840.0},    {1000, 1, 8.0},  // 1 ms would be 1 frame
  };
  Source source;
  for (const Case& c : cases) {
    source.sampleRate = c.rate;
    // A count of 0 makes the source count as not loaded, which selects the 44100 fallback;
    // otherwise the count just has to be nonzero.
    source.sampleCount = c.rate == 0 ? 0 : 100;
    setCurrentSource(&source);
    setParamValue(kParamGrain, c.grainMs);
    EXPECT_DOUBLE_EQ(buildSnapshot().grainFrames, c.frames) << c.rate << " " << c.grainMs;
  }
}

// The source is changed after it was registered, and the new values show at once, because the rate
// is read through the pointer on each call.
TEST_F(SnapshotTest, SampleRateOfTheCurrentSource) {
  EXPECT_EQ(currentSampleRate(), 44100.0);
  Source source;
  source.sampleRate = 22050;
  setCurrentSource(&source);
  EXPECT_EQ(currentSampleRate(), 44100.0);  // registered but empty
  source.sampleCount = 2;
  EXPECT_EQ(currentSampleRate(), 22050.0);
  setCurrentSource(nullptr);
  EXPECT_EQ(currentSampleRate(), 44100.0);
}

// With the tick fixed at 77, the first seed is 77 * 69069. The second would repeat it and is
// raised to 78 * 69069. The third is computed afresh as 77 * 69069, which differs from the second.
// Tick 78 then needs no adjustment, as the seed before it was the one for 77.
TEST_F(SnapshotTest, SeedsDifferWithinOneTick) {
  gTicks = 77;
  const std::uint32_t first = buildSnapshot().seed;
  const std::uint32_t second = buildSnapshot().seed;
  const std::uint32_t third = buildSnapshot().seed;
  EXPECT_EQ(first, 77u * 69069u);
  EXPECT_EQ(second, first + 69069u);
  // Only the previous seed is compared, so the third may repeat the first.
  EXPECT_NE(third, second);
  gTicks = 78;
  EXPECT_EQ(newSeed(), 78u * 69069u);
  // The product wraps modulo 2^32.
  gTicks = 0xFFFFFFFFu;
  // The wrapped product is 2^32 - 69069, or 4294898227.
  EXPECT_EQ(newSeed(), 0xFFFFFFFFu * 69069u);
}

// The curves are seeded here because the fixture does not do it. They must arrive in the snapshot
// even with the flag off; the flag changes `curvesOn` alone.
TEST_F(SnapshotTest, CurvesAreCopiedWhetherOrNotTheGraphIsOn) {
  seedCurves(editingCurves(), 12.0, 1.0, 80.0);
  SettingsSnapshot off = buildSnapshot();
  EXPECT_EQ(off.curvesOn, 0);
  EXPECT_EQ(off.curves.curves[kPitchCurve].points[0].y, 0.5);

  setGraphFlag(true);
  const SettingsSnapshot on = buildSnapshot();
  EXPECT_EQ(on.curvesOn, 1);
  // Later edits do not reach a snapshot already built.
  editingCurves().curves[kPitchCurve].points[0].y = -1.0;
  EXPECT_EQ(on.curves.curves[kPitchCurve].points[0].y, 0.5);
  EXPECT_EQ(off.curves.curves[kPitchCurve].points[1].y, 0.5);
  EXPECT_EQ(on.curves.curves[kDurationCurve].count, 2);
}

}  // namespace
}  // namespace zem
