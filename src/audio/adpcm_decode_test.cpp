// Our ADPCM decoders against sox as an independent reference: a generated
// signal is encoded by sox, decoded by sox to 16-bit PCM and by us, and the
// two must agree sample for sample.

#include "audio/adpcm_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/source.h"
#include "audio/wave_builder_test_util.h"

namespace zem {
namespace {

using test::Bytes;

// One signal to encode. `frames` counts frames, not samples, so a stereo case holds twice as many
// samples.
struct SoxCase {
  const char* encoding;  // sox's name
  std::uint16_t channels;
  std::uint32_t rate;  // sox picks the block size from the rate
  std::size_t frames;
};

// The encoded file that our loader opens, and sox's own decoding of it as interleaved 16-bit
// samples.
struct Reference {
  std::string encodedPath;
  std::vector<std::int16_t> decoded;
};

// Encodes the test signal with sox and decodes the result with sox.
Reference soxReference(const test::TempDir& dir, const SoxCase& c) {
  Reference ref;
  // The stem keeps the files of different cases apart in the shared directory. The frame count is
  // not part of it, so two cases that differ only in length would overwrite each other's files.
  const std::string stem =
      std::string(c.encoding) + "_" + std::to_string(c.channels) + "_" + std::to_string(c.rate);
  const std::string pcm = dir.write(
      stem + "_pcm.wav",
      test::pcm16Wave(c.channels, c.rate, test::testSignal(c.frames, c.channels, c.rate)));
  ref.encodedPath = dir.path() + "/" + stem + ".wav";
  const std::string raw = dir.path() + "/" + stem + ".raw";
  EXPECT_TRUE(test::run("sox '" + pcm + "' -e " + c.encoding + " '" + ref.encodedPath + "'"));
  EXPECT_TRUE(
      test::run("sox '" + ref.encodedPath + "' -t raw -e signed-integer -b 16 -L '" + raw + "'"));
  const Bytes bytes = dir.read(stem + ".raw");
  // The -L option makes sox write the low byte first, so the bytes 0x34 0x12 give 0x1234, and 0xFF
  // 0xFF gives -1 after the cast. A trailing odd byte would be ignored.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    ref.decoded.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
  }
  return ref;
}

class AdpcmAgainstSox : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp also keeps the test body from running, so no test calls sox when it
    // is absent.
    if (!test::soxAvailable()) GTEST_SKIP() << "sox is not installed; it is the reference decoder";
  }
  // Decodes the file `name` in the temporary directory with sox and with our
  // loader and compares every sample.
  void expectSameAsSox(const std::string& name) {
    const std::string path = dir_.path() + "/" + name + ".wav";
    const std::string raw = dir_.path() + "/" + name + ".raw";
    ASSERT_TRUE(test::run("sox '" + path + "' -t raw -e signed-integer -b 16 -L '" + raw + "'"));
    const Bytes bytes = dir_.read(name + ".raw");
    Source source;
    const char* message = nullptr;
    ASSERT_TRUE(loadSource(source, path.c_str(), &message, nullptr, nullptr)) << message;
    // sampleCount counts the samples of all channels together, and each takes two bytes in the raw
    // file. The sizes must agree before the loop below may index both by the same i.
    ASSERT_EQ(static_cast<std::size_t>(source.sampleCount) * 2, bytes.size());
    std::size_t mismatches = 0;
    for (std::int32_t i = 0; i < source.sampleCount; ++i) {
      const auto expected = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
      // The comparison is exact: both sides must be the same integer times the same scale. The
      // counter moves only on a mismatch, so the first five are printed in full and the rest are
      // just counted.
      if (source.samples[i] != static_cast<float>(expected) * kSampleScale && mismatches++ < 5) {
        ADD_FAILURE() << "sample " << i << ": " << source.samples[i] / kSampleScale << " vs "
                      << expected;
      }
    }
    EXPECT_EQ(mismatches, 0u);
  }
  test::TempDir dir_;
};

