/*
 * Loads generated wave files into a Source and compares what it reads back with the 16-bit values
 * that went in. A test builds bytes with WaveBuilder, writes them to a temporary directory or
 * opens them straight from memory, loads them, and then asks for samples by interleaved index.
 * Plain PCM and large ADPCM stay on file and are served through two cache slots of 131072 samples;
 * small ADPCM is decoded into memory and the file is closed. Other tests cover the overview minima
 * and maxima, cancelling through the progress callback, moving and releasing a source, and damaged
 * headers.
 */
#include "audio/source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "audio/wave_builder_test_util.h"

namespace zem {
namespace {

using test::Bytes;
using test::FmtFields;
using test::WaveBuilder;

// The expected float for a 16-bit value: -32768 gives -0.9. The tests compare with exact equality,
// so this has to be the same single multiplication that the source's result equals.
float scaled(std::int16_t v) { return static_cast<float>(v) * kSampleScale; }

// Both results of a load in one value, so that a test can check a call inside a single expression.
struct Loaded {
  bool ok = false;
  const char* message = nullptr;
};

// The message comes back through an out parameter and stays null unless loadSource sets it.
// Without a progress function the load cannot be cancelled.
Loaded load(Source& source, const std::string& path, SourceProgressFn progress = nullptr,
            void* userData = nullptr) {
  Loaded result;
  result.ok = loadSource(source, path.c_str(), &result.message, progress, userData);
  return result;
}

class SourceTest : public ::testing::Test {
 protected:
  // The body runs before the members are destroyed, so both sources let go of their files while
  // dir_ still exists, also after a failed assertion.
  ~SourceTest() override {
    destroySource(source_);
    destroySource(other_);
  }
  // Declared before the sources and therefore destroyed after them.
  test::TempDir dir_;
  Source source_;
  // A second source for tests that move one sound into another or compare two loads.
  Source other_;
};

TEST_F(SourceTest, ReportsEveryKindOfLoadFailure) {
  // pcmFmt derives a block align of 8 from the 64 bits, so the header agrees with itself and the
  // sample width is what gets refused.
  FmtFields float64 = test::pcmFmt(1, 64);
  float64.formatTag = 3;
  FmtFields threeChannels = test::pcmFmt(3, 16);
  FmtFields mpeg = test::pcmFmt(1, 16);
  mpeg.formatTag = 0x55;
  const Bytes samples(64, 0);
  // Longer than any path the system takes: it fails whole, never cut.
  const std::string longName(platform::kPathSize, 'x');
  // The expected texts tell the stages apart: opening the path, walking the chunks, and judging
  // the format.
  const struct {
    const char* name;
    std::string path;
    const char* message;
  } cases[] = {
      {"missing file", dir_.path() + "/missing.wav", "cannot open file"},
      {"directory", dir_.path(), "cannot open file"},
      {"path too long", dir_.path() + "/" + longName, "invalid or unsupported wav"},
      {"eleven bytes", dir_.write("short.wav", Bytes(11, 'R')), "malformed wave file"},
      {"no data", dir_.write("nodata.wav", WaveBuilder().fmt(test::pcmFmt(1, 16)).bytes()),
       "malformed wave file"},
      {"3 channels",
       dir_.write("three.wav", WaveBuilder().fmt(threeChannels).data(samples).bytes()),
       "unsupported wave file"},
      {"64-bit float", dir_.write("f64.wav", WaveBuilder().fmt(float64).data(samples).bytes()),
       "unsupported wave file"},
      {"extensible 24-bit with 20 valid bits",
       dir_.write("ext20.wav",
                  WaveBuilder().fmt(test::extensibleFmt(2, 24, 20, 1)).data(samples).bytes()),
       "unsupported wave file"},
      {"unknown format", dir_.write("mpeg.wav", WaveBuilder().fmt(mpeg).data(samples).bytes()),
       "unsupported wave file"},
      {"ADPCM with 3 bits",
       dir_.write("ima3.wav",
                  [&] {
                    FmtFields f = test::adpcmFmt(17, 1, 256);
                    // adpcmFmt stores 4 bits. The remaining fields are valid and 512 bytes make
                    // two whole blocks of 256, which leaves the bit count as the reason for the
                    // refusal.
                    f.bitsPerSample = 3;
                    return WaveBuilder().fmt(f).data(Bytes(512, 0)).bytes();
                  }()),
       "unsupported wave file"},
  };
  // A successful load first, so that a failure visibly empties the source.
  ASSERT_TRUE(load(source_, dir_.write("ok.wav", test::pcm16Wave(1, 8000, {1, 2, 3}))).ok);
  // The first case meets a loaded source and the later ones meet an emptied one. In both states a
  // failure has to leave the message in the source, no samples and no open file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Loaded loaded = load(source_, c.path);
    EXPECT_FALSE(loaded.ok);
    EXPECT_STREQ(loaded.message, c.message);
    EXPECT_STREQ(source_.message, c.message);
    EXPECT_EQ(source_.sampleCount, 0);
    EXPECT_EQ(source_.reader.file.handle, platform::kNoFile);
    EXPECT_STREQ(sourceFormatName(source_), "none");
  }
}

// One fixture and the values it must give, with channels interleaved and before scaling to float.
struct FormatCase {
  const char* name;
  FmtFields fmt;
  Bytes data;
  std::vector<std::int16_t> expected;
  const char* formatName;
};

// Wider formats are rounded to 16 bits before scaling. 8-bit samples are unsigned around 128, so
// 255 gives (255 - 128) * 256 = 32512. In 24 bits, 0x000080 is exactly half a step and gives 1,
// while -128 gives -1: halves round away from zero. 0x7FFFFF would round to 32768 and is held at
// 32767, as are the floats 1.0 and 2.5.
TEST_F(SourceTest, DecodesEveryPcmWidthAndFloatThroughSixteenBits) {
  FmtFields float32 = test::pcmFmt(2, 32);
  float32.formatTag = 3;
  FmtFields misaligned = test::pcmFmt(2, 16);
  // Two 16-bit channels need 4 bytes a frame. The four samples must still come out in order, so
  // the frame size has to follow from channels and width, not from this field.
  misaligned.blockAlign = 2;
  const FormatCase cases[] = {
      {"8-bit", test::pcmFmt(1, 8), {0, 128, 255, 1}, {-32768, 0, 32512, -32512}, "pcm8"},
      {"16-bit stereo",
       test::pcmFmt(2, 16),
       test::int16Bytes({-32768, 32767, 5, -5}),
       {-32768, 32767, 5, -5},
       "pcm16"},
      {"16-bit with a wrong block align",
       misaligned,
       test::int16Bytes({7, 8, 9, 10}),
       {7, 8, 9, 10},
       "pcm16"},
      {"24-bit",
       test::pcmFmt(1, 24),
       {0xFF, 0xFF, 0x7F, 0x80, 0x00, 0x00, 0x80, 0xFF, 0xFF},
       {32767, 1, -1},
       "pcm24"},
      {"32-bit",
       test::pcmFmt(1, 32),
       {0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80},
       {1, -32768},
       "pcm32"},
      {"float",
       float32,
       [] {
         Bytes b;
         for (float f : {1.0f, -1.0f, 0.5f, 2.5f}) {
           // memcpy takes the float's bit pattern, which appendU32 then stores low byte first, as
           // the file format wants.
           std::uint32_t u;
           std::memcpy(&u, &f, 4);
           test::appendU32(b, u);
         }
         return b;
       }(),
       {32767, -32768, 16384, 32767},
       "float32"},
      {"extensible 24-bit",
       test::extensibleFmt(1, 24, 24, 1),
       {0x80, 0x00, 0x00, 0x7F, 0x00, 0x00},
       {1, 0},
       "pcm24"},
  };
  // The cases share one file name and one source, so a load also has to replace the sound of the
  // case before it.
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.write("f.wav", WaveBuilder().fmt(c.fmt).data(c.data).bytes());
    const Loaded loaded = load(source_, path);
    ASSERT_TRUE(loaded.ok) << loaded.message;
    EXPECT_STREQ(sourceFormatName(source_), c.formatName);
    EXPECT_FALSE(sourceInMemory(source_));
    EXPECT_EQ(source_.channels, c.fmt.channels);
    EXPECT_EQ(source_.sampleRate, c.fmt.sampleRate);
    // An assertion that stops the test, as the loop below takes its indices from the expected
    // values.
    ASSERT_EQ(source_.sampleCount, static_cast<std::int32_t>(c.expected.size()));
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(sourceSample(source_, static_cast<std::int32_t>(i)), scaled(c.expected[i]))
          << "sample " << i;
    }
    // A failed read also returns 0, which would pass for an expected 0. The flag tells the two
    // apart.
    EXPECT_FALSE(source_.readFailed);
  }
}

