/*
 * Checks the byte-to-frame arithmetic directly, and the validation on complete WAVE files. For the
 * latter, small helpers build a file with one field or byte changed, and a common routine writes
 * it to a temporary directory, parses it and validates it as a loader would. The expected numbers
 * follow from the block sizes, so they can be worked out by hand. The last test counts the calls
 * of the continue callback instead of looking at the layout.
 */
#include "audio/adpcm_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/le_bytes.h"
#include "audio/wave_builder_test_util.h"

namespace zem {
namespace {

using test::Bytes;
using test::FmtFields;
using test::WaveBuilder;

constexpr std::uint16_t kIma = 17;
constexpr std::uint16_t kMs = 2;

TEST(AdpcmSamplesForBytes, CountsWholeAndPartialBlocks) {
  // In the Microsoft rows a rest of 10 bytes in mono is a 7-byte header with 2 frames and 3 bytes
  // with 6 more, so 500 + 8 = 508. In stereo a byte is one frame: a rest of 20 is 14 header bytes
  // and 6 frames. A rest of 13 is one byte short of a header and adds nothing.
  const struct {
    std::uint16_t tag;
    std::uint16_t channels;
    std::uint16_t blockAlign;
    std::uint32_t bytes;
    std::uint64_t frames;
  } cases[] = {
      // IMA mono, 505 frames per block.
      {kIma, 1, 256, 512, 1010},
      {kIma, 1, 256, 515, 1010},  // rest shorter than the header
      {kIma, 1, 256, 516, 1011},  // the header's own frame
      {kIma, 1, 256, 520, 1019},
      // IMA stereo, 505 frames per block, 8-byte runs of both channels.
      {kIma, 2, 512, 1024 + 8, 1011},
      {kIma, 2, 512, 1024 + 16, 1019},
      {kIma, 2, 512, 1024 + 12, 1011},  // left run only: no complete frame
      {kIma, 2, 512, 1024 + 13, 1013},  // one right byte: two frames
      {kIma, 2, 512, 1024 + 15, 1017},
      // Microsoft ADPCM, 500 frames per block.
      {kMs, 1, 256, 256 * 3, 1500},
      {kMs, 1, 256, 256 + 7, 502},
      {kMs, 1, 256, 256 + 10, 508},
      {kMs, 2, 512, 512 + 14, 502},
      {kMs, 2, 512, 512 + 20, 508},
      {kMs, 2, 512, 512 + 13, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "tag " << c.tag << " ch " << c.channels << " bytes " << c.bytes);
    EXPECT_EQ(adpcmSamplesForBytes(c.bytes, c.blockAlign, c.channels, c.tag), c.frames);
  }
}

struct Validated {
  int code = -1;
  AdpcmLayout layout;
  std::uint16_t storedSamplesPerBlock = 0;
};

// Takes the file through opening, parsing and reading the fmt chunk before validation, so it must
// at least pass parseWave. The checks are EXPECT and not ASSERT because gtest's ASSERT macros need
// a function that returns void.
Validated validateBytes(const Bytes& file, ContinueFn continueFn = nullptr,
                        void* userData = nullptr) {
  test::TempDir dir;
  const std::string path = dir.write("in.wav", file);
  WaveFile wave;
  Validated result;
  EXPECT_TRUE(openWaveFile(wave, path.c_str()));
  WaveInfo info;
  EXPECT_EQ(parseWave(wave, info, WaveLimits{}, nullptr, nullptr), kWaveOk);
  // Two bytes more than the chunk, so that the word at 18 can be read back below even when the fmt
  // chunk has only 18 bytes.
  std::vector<std::uint8_t> fmt(info.fmtSize + 2);
  EXPECT_TRUE(readFmtChunk(wave, info, fmt.data(), static_cast<std::uint32_t>(fmt.size())));
  result.code = validateAdpcm(wave, info, fmt.data(), result.layout, continueFn, userData);
  // Read after validation, so on success this is the rewritten word and not the one from the file.
  result.storedSamplesPerBlock = loadU16(fmt.data() + 18);
  close(wave);
  return result;
}

// A negative `fact` leaves the chunk out. Zero does write one, which is a case of its own.
Bytes adpcmFile(const FmtFields& fmt, const Bytes& data, int fact = -1) {
  WaveBuilder builder;
  builder.fmt(fmt);
  if (fact >= 0) builder.fact(static_cast<std::uint32_t>(fact));
  return builder.data(data).bytes();
}

Bytes blocks(std::uint16_t tag, std::uint16_t channels, std::uint16_t blockAlign,
             std::uint32_t count) {
  return test::adpcmBlocks(tag, channels, blockAlign, count);
}

// Like the two helpers below, takes its argument by value and changes the copy, so one base file
// or format can serve many cases.
Bytes withByte(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = value;
  return bytes;
}

Bytes plus(Bytes bytes, std::size_t count) {
  bytes.resize(bytes.size() + count, 0x11);
  return bytes;
}

// `at` counts from byte 16 of the fmt chunk: 0 is the extension size, 2 the samples per block and
// 4 the coefficient count, each with its low byte first.
FmtFields withExtra(FmtFields f, std::size_t at, std::uint8_t value) {
  f.extra[at] = value;
  return f;
}

struct LayoutCase {
  const char* name;
  Bytes file;
  int code;
  std::uint32_t usedBytes = 0;  // checked when code is kWaveOk
  std::uint32_t frames = 0;
  std::uint32_t roundedBytes = 0;
};

TEST(ValidateAdpcm, ComputesTheDecodedPartOfTheData) {
  const FmtFields ima = test::adpcmFmt(kIma, 1, 256);
  const FmtFields ms = test::adpcmFmt(kMs, 2, 512);
  const Bytes ten = blocks(kIma, 1, 256, 10);
  // Ten blocks of 505 frames make 5050. A fact of 1000 needs two blocks, so only 512 bytes are
  // used. The 100-byte fragment has 96 bytes after its header, which give 192 + 1 frames; it
  // counts with its real size in usedBytes, while roundedBytes covers 11 full blocks, 2816 bytes.
  // Three bytes of data give an estimate of zero, which is reported as kWaveTooLong.
  const LayoutCase cases[] = {
      {"whole blocks", adpcmFile(ima, ten), kWaveOk, 2560, 5050, 2560},
      {"fact of 0 is ignored", adpcmFile(ima, ten, 0), kWaveOk, 2560, 5050, 2560},
      {"fact shortens the sound", adpcmFile(ima, ten, 1000), kWaveOk, 512, 1000, 512},
      {"fact beyond the data is ignored", adpcmFile(ima, ten, 9999), kWaveOk, 2560, 5050, 2560},
      {"step index 89 in the third block ends the sound",
       adpcmFile(ima, withByte(ten, 2 * 256 + 2, 89)), kWaveOk, 512, 1010, 512},
      {"step index 88 is fine", adpcmFile(ima, withByte(ten, 2 * 256 + 2, 88)), kWaveOk, 2560, 5050,
       2560},
      {"bad first block leaves nothing", adpcmFile(ima, withByte(ten, 2, 200)), kWaveMalformed},
      {"predictor past the table ends the sound",
       adpcmFile(ms, withByte(blocks(kMs, 2, 512, 4), 3 * 512 + 1, 7)), kWaveOk, 1536, 1500, 1536},
      {"trailing fragment shorter than a header is dropped", adpcmFile(ima, plus(ten, 3)), kWaveOk,
       2560, 5050, 2560},
      {"longer trailing fragment counts by the partial rule", adpcmFile(ima, plus(ten, 100)),
       kWaveOk, 2660, 5050 + 193, 2816},
      {"no whole frame", adpcmFile(ima, Bytes(3, 0)), kWaveTooLong},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Validated v = validateBytes(c.file);
    ASSERT_EQ(v.code, c.code);
    if (c.code == kWaveOk) {
      EXPECT_EQ(v.layout.usedBytes, c.usedBytes);
      EXPECT_EQ(v.layout.frames, c.frames);
      EXPECT_EQ(v.layout.roundedBytes, c.roundedBytes);
    }
  }
}

TEST(ValidateAdpcm, RefusesLayoutsTheDecodersCannotTake) {
  const FmtFields ima = test::adpcmFmt(kIma, 1, 256);
  const FmtFields ms = test::adpcmFmt(kMs, 1, 256);
  FmtFields threeBits = ima;
  threeBits.bitsPerSample = 3;
  FmtFields shortFmt = ima;
  shortFmt.extra.resize(2);  // fmt of 18 bytes
  FmtFields tinyBlock = test::adpcmFmt(kIma, 2, 16);
  // One byte below the 8-byte stereo header. The format is built with a valid size first and then
  // changed.
  tinyBlock.blockAlign = 7;
  FmtFields msNoCount = ms;
  msNoCount.extra.resize(4);  // fmt of 20 bytes
  msNoCount.extra[0] = 2;     // extension size that fits it
  FmtFields hugeBlock = test::adpcmFmt(kIma, 1, 256);
  hugeBlock.blockAlign = 40000;  // 79,993 frames per block
  // Each row breaks one rule. A 20-byte fmt chunk leaves room for an extension of 2, so 3 is too
  // much. A stereo block of 260 has 252 bytes after its header, which is not a multiple of 8.
  // Setting both count bytes to 1 gives 0x0101 = 257, and 8 coefficient pairs need an extension of
  // 36 bytes where 7 pairs take 32.
  const struct {
    const char* name;
    FmtFields fmt;
  } cases[] = {
      {"bits other than 4", threeBits},
      {"fmt shorter than 20", shortFmt},
      {"block smaller than its header", tinyBlock},
      {"extension size below 2", withExtra(ima, 0, 1)},
      {"extension size beyond the chunk", withExtra(ima, 0, 3)},
      {"stereo IMA block not in 8-byte runs", test::adpcmFmt(kIma, 2, 260)},
      {"Microsoft ADPCM without a coefficient count", msNoCount},
      {"no coefficients", withExtra(ms, 4, 0)},
      {"257 coefficients", withExtra(withExtra(ms, 4, 1), 5, 1)},
      {"extension too short for the coefficients", withExtra(ms, 4, 8)},
      {"more than 65535 frames per block", hugeBlock},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Zero bytes make valid block headers, as index 0 is in both tables, so the refusal has to
    // come from the fmt fields.
    EXPECT_EQ(validateBytes(adpcmFile(c.fmt, Bytes(1024, 0))).code, kWaveMalformed);
  }
}

TEST(ValidateAdpcm, RewritesTheStoredSamplesPerBlock) {
  FmtFields wrong = test::adpcmFmt(kIma, 2, 1024);
  // Stores 0x1234, or 4660, where 1016 bytes after the header plus the header's frame make 1017.
  wrong.extra[2] = 0x34;
  wrong.extra[3] = 0x12;
  const Validated v = validateBytes(adpcmFile(wrong, blocks(kIma, 2, 1024, 2)));
  ASSERT_EQ(v.code, kWaveOk);
  EXPECT_EQ(v.layout.samplesPerBlock, 1017u);
  EXPECT_EQ(v.storedSamplesPerBlock, 1017);
}

// State for allowSome: how often it was called, and how many calls it answers with true.
struct Calls {
  int count = 0;
  int allowed = 0;
};

bool allowSome(void* userData) {
  auto* calls = static_cast<Calls*>(userData);
  // Counts before comparing, so the refused call is included in the count.
  return ++calls->count <= calls->allowed;
}

TEST(ValidateAdpcm, AsksToContinueEvery256Blocks) {
  // 600 blocks of 36 bytes pass the 256-block mark twice.
  const Bytes file = adpcmFile(test::adpcmFmt(kIma, 1, 36), blocks(kIma, 1, 36, 600));
  Calls all{0, 100};
  EXPECT_EQ(validateBytes(file, allowSome, &all).code, kWaveOk);
  EXPECT_EQ(all.count, 3);  // blocks 0, 256 and 512
  // Block 0 uses up the one allowed call, so the walk stops at block 256.
  Calls one{0, 1};
  EXPECT_EQ(validateBytes(file, allowSome, &one).code, kWaveCancelled);
}

}  // namespace
}  // namespace zem