TEST_F(AdpcmAgainstSox, InMemoryDecodeMatchesSampleForSample) {
  // Each rate makes sox choose a block size, so the three rates exercise the decoders on more than
  // one block layout, each in mono and stereo.
  const SoxCase cases[] = {
      {"ima-adpcm", 1, 8000, 20000},  {"ima-adpcm", 2, 8000, 20000},
      {"ima-adpcm", 1, 22050, 30000}, {"ima-adpcm", 2, 22050, 30000},
      {"ima-adpcm", 1, 44100, 50000}, {"ima-adpcm", 2, 44100, 50000},
      {"ms-adpcm", 1, 8000, 20000},   {"ms-adpcm", 2, 8000, 20000},
      {"ms-adpcm", 1, 22050, 30000},  {"ms-adpcm", 2, 22050, 30000},
      {"ms-adpcm", 1, 44100, 50000},  {"ms-adpcm", 2, 44100, 50000},
  };
  for (const SoxCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.encoding << " " << c.channels << " ch " << c.rate);
    const Reference ref = soxReference(dir_, c);
    ASSERT_FALSE(ref.decoded.empty());
    Source source;
    const char* message = nullptr;
    ASSERT_TRUE(loadSource(source, ref.encodedPath.c_str(), &message, nullptr, nullptr)) << message;
    // The loop below reads source.samples directly, which needs the whole sound decoded in memory.
    ASSERT_TRUE(sourceInMemory(source));
    // The fact chunk holds the encoder's frame count; sox's IMA reader decodes
    // the zero-padded rest of the last block as well.
    ASSERT_EQ(static_cast<std::size_t>(source.sampleCount), c.frames * c.channels);
    // Only the frames that went into the encoder are compared; whatever sox decodes beyond them is
    // padding.
    ASSERT_GE(ref.decoded.size(), c.frames * c.channels);
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < c.frames * c.channels; ++i) {
      const float expected = static_cast<float>(ref.decoded[i]) * kSampleScale;
      if (source.samples[i] != expected && mismatches++ < 5) {
        ADD_FAILURE() << "sample " << i << ": " << source.samples[i] / kSampleScale << " vs "
                      << ref.decoded[i];
      }
    }
    EXPECT_EQ(mismatches, 0u);
  }
}

// Random codes behind valid headers drive both decoders into clamping and,
// for Microsoft ADPCM, into deltas far beyond what an encoder writes.
TEST_F(AdpcmAgainstSox, RandomBlocksMatchSampleForSample) {
  // The small stereo blocks are short on purpose: 72 bytes of IMA hold 65 frames and 60 bytes of
  // Microsoft ADPCM hold 48, so state is reloaded from a header often.
  const struct {
    std::uint16_t tag;
    std::uint16_t channels;
    std::uint16_t blockAlign;
  } cases[] = {{17, 1, 256}, {17, 2, 512}, {17, 2, 72}, {2, 1, 256}, {2, 2, 512}, {2, 2, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "tag " << c.tag << " ch " << c.channels << " block " << c.blockAlign);
    const std::uint32_t blocks = 40;
    const std::string name = "random_" + std::to_string(c.tag) + "_" + std::to_string(c.channels) +
                             "_" + std::to_string(c.blockAlign);
    dir_.write(name + ".wav",
               test::WaveBuilder()
                   .fmt(test::adpcmFmt(c.tag, c.channels, c.blockAlign))
                   .data(test::adpcmBlocks(c.tag, c.channels, c.blockAlign, blocks, c.blockAlign))
                   .bytes());
    expectSameAsSox(name);
  }
}

// Header deltas of any sign and a file's own extreme coefficient table.
TEST_F(AdpcmAgainstSox, MicrosoftExtremeHeadersMatchSampleForSample) {
  test::FmtFields fmt = test::adpcmFmt(2, 2, 60);
  const std::int16_t extremes[7][2] = {{32767, -32768}, {-32768, -32768}, {-1, 1},    {0, 32767},
                                       {256, 0},        {512, -256},      {-300, 300}};
  // `extra` starts at byte 16 of the fmt chunk: extension size, samples per block, coefficient
  // count, then from index 6 four bytes per pair, low byte first. The second value of pair 2 thus
  // lands at 16 and 17.
  for (int i = 0; i < 7; ++i) {
    for (int k = 0; k < 2; ++k) {
      const auto v = static_cast<std::uint16_t>(extremes[i][k]);
      fmt.extra[6 + 4 * i + 2 * k] = static_cast<std::uint8_t>(v);
      fmt.extra[7 + 4 * i + 2 * k] = static_cast<std::uint8_t>(v >> 8);
    }
  }
  Bytes data = test::adpcmBlocks(2, 2, 60, 50, 77);
  // As signed words these are -32768, -1, 0, 1, 32767, 15 and 16. The last two sit on either side
  // of the decoder's minimum delta of 16, which applies only after the first nibble; that nibble
  // is still scaled by the header's delta as it stands.
  const std::uint16_t deltas[] = {0x8000, 0xFFFF, 0, 1, 0x7FFF, 15, 16};
  for (std::size_t b = 0; b < 50; ++b) {
    const std::uint16_t delta = deltas[b % 7];
    // A stereo header starts with two predictor bytes, so bytes 2 and 3 are the left channel's
    // delta. The right channel keeps its generated one. With 50 blocks every delta in the list is
    // used at least seven times.
    data[b * 60 + 2] = static_cast<std::uint8_t>(delta);
    data[b * 60 + 3] = static_cast<std::uint8_t>(delta >> 8);
  }
  dir_.write("extreme.wav", test::WaveBuilder().fmt(fmt).data(data).bytes());
  expectSameAsSox("extreme");
}