TEST_F(SourceTest, FullScaleSixteenBitsBecomesPlusMinusPointNine) {
  // The scale is 0.9 / 32768, which leaves headroom below 1.0.
  EXPECT_FLOAT_EQ(kSampleScale, 2.7465820e-5f);
  ASSERT_TRUE(load(source_, dir_.write("full.wav", test::pcm16Wave(1, 44100, {-32768, 32767}))).ok);
  // Dividing by a power of two loses no precision, so -32768 times the scale is exactly -0.9f. The
  // printed difference would show a rounding error too small for the default output.
  EXPECT_EQ(sourceSample(source_, 0), -0.9f) << sourceSample(source_, 0) + 0.9f;
  // One 16-bit step below full scale, give or take the float rounding.
  EXPECT_NEAR(sourceSample(source_, 1), 0.9f - kSampleScale, 1e-7);
}

// A cache slot is read as 16-bit values and widened in place, several at a
// time: every value must come out as the one-at-a-time scaling gives it,
// across a slot's end and in a last slot whose length is no multiple of 8.
TEST_F(SourceTest, StreamingWidensEverySixteenBitValueExactly) {
  std::vector<std::int16_t> every;
  // The counter is 32 bits wide because a 16-bit one could not pass 32767 to end the loop.
  for (std::int32_t v = -32768; v <= 32767; ++v) every.push_back(static_cast<std::int16_t>(v));
  std::vector<std::int16_t> samples;
  // A round is a rising and a falling ramp of 65536 values, together 131072 samples or one cache
  // slot. A value at position k of the rising ramp sits at 131071 - k in the round's falling one,
  // so it is widened at two different places within a group of 8.
  for (std::int32_t round = 0; round < 2; ++round) {
    samples.insert(samples.end(), every.begin(), every.end());
    samples.insert(samples.end(), every.rbegin(), every.rend());
  }
  // Two rounds fill two slots exactly; these 5 samples make the short last slot, for 262149 in
  // total.
  samples.resize(samples.size() + 5, 1234);
  ASSERT_TRUE(load(source_, dir_.write("every.wav", test::pcm16Wave(1, 44100, samples))).ok);
  // Were the sound held in memory, the loop below would not test the cache slots.
  ASSERT_FALSE(sourceInMemory(source_));
  // Mismatches are counted so that a broken conversion gives one failure line, not one for each
  // sample.
  std::size_t mismatches = 0;
  for (std::int32_t i = 0; i < source_.sampleCount; ++i) {
    mismatches += sourceSample(source_, i) != scaled(samples[i]);
  }
  EXPECT_EQ(mismatches, 0u);
  EXPECT_FALSE(source_.readFailed);
}