// Reads the whole sound through `readFrames16` in runs of `run` frames, in
// the given order of runs.
std::vector<std::int16_t> readInRuns(FrameReader& reader, std::uint32_t frames,
                                     std::uint32_t channels, std::uint32_t run, bool backwards) {
  std::vector<std::int16_t> out(std::size_t{frames} * channels, 0);
  // Rounds up, so a shorter last run covers the remainder: 300000 frames in runs of 1013 make 297
  // runs, the last of 152 frames. Going backwards, that short run is read first. `run` must not be
  // zero.
  const std::uint32_t runs = (frames + run - 1) / run;
  for (std::uint32_t k = 0; k < runs; ++k) {
    const std::uint32_t first = (backwards ? runs - 1 - k : k) * run;
    const std::uint32_t n = std::min(run, frames - first);
    // Each run is stored at its own position in the sound, so the result is in playing order
    // whichever way the runs are visited. After a failed read the remaining samples stay zero.
    if (!readFrames16(reader, first, n, out.data() + std::size_t{first} * channels).ok()) {
      ADD_FAILURE() << "read of " << n << " frames at " << first << " failed";
      break;
    }
  }
  return out;
}

TEST_F(AdpcmAgainstSox, StreamingReadsAgreeForEveryReadSize) {
  // Both cases come to 600000 samples, far more than in the in-memory test, because this test
  // needs sounds that the loader leaves in the file.
  const SoxCase cases[] = {
      {"ima-adpcm", 2, 44100, 300000},
      {"ms-adpcm", 1, 44100, 600000},
  };
  for (const SoxCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.encoding << " " << c.channels << " ch");
    const Reference ref = soxReference(dir_, c);
    Source source;
    const char* message = nullptr;
    ASSERT_TRUE(loadSource(source, ref.encodedPath.c_str(), &message, nullptr, nullptr)) << message;
    ASSERT_FALSE(sourceInMemory(source));
    const std::uint32_t frames = source.reader.frames;
    ASSERT_EQ(frames, c.frames);
    // sox may also decode the padding of the last block, so the reference is cut to the frames
    // that were encoded.
    const std::vector<std::int16_t> expected(ref.decoded.begin(),
                                             ref.decoded.begin() + c.frames * c.channels);
    // One call, single frames, runs that straddle block boundaries, and
    // blocks visited backwards so that no block is decoded after its
    // predecessor.
    EXPECT_EQ(readInRuns(source.reader, frames, c.channels, frames, false), expected);
    EXPECT_EQ(readInRuns(source.reader, frames, c.channels, 1, false), expected);
    EXPECT_EQ(readInRuns(source.reader, frames, c.channels, 37, false), expected);
    EXPECT_EQ(readInRuns(source.reader, frames, c.channels, 1013, true), expected);
    std::size_t mismatches = 0;
    for (std::int32_t i = 0; i < source.sampleCount; ++i) {
      // Adds 1 for each sample that differs. The value alone cannot tell of a failed read, which
      // is why readFailed is checked after the loop.
      mismatches += sourceSample(source, i) != static_cast<float>(expected[i]) * kSampleScale;
    }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_FALSE(source.readFailed);
    destroySource(source);
  }
}

// The result of openAdpcmStream together with what it filled in; `destSize` is the size in bytes
// of one decoded block.
struct OpenedStream {
  AdpcmStream stream;
  std::uint32_t destSize = 0;
  Status status;
};

// Builds the WaveInfo by hand instead of parsing a file, and does not call validateAdpcm. The
// samples-per-block word therefore reaches openAdpcmStream just as the test wrote it.
OpenedStream openFor(const test::FmtFields& fields) {
  Bytes fmt = test::fmtBody(fields);
  WaveInfo info;
  info.formatTag = fields.formatTag;
  info.channels = fields.channels;
  info.sampleRate = fields.sampleRate;
  info.blockAlign = fields.blockAlign;
  info.bitsPerSample = fields.bitsPerSample;
  // Taken before the buffer grows by two zero bytes, so it states the size of the chunk and not of
  // the buffer.
  info.fmtSize = static_cast<std::uint32_t>(fmt.size());
  fmt.resize(fmt.size() + 2, 0);
  OpenedStream opened;
  opened.status = openAdpcmStream(info, fmt.data(), opened.stream, opened.destSize);
  return opened;
}

TEST(AdpcmStream, OpensOnlyLayoutsTheDecodersTake) {
  const OpenedStream ima = openFor(test::adpcmFmt(17, 2, 512));
  ASSERT_TRUE(ima.status.ok());
  // 512 bytes less the 8 of the header give one frame each in stereo, plus the header's own frame:
  // 505 frames of 2 channels and 2 bytes.
  EXPECT_EQ(ima.destSize, 505u * 2 * 2);
  const OpenedStream ms = openFor(test::adpcmFmt(2, 1, 256));
  ASSERT_TRUE(ms.status.ok());
  // 249 bytes after the 7-byte header hold 498 mono frames, and the header itself holds 2 more.
  EXPECT_EQ(ms.destSize, 500u * 2);
  EXPECT_EQ(ms.stream.coefficientCount, 7u);
  EXPECT_EQ(ms.stream.coefficients[5][1], -208);

  test::FmtFields wrongCount = test::adpcmFmt(17, 1, 256);
  // Clears the low byte only: the right count for this layout, 505, is 0x01F9 and would turn into
  // 256.
  wrongCount.extra[2] = 0;  // samples per block not rewritten by validation
  test::FmtFields pcm = test::pcmFmt(1, 16);
  for (const test::FmtFields& refused : {wrongCount, pcm}) {
    const Status status = openFor(refused).status;
    EXPECT_EQ(status.kind, Status::kFailed);
    EXPECT_STREQ(status.message, "adpcm unavailable");
  }
}

TEST(AdpcmBlock, RefusesHeaderIndicesOutsideTheTablesAndWrongSizes) {
  const OpenedStream ima = openFor(test::adpcmFmt(17, 2, 64));
  const OpenedStream ms = openFor(test::adpcmFmt(2, 2, 64));
  ASSERT_TRUE(ima.status.ok());
  ASSERT_TRUE(ms.status.ok());
  std::vector<std::int16_t> dst(1024);
  std::uint32_t srcUsed = 0;
  std::uint32_t dstUsed = 0;
  // Both counters are captured by reference, so the checks after a call see what that call
  // reported.
  const auto decode = [&](const OpenedStream& s, const Bytes& block, std::uint32_t dstBytes) {
    return decodeAdpcmBlock(s.stream, block.data(), static_cast<std::uint32_t>(block.size()),
                            dst.data(), dstBytes, srcUsed, dstUsed);
  };
  Bytes imaBlock = test::adpcmBlocks(17, 2, 64, 1);
  Bytes msBlock = test::adpcmBlocks(2, 2, 64, 1);
  ASSERT_TRUE(decode(ima, imaBlock, 2048));
  EXPECT_EQ(srcUsed, 64u);
  // A 64-byte stereo block holds 56 + 1 frames as IMA and 50 + 2 as Microsoft ADPCM, at 4 bytes a
  // frame.
  EXPECT_EQ(dstUsed, 57u * 4);
  ASSERT_TRUE(decode(ms, msBlock, 2048));
  EXPECT_EQ(dstUsed, 52u * 4);

  // One byte less than the block needs. Only the stated size shrinks; the vector itself still has
  // 2048 bytes.
  EXPECT_FALSE(decode(ima, imaBlock, 57 * 4 - 1));  // destination too small
  Bytes shortBlock(imaBlock.begin(), imaBlock.end() - 1);
  EXPECT_FALSE(decode(ima, shortBlock, 2048));
  // Each channel has 4 header bytes with the index in the third, and 88 is the last valid index.
  imaBlock[4 + 2] = 89;  // right channel's step index
  EXPECT_FALSE(decode(ima, imaBlock, 2048));
  msBlock[1] = 7;  // right channel's predictor, one past the table
  EXPECT_FALSE(decode(ms, msBlock, 2048));
  // The good decode above left 208 here, so this shows that a refused block resets the count. The
  // samples in dst carry no such promise: the left channel's header frames are stored before the
  // right predictor is checked.
  EXPECT_EQ(dstUsed, 0u);
}

}  // namespace
}  // namespace zem