TEST_F(SourceTest, PcmReadsAgreeAcrossReadSizes) {
  // 24-bit stereo: 6-byte frames, so the 128 KiB read chunks end mid-way
  // through the data at frame 21845.
  const std::uint32_t frames = 70001;
  // 140002 samples, more than one cache slot, so the sample loop at the end crosses a slot
  // boundary too.
  const std::vector<std::int16_t> signal = test::testSignal(frames, 2);
  Bytes data;
  for (std::int16_t s : signal) {
    // 77 is less than half of 256, so rounding drops it for negative values as well: s = -1 gives
    // -179, and -179 / 256 = -0.70 rounds to -1.
    const std::int32_t v = s * 256 + 77;  // rounds back to s
    data.push_back(static_cast<std::uint8_t>(v));
    data.push_back(static_cast<std::uint8_t>(v >> 8));
    data.push_back(static_cast<std::uint8_t>(v >> 16));
  }
  const std::string path =
      dir_.write("s24.wav", WaveBuilder().fmt(test::pcmFmt(2, 24)).data(data).bytes());
  ASSERT_TRUE(load(source_, path).ok);
  std::vector<std::int16_t> whole(signal.size());
  // One call for the whole 420006 bytes, which takes several read chunks. Frame 21845 begins at
  // byte 131070 and is split by a 131072-byte limit, so a reader that drops or repeats the split
  // frame shifts what follows.
  ASSERT_TRUE(readFrames16(source_.reader, 0, frames, whole.data()).ok());
  EXPECT_EQ(whole, signal);
  std::vector<std::int16_t> single(signal.size());
  // Going backwards means no read continues where the last one stopped. The test precedes the
  // decrement, so f runs from 70000 to 0 without the unsigned counter wrapping inside the loop.
  for (std::uint32_t f = frames; f-- > 0;) {
    ASSERT_TRUE(readFrames16(source_.reader, f, 1, single.data() + 2 * f).ok());
  }
  EXPECT_EQ(single, signal);
  std::size_t mismatches = 0;
  // The same data a third time, now through the cache and the scaling.
  for (std::int32_t i = 0; i < source_.sampleCount; ++i) {
    mismatches += sourceSample(source_, i) != scaled(signal[i]);
  }
  EXPECT_EQ(mismatches, 0u);
  // Past the end: refused without a read.
  const Status pastEnd = readFrames16(source_.reader, frames - 1, 2, whole.data());
  // The range starts on the last frame and asks for one more than exists; it is refused as a
  // whole, not shortened.
  EXPECT_EQ(pastEnd.kind, Status::kFailed);
  EXPECT_STREQ(pastEnd.message, "source read failed");
}

// A silent sound with single spikes, to see which frames the overview visits.
struct Spike {
  std::uint32_t frame;
  std::uint16_t channel;
  std::int16_t value;
};

std::string spikyWave(const test::TempDir& dir, std::uint16_t channels, std::uint32_t frames,
                      const std::vector<Spike>& spikes) {
  // The product is formed in size_t, so it does not wrap at 32 bits for long sounds.
  std::vector<std::int16_t> samples(std::size_t{frames} * channels, 0);
  for (const Spike& s : spikes) samples[std::size_t{s.frame} * channels + s.channel] = s.value;
  return dir.write("spiky.wav", test::pcm16Wave(channels, 44100, samples));
}

// The first frame of an overview column, rounded down; a column ends where the next one starts, so
// there are no gaps or overlaps. With 220500 frames and 212 columns, column 100 starts at 104009
// (from 104009.4) and column 101 at 105049, so column 100 covers 104009 to 105048.
std::uint32_t columnStart(std::uint32_t frames, int column) {
  return static_cast<std::uint32_t>(static_cast<double>(frames) * column / kOverviewColumns);
}

// Spikes on the first and last frame of the sound and of column 100 would go missing if the scan
// skipped frames or cut its columns one frame off.
TEST_F(SourceTest, OverviewOfAShortFileScansEveryFrame) {
  const std::uint32_t frames = 220500;  // 5 s mono: 220,500 samples
  const std::vector<Spike> spikes = {
      {0, 0, 32767},
      {frames - 1, 0, -32768},
      {columnStart(frames, 100), 0, 1000},       // first frame of column 100
      {columnStart(frames, 101) - 1, 0, -2000},  // last frame of column 100
      {columnStart(frames, 150) + 7, 0, 3000},
  };
  ASSERT_TRUE(load(source_, spikyWave(dir_, 1, frames, spikes)).ok);
  EXPECT_FALSE(sourceInMemory(source_));
  EXPECT_EQ(source_.overviewMax[0], scaled(32767));
  EXPECT_EQ(source_.overviewMin[211], scaled(-32768));
  EXPECT_EQ(source_.overviewMax[100], scaled(1000));
  EXPECT_EQ(source_.overviewMin[100], scaled(-2000));
  EXPECT_EQ(source_.overviewMax[150], scaled(3000));
  EXPECT_EQ(source_.overviewMin[150], 0.0f);
  // The neighbours of column 100 stay silent, so its two border spikes were not counted on the
  // wrong side.
  EXPECT_EQ(source_.overviewMax[99], 0.0f);
  EXPECT_EQ(source_.overviewMin[101], 0.0f);
}

TEST_F(SourceTest, OverviewOfALongFileScansTheMiddle256FramesOfEachColumn) {
  const std::uint32_t frames = 441000;  // 10 s stereo: 882,000 samples
  // The first of the 256 scanned frames. Column 50 runs from 104009 to 106089, so 2080 frames;
  // (2080 - 256) / 2 = 912 puts the run at 104921 to 105176.
  const auto middle = [&](int column) {
    const std::uint32_t start = columnStart(frames, column);
    const std::uint32_t end = columnStart(frames, column + 1);
    return start + (end - start - 256) / 2;
  };
  const std::vector<Spike> spikes = {
      {middle(50), 1, 12000},         // first scanned frame, right channel
      {middle(51) + 255, 0, -12000},  // last scanned frame
      {middle(52) - 1, 0, 20000},     // just before the scanned run
      {middle(53) + 256, 1, -20000},  // just after it
      {columnStart(frames, 54), 0, 30000},
  };
  // Spikes just inside the run must show and those just outside must not, which pins both of its
  // ends to the frame. The spikes also alternate between channels, as both have to be scanned.
  ASSERT_TRUE(load(source_, spikyWave(dir_, 2, frames, spikes)).ok);
  EXPECT_EQ(source_.sampleCount, 882000);
  EXPECT_EQ(source_.overviewMax[50], scaled(12000));
  EXPECT_EQ(source_.overviewMin[51], scaled(-12000));
  EXPECT_EQ(source_.overviewMax[52], 0.0f);
  EXPECT_EQ(source_.overviewMin[53], 0.0f);
  EXPECT_EQ(source_.overviewMax[54], 0.0f);
  // The engine still sees every sample.
  EXPECT_EQ(sourceSample(source_, static_cast<std::int32_t>(2 * (middle(52) - 1))), scaled(20000));
}

// Records the fraction passed to each progress call and can answer one of them with false, which
// cancels the load.
struct ProgressLog {
  std::vector<double> fractions;
  // The default is an index that the log cannot reach, so nothing is cancelled.
  std::size_t cancelAt = SIZE_MAX;  // index of the call that answers false
};

bool logProgress(void* userData, double fraction) {
  auto* log = static_cast<ProgressLog*>(userData);
  log->fractions.push_back(fraction);
  // The call is already logged here, so size() - 1 is its own index: cancelAt = 1 refuses the
  // second call.
  return log->fractions.size() - 1 != log->cancelAt;
}

// A complete IMA ADPCM file whose fact chunk gives the exact length, since the blocks hold a
// little more than asked for.
Bytes imaWave(std::uint32_t rate, std::uint16_t channels, std::uint32_t frames) {
  const std::uint16_t blockAlign = 512 * channels;
  const FmtFields fmt = test::adpcmFmt(17, channels, blockAlign, rate);
  // The 4 header bytes per channel carry one sample, and each further byte carries two: (512 - 4)
  // * 2 + 1 = 1017 frames, the same for mono and stereo.
  const std::uint32_t perBlock = (blockAlign - 4u * channels) * 2 / channels + 1;
  // Rounded up to whole blocks: 110250 frames need 108.4 and get 109, which hold 110853.
  const std::uint32_t blocks = (frames + perBlock - 1) / perBlock;
  return WaveBuilder()
      .fmt(fmt)
      .fact(frames)
      .data(test::adpcmBlocks(17, channels, blockAlign, blocks))
      .bytes();
}

TEST_F(SourceTest, SmallAdpcmIsDecodedIntoMemoryAndNeedsNoFile) {
  const std::uint32_t frames = 110250;  // 5 s at 22.05 kHz
  const std::string path = dir_.write("ima.wav", imaWave(22050, 1, frames));
  ProgressLog log;
  ASSERT_TRUE(load(source_, path, logProgress, &log).ok);
  EXPECT_TRUE(sourceInMemory(source_));
  EXPECT_STREQ(sourceFormatName(source_), "ima-adpcm");
  EXPECT_EQ(source_.sampleCount, static_cast<std::int32_t>(frames));
  EXPECT_EQ(source_.sampleRate, 22050u);
  // Decoding is finished when the load returns, so the handle and the read buffer are given back
  // at once.
  EXPECT_EQ(source_.reader.file.handle, platform::kNoFile);
  EXPECT_EQ(source_.reader.readBuffer, nullptr);
  // Three chunks while parsing, one for the 109-block scan, then one call
  // per 8192 samples.
  const std::size_t decodeCalls = (frames + 8191) / 8192;
  ASSERT_EQ(log.fractions.size(), 3 + 1 + decodeCalls);
  // Progress is reported before a piece is decoded, so the last fraction is 8192 * 13 / 110250,
  // about 0.97, and not 1.
  EXPECT_EQ(log.fractions.back(), 8192.0 * (decodeCalls - 1) / frames);
  // The file is no longer needed.
  ASSERT_EQ(::unlink(path.c_str()), 0);
  // Both limits start at 0 because the overview ranges include 0 too.
  float lo = 0;
  float hi = 0;
  for (std::int32_t i = 0; i < source_.sampleCount; ++i) {
    lo = std::min(lo, sourceSample(source_, i));
    hi = std::max(hi, sourceSample(source_, i));
  }
  EXPECT_FALSE(source_.readFailed);
  EXPECT_EQ(*std::min_element(std::begin(source_.overviewMin), std::end(source_.overviewMin)), lo);
  EXPECT_EQ(*std::max_element(std::begin(source_.overviewMax), std::end(source_.overviewMax)), hi);
  // Without these two checks a decoder that gave silence would pass.
  EXPECT_LT(lo, 0.0f);
  EXPECT_GT(hi, 0.0f);
}

TEST_F(SourceTest, PartialLastAdpcmBlockDecodesAsIfZeroPadded) {
  const struct {
    std::uint16_t tag;
    // Both formats use 256-byte stereo blocks. Tag 2 has a 14-byte header and 2 frames in it: 3 *
    // 244 + 92 + 2 = 826. Tag 17 has 8 header bytes and 1 frame, then groups of 4 bytes per
    // channel; of the 98 bytes left, 96 form whole groups: 3 * 249 + 96 + 1 = 844.
    std::int32_t frames;  // 3 whole blocks and what 106 bytes of a fourth hold
  } cases[] = {
      {2, 3 * 244 + (106 - 14) + 2},
      {17, 3 * 249 + (106 - 8) / 8 * 8 + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tag " << c.tag);
    const FmtFields fmt = test::adpcmFmt(c.tag, 2, 256);
    const Bytes blocks = test::adpcmBlocks(c.tag, 2, 256, 4);
    // Four blocks are 1024 bytes; dropping 150 leaves 874, which is three blocks and 106 bytes.
    const Bytes partial(blocks.begin(), blocks.end() - 150);
    Bytes padded = partial;
    padded.resize(blocks.size(), 0);
    const Bytes partialFile = WaveBuilder().fmt(fmt).data(partial).bytes();
    const Bytes paddedFile = WaveBuilder().fmt(fmt).data(padded).bytes();
    ASSERT_TRUE(load(source_, dir_.write("partial.wav", partialFile)).ok);
    ASSERT_TRUE(load(other_, dir_.write("padded.wav", paddedFile)).ok);
    ASSERT_EQ(source_.sampleCount, 2 * c.frames);
    // Neither file has a fact chunk, so the padded one counts its fourth block in full. The
    // comparison below stops at the shorter length.
    ASSERT_EQ(other_.sampleCount, 2 * 4 * (c.tag == 2 ? 244 : 249));
    for (std::int32_t i = 0; i < source_.sampleCount; ++i) {
      ASSERT_EQ(source_.samples[i], other_.samples[i]) << "sample " << i;
    }
  }
}

TEST_F(SourceTest, LargeAdpcmStreams) {
  const std::uint32_t frames = 300000;  // stereo: 600,000 samples
  ASSERT_TRUE(load(source_, dir_.write("ima.wav", imaWave(44100, 2, frames))).ok);
  EXPECT_FALSE(sourceInMemory(source_));
  // In contrast to the small file, the handle and the decoding stream stay open, as blocks are
  // decoded when samples are asked for.
  EXPECT_NE(source_.reader.file.handle, platform::kNoFile);
  EXPECT_TRUE(source_.reader.stream.open);
  EXPECT_NE(source_.cache, nullptr);
}

TEST_F(SourceTest, CancelledLoadLeavesTheCurrentSoundAlone) {
  const std::vector<std::int16_t> current = test::testSignal(200000, 1);
  ASSERT_TRUE(load(other_, dir_.write("current.wav", test::pcm16Wave(1, 44100, current))).ok);
  // The playing sound sits in source_ and other_ is free for the next load, so a load that stops
  // halfway has nothing of the current sound to damage.
  moveSource(source_, other_);

  const std::string next =
      dir_.write("next.wav", test::pcm16Wave(2, 44100, test::testSignal(300000, 2)));
  ProgressLog log;
  log.cancelAt = 2 + 100;  // two chunks parsed, then overview column 100
  const Loaded loaded = load(other_, next, logProgress, &log);
  EXPECT_FALSE(loaded.ok);
  EXPECT_STREQ(loaded.message, "cancelled");
  // Indices 0 to 102 make 103 calls: the refused call is the last one.
  EXPECT_EQ(log.fractions.size(), 2u + 101);
  EXPECT_EQ(log.fractions.back(), 100.0 / 212);
  EXPECT_EQ(other_.sampleCount, 0);
  EXPECT_EQ(other_.reader.file.handle, platform::kNoFile);

  ASSERT_EQ(source_.sampleCount, 200000);
  // The first and last sample of both cache regions of the current sound, so at least one of them
  // has to be read from its still open file.
  for (std::int32_t i : {0, 131071, 131072, 199999}) {
    EXPECT_EQ(sourceSample(source_, i), scaled(current[i])) << i;
  }
}

TEST_F(SourceTest, CancelDuringParseOrDecode) {
  const std::string ima = dir_.write("ima.wav", imaWave(22050, 1, 50000));
  ProgressLog duringParse;
  // Index 1 falls among the three chunk calls, and the walk that was stopped reports its own text.
  duringParse.cancelAt = 1;
  EXPECT_STREQ(load(source_, ima, logProgress, &duringParse).message, "malformed wave file");
  ProgressLog duringDecode;
  // 50000 frames are 50 blocks. Calls 0 to 2 walk the chunks, 3 checks the blocks and 4 starts
  // decoding, so 5 stops after 8192 samples, and the half-filled buffer must be dropped.
  duringDecode.cancelAt = 5;
  EXPECT_STREQ(load(source_, ima, logProgress, &duringDecode).message, "cancelled");
  EXPECT_EQ(source_.samples, nullptr);
}

// The caller learns of a cancel from the kind, as the messages are those of
// the step that was stopped; a damaged file can give the same message.
TEST_F(SourceTest, ACancelIsToldByItsKindNotByItsMessage) {
  const Bytes ima = imaWave(22050, 1, 50000);
  // The calls before the overview differ by format: the PCM file has two chunks, so index 10 is
  // column 8. The damaged file keeps 20 bytes, which is the RIFF header and the head of the fmt
  // chunk without its body.
  const struct {
    const char* name;
    Bytes file;
    std::size_t cancelAt;
    Status::Kind kind;
    const char* message;
  } cases[] = {
      {"while the chunks are walked", ima, 1, Status::kCancelled, "malformed wave file"},
      // fmt, fact and data are walked; then the first of the ADPCM block checks.
      {"while the ADPCM blocks are checked", ima, 3, Status::kCancelled, "unsupported wave file"},
      {"while decoding", ima, 5, Status::kCancelled, "cancelled"},
      {"while the overview is scanned", test::pcm16Wave(1, 44100, test::testSignal(1000, 1)), 10,
       Status::kCancelled, "cancelled"},
      {"not at all", ima, SIZE_MAX, Status::kDone, nullptr},
      {"a damaged file", Bytes(ima.begin(), ima.begin() + 20), SIZE_MAX, Status::kFailed,
       "malformed wave file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressLog log;
    log.cancelAt = c.cancelAt;
    WaveFile file;
    openWaveBytes(file, c.file);
    // loadSourceFrom returns the Status itself. The bool and message from loadSource could not
    // tell the first case from the damaged file.
    const Status status = loadSourceFrom(source_, file, logProgress, &log);
    EXPECT_EQ(status.kind, c.kind);
    // EXPECT_STREQ accepts two null pointers as equal, which covers the finished load.
    EXPECT_STREQ(status.message, c.message);
    if (c.kind != Status::kDone) {
      EXPECT_STREQ(source_.message, c.message);
      EXPECT_EQ(source_.sampleCount, 0);
    }
    releaseSource(source_);
  }
}

TEST_F(SourceTest, MoveHandsOverTheOpenFileAndSwapsCaches) {
  const std::vector<std::int16_t> signal = test::testSignal(150000, 2);
  // Gives the target a cache without a sound, so that the swap can be followed by comparing
  // addresses.
  ASSERT_TRUE(ensureSourceCache(source_));
  const float* targetCache = source_.cache.get();
  ASSERT_TRUE(load(other_, dir_.write("a.wav", test::pcm16Wave(2, 48000, signal))).ok);
  const float* fromCache = other_.cache.get();
  ASSERT_NE(fromCache, nullptr);
  const float overview = other_.overviewMax[3];

  moveSource(source_, other_);
  EXPECT_EQ(source_.cache.get(), fromCache);
  // The emptied source gets the target's old buffer, which its next load can use.
  EXPECT_EQ(other_.cache.get(), targetCache);
  EXPECT_EQ(other_.sampleCount, 0);
  EXPECT_EQ(other_.reader.file.handle, platform::kNoFile);
  // -1 marks an empty slot. Old slot positions kept here would describe samples that went away
  // with the other buffer.
  EXPECT_EQ(other_.slotStart[0], -1);
  EXPECT_EQ(source_.sampleRate, 48000u);
  EXPECT_EQ(source_.channels, 2);
  EXPECT_EQ(source_.overviewMax[3], overview);

  // Releasing the emptied object must not close the file the target reads.
  releaseSource(other_);
  // The two indices lie in different regions, 262144 onwards and 0 onwards, and both must be
  // served from the file that was moved.
  EXPECT_EQ(sourceSample(source_, 299999), scaled(signal[299999]));
  EXPECT_EQ(sourceSample(source_, 5), scaled(signal[5]));
  EXPECT_FALSE(source_.readFailed);
}

// Release ends the sound but keeps what can be shown or reused afterwards; destroy gives up the
// cache as well.
TEST_F(SourceTest, ReleaseKeepsCacheRateChannelsAndOverview) {
  ASSERT_TRUE(load(source_, dir_.write("a.wav", test::pcm16Wave(2, 32000, {100, -100, 0, 0}))).ok);
  const float* cache = source_.cache.get();
  releaseSource(source_);
  EXPECT_EQ(source_.cache.get(), cache);
  EXPECT_EQ(source_.sampleRate, 32000u);
  EXPECT_EQ(source_.channels, 2);
  EXPECT_EQ(*std::max_element(std::begin(source_.overviewMax), std::end(source_.overviewMax)),
            scaled(100));
  EXPECT_EQ(source_.sampleCount, 0);
  // With a count of 0, index 0 is out of range and gives silence, although the cache buffer still
  // exists.
  EXPECT_EQ(sourceSample(source_, 0), 0.0f);
  // The fixture destroys this source again at the end, so a second call has to be harmless.
  destroySource(source_);
  EXPECT_EQ(source_.cache, nullptr);
}

// Regions start at multiples of 131072, here 0, 131072, 262144 and 393216. Reading in an order
// other than that of the file shows that slots are chosen by last use and not by position.
TEST_F(SourceTest, TwoSlotsActAsALeastRecentlyUsedPair) {
  const std::vector<std::int16_t> signal = test::testSignal(400000, 1);
  const std::string path = dir_.write("a.wav", test::pcm16Wave(1, 44100, signal));
  ASSERT_TRUE(load(source_, path).ok);
  EXPECT_EQ(sourceSample(source_, 131072), scaled(signal[131072]));  // miss into slot 0
  EXPECT_EQ(source_.slotStart[0], 131072);
  EXPECT_EQ(sourceSample(source_, 0), scaled(signal[0]));  // miss into slot 1
  EXPECT_EQ(source_.slotStart[1], 0);
  EXPECT_EQ(sourceSample(source_, 131073), scaled(signal[131073]));  // hit in slot 0
  EXPECT_EQ(source_.slotStart[0], 131072);
  EXPECT_EQ(source_.slotStart[1], 0);
  // Slot 1 is now the older one: the next miss replaces it.
  EXPECT_EQ(sourceSample(source_, 393216), scaled(signal[393216]));
  EXPECT_EQ(source_.slotStart[0], 131072);
  EXPECT_EQ(source_.slotStart[1], 393216);
  // The last region is cut at the end of the sound: 6784 samples, not 131072.
  EXPECT_EQ(source_.slotLength[1], 400000 - 393216);

  // With the file emptied, hits and out-of-range indices still need no read.
  ASSERT_EQ(::truncate(path.c_str(), 0), 0);
  EXPECT_EQ(sourceSample(source_, -1), 0.0f);
  EXPECT_EQ(sourceSample(source_, source_.sampleCount), 0.0f);
  EXPECT_EQ(sourceSample(source_, 399999), scaled(signal[399999]));
  // An index that went to the emptied file would have set this flag.
  EXPECT_FALSE(source_.readFailed);
}

// What a reader may take in place: one run that holds the whole range, and
// nothing that would need a read.
TEST_F(SourceTest, HeldSamplesAreTheSoundInMemoryOrOneCacheSlot) {
  const std::vector<std::int16_t> signal = test::testSignal(300000, 1);
  ASSERT_TRUE(load(source_, dir_.write("a.wav", test::pcm16Wave(1, 44100, signal))).ok);
  EXPECT_EQ(heldSamples(source_, 0, 2).data, nullptr);  // nothing cached yet
  sourceSample(source_, 131072);                        // region 1 into slot 0
  // The run covers the whole slot, not just the 4 samples asked for. `first` and `end` are sample
  // indices with `end` excluded, so sample i is at data[i - first].
  const HeldSamples held = heldSamples(source_, 131072 + 7, 4);
  ASSERT_NE(held.data, nullptr);
  EXPECT_EQ(held.first, 131072);
  EXPECT_EQ(held.end, 262144);
  EXPECT_EQ(held.data[7], scaled(signal[131072 + 7]));
  // In turn: past the slot's end at 262144, starting before the slot, a region not cached, a
  // negative index, and past the end of the sound. A range that is held in part counts as not
  // held.
  const struct {
    std::int32_t index;
    std::int32_t count;
  } notHeld[] = {{262142, 4}, {131070, 4}, {0, 2}, {-1, 2}, {299999, 2}};
  for (const auto& range : notHeld) {
    EXPECT_EQ(heldSamples(source_, range.index, range.count).data, nullptr) << range.index;
  }
  // Asking reads nothing: the other slot is still empty.
  EXPECT_EQ(source_.slotStart[1], -1);

  // A sound in memory made by hand: the samples and their count are enough, with no file or cache.
  other_.samples = std::make_unique<float[]>(10);
  other_.sampleCount = 10;
  // 4 + 6 = 10 ends exactly at the end and is held; below, 5 + 6 = 11 is one sample too many.
  const HeldSamples whole = heldSamples(other_, 4, 6);
  EXPECT_EQ(whole.data, other_.samples.get());
  EXPECT_EQ(whole.first, 0);
  EXPECT_EQ(whole.end, 10);
  EXPECT_EQ(heldSamples(other_, 5, 6).data, nullptr);
}

// Samples read in place count as hits once noted, so the slot read last
// survives the next miss.
TEST_F(SourceTest, ANotedReadKeepsItsSlot) {
  const std::vector<std::int16_t> signal = test::testSignal(400000, 1);
  ASSERT_TRUE(load(source_, dir_.write("a.wav", test::pcm16Wave(1, 44100, signal))).ok);
  sourceSample(source_, 131072);  // slot 0
  sourceSample(source_, 0);       // slot 1, so slot 0 goes next
  noteSampleRead(source_, 400);   // not held: changes nothing
  // This sample lies in slot 0, which becomes the one used last, so the miss at 393216 replaces
  // slot 1.
  noteSampleRead(source_, 131072 + 9);
  sourceSample(source_, 393216);
  EXPECT_EQ(source_.slotStart[0], 131072);
  EXPECT_EQ(source_.slotStart[1], 393216);
  // The miss has just made slot 1 the newer one. Noting slot 0 again turns the order round;
  // without it, the next read would replace slot 0.
  noteSampleRead(source_, 131072);
  sourceSample(source_, 0);
  EXPECT_EQ(source_.slotStart[0], 131072);
  EXPECT_EQ(source_.slotStart[1], 0);
}

TEST_F(SourceTest, FailedStreamingReadIsFlaggedAndLeavesNoStaleSlot) {
  const std::vector<std::int16_t> signal = test::testSignal(300000, 1);
  const std::string path = dir_.write("a.wav", test::pcm16Wave(1, 44100, signal));
  ASSERT_TRUE(load(source_, path).ok);
  // Region 0 is read first, which makes slot 0 the older one and the target of the failing read
  // below.
  EXPECT_EQ(sourceSample(source_, 10), scaled(signal[10]));          // region 0 into slot 0
  EXPECT_EQ(sourceSample(source_, 140000), scaled(signal[140000]));  // region 1 into slot 1
  // Cut the last 22 samples: region 2 now reads short, after most of it has
  // been written over slot 0.
  ASSERT_EQ(::truncate(path.c_str(), 600000), 0);
  // The failed read gives silence for the sample, and the caller learns of it from the flag and
  // the message.
  EXPECT_EQ(sourceSample(source_, 270000), 0.0f);
  EXPECT_TRUE(source_.readFailed);
  EXPECT_STREQ(source_.message, "source read failed");
  // Cleared by hand, so that the last check speaks for the following read alone.
  source_.readFailed = false;
  // Slot 0 no longer holds region 0: it must be read again, not served stale.
  EXPECT_EQ(sourceSample(source_, 10), scaled(signal[10]));
  EXPECT_FALSE(source_.readFailed);
}

// Mutated headers must never crash or read outside a buffer (the sanitizer
// build checks the latter); whatever loads must serve every sample.
TEST_F(SourceTest, SurvivesMutatedHeaders) {
  // Valid files of several formats, so that the mutations reach the PCM, float, extensible and
  // both ADPCM paths.
  const std::vector<Bytes> seeds = {
      test::pcm16Wave(2, 44100, test::testSignal(600, 2)),
      WaveBuilder().fmt(test::pcmFmt(1, 24)).fact(100).data(Bytes(300, 0x40)).bytes(),
      WaveBuilder().fmt(test::extensibleFmt(1, 32, 32, 3)).data(Bytes(400, 0x3F)).bytes(),
      imaWave(22050, 2, 3000),
      WaveBuilder()
          .fmt(test::adpcmFmt(2, 1, 64))
          .fact(500)
          .data(test::adpcmBlocks(2, 1, 64, 9))
          .bytes(),
      WaveBuilder().fmt(test::adpcmFmt(2, 2, 128)).data(test::adpcmBlocks(2, 2, 128, 5)).bytes(),
  };
  // A fixed start value gives the same mutations in each run, so a reported round can be repeated.
  std::uint32_t state = 2024;
  auto next = [&state](std::uint32_t range) {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat after a few steps, so they are shifted out.
    return (state >> 8) % range;
  };
  int loads = 0;
  for (int round = 0; round < 3000; ++round) {
    Bytes file = seeds[round % seeds.size()];
    const std::uint32_t edits = 1 + next(4);
    for (std::uint32_t e = 0; e < edits; ++e) {
      // Edits stay in the first 96 bytes, where the header fields are; a shorter file limits the
      // range further.
      const std::uint32_t at = next(std::min<std::uint32_t>(96, file.size()));
      const std::uint32_t kind = next(4);
      // About a quarter of the edits write 0 and a quarter 0xFF, the values that most often drive
      // sizes and counts to their limits.
      file[at] = kind == 0 ? 0 : kind == 1 ? 0xFF : static_cast<std::uint8_t>(next(256));
    }
    // One file in eight is cut to between 0 and size - 1 bytes, so an empty file can occur as
    // well.
    if (next(8) == 0) file.resize(next(static_cast<std::uint32_t>(file.size())));
    WaveFile bytes;
    openWaveBytes(bytes, file);
    const Status loaded = loadSourceFrom(source_, bytes, nullptr, nullptr);
    if (!loaded.ok()) {
      // Without a progress callback nothing can cancel, so a load that is not done must have
      // failed.
      ASSERT_EQ(loaded.kind, Status::kFailed);
      ASSERT_NE(loaded.message, nullptr);
      continue;
    }
    ++loads;
    ASSERT_GT(source_.sampleCount, 0);
    ASSERT_TRUE(source_.channels == 1 || source_.channels == 2);
    for (std::int32_t i = 0; i < source_.sampleCount; ++i) {
      const float v = sourceSample(source_, i);
      // 16-bit values scaled by 0.9 / 32768 cannot leave this range. The comparison is written so
      // that a NaN fails it too.
      ASSERT_TRUE(v >= -0.9f && v <= 0.9f) << "round " << round << " sample " << i;
    }
    for (int c = 0; c < kOverviewColumns; ++c) {
      // The ranges include 0 whatever the samples are, so a column of purely positive samples has
      // a minimum of 0.
      ASSERT_LE(source_.overviewMin[c], 0.0f);
      ASSERT_GE(source_.overviewMax[c], 0.0f);
    }
    // The source reads `file`, which the next round replaces.
    releaseSource(source_);
  }
  // Most mutations leave a loadable file; if none loaded, the loop tested little.
  EXPECT_GT(loads, 1000) << loads;
  // At least two of the 3000 rounds have to be refused, or the mutations did not reach the checks.
  EXPECT_LT(loads, 2999) << loads;
}

}  // namespace
}  // namespace zem
