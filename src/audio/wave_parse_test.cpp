/*
 * Checks the chunk walk, the format decisions and the file primitives against small WAVE files
 * built in memory. Most tests are tables: each row holds a file or format with its expected
 * outcome, and a loop runs it under a trace that names the row. `parseBytes` is the common route
 * from bytes to a result code and `WaveInfo`. Tests of `effectiveFormatTag` and `checkPcmFormat`
 * fill a `WaveInfo` by hand instead, so they don't depend on the parser. The last two tests also
 * use real files in a temporary directory, for the size limit and for comparing disk with memory.
 */
#include "audio/wave_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/wave_builder_test_util.h"

namespace zem {
namespace {

using test::Bytes;
using test::FmtFields;
using test::WaveBuilder;

Bytes zeros(std::size_t count) { return Bytes(count, 0); }

// `info` carries meaning just when `code` is kWaveOk, so tests assert the code before they look at
// the fields.
struct Parsed {
  WaveResult code = kWaveOk;
  WaveInfo info;
};

// The file borrows `bytes`, which outlives the parse because the caller holds it until this
// returns. There is no handle to close.
Parsed parseBytes(const Bytes& bytes, ContinueFn continueFn = nullptr, void* userData = nullptr) {
  WaveFile file;
  openWaveBytes(file, bytes);
  Parsed parsed;
  parsed.code = parseWave(file, parsed.info, WaveLimits{}, continueFn, userData);
  return parsed;
}

// Block align is 2, so an odd data size in the cases below loses its last byte.
FmtFields mono16() { return test::pcmFmt(1, 16); }

struct ParseCase {
  const char* name;
  Bytes file;
  WaveResult code;
  std::uint32_t dataOffset = 0;  // checked when code is kWaveOk
  std::uint32_t dataSize = 0;
  bool hasFact = false;
};

// Works on its own copy, so the base file can serve several cases.
Bytes truncated(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Overwrites bytes in place from a C string, so lengths and offsets stay as they were. It stops at
// the terminator and therefore cannot write a zero byte.
Bytes patched(Bytes bytes, std::size_t at, const char* text) {
  for (std::size_t i = 0; text[i] != '\0'; ++i) bytes[at + i] = static_cast<std::uint8_t>(text[i]);
  return bytes;
}

// Expected offsets follow from 8-byte headers and the 16-byte fmt body. Without a pad byte, LIST
// has its body at 44 to 46, so "fact" starts at 47 and "data" at 59, with samples at 67; the pad
// moves them to 68. For the scan's reach, the damaged header is at 36 and the limit is 36 +
// 1048576 = 1048612: a data header at 1040036 is found, one at 1100036 is not. The fmt sizes 14
// and 4098 lie just outside the accepted 16 to 4096.
std::vector<ParseCase> structureCases() {
  const Bytes plain = WaveBuilder().fmt(mono16()).data(zeros(8)).bytes();
  // Layout of `plain`: "fmt " header at 12, body at 20; "data" header at 36, body at 44.
  return {
      {"eleven bytes", truncated(plain, 11), kWaveNotRiff},
      {"not RIFF", patched(plain, 0, "RIFX"), kWaveNotRiff},
      {"not WAVE", patched(plain, 8, "AVI "), kWaveNotRiff},
      {"plain", plain, kWaveOk, 44, 8},
      {"riff size ignored", patched(plain, 4, "\xff\xff\xff"), kWaveOk, 44, 8},
      {"zero data length with samples after it",
       WaveBuilder().fmt(mono16()).chunkSized("data", 0, zeros(100)).bytes(), kWaveOk, 44, 100},
      {"zero data length followed by a chunk keeps the zero",
       WaveBuilder()
           .fmt(mono16())
           .chunkSized("data", 0, {})
           .chunk("LIST", zeros(4))
           .data(zeros(6))
           .bytes(),
       kWaveOk, 64, 6},
      {"data length beyond the end is cut",
       WaveBuilder().fmt(mono16()).chunkSized("data", 1000, zeros(10)).bytes(), kWaveOk, 44, 10},
      // A misplaced walk would resynchronise onto "data" and miss "fact".
      {"odd chunk without its pad byte",
       WaveBuilder().fmt(mono16()).chunk("LIST", zeros(3), false).fact(9).data(zeros(4)).bytes(),
       kWaveOk, 67, 4, true},
      {"odd chunk with its pad byte",
       WaveBuilder().fmt(mono16()).chunk("LIST", zeros(3)).fact(9).data(zeros(4)).bytes(), kWaveOk,
       68, 4, true},
      {"odd data chunk at the end without pad",
       WaveBuilder().fmt(mono16()).chunk("data", zeros(7), false).bytes(), kWaveOk, 44, 6},
      {"junk between fmt and data",
       WaveBuilder().fmt(mono16()).raw(zeros(5000)).data(zeros(4)).bytes(), kWaveOk, 36 + 5000 + 8,
       4},
      {"junk with a leading-space identifier",
       WaveBuilder().fmt(mono16()).chunk(" bad", zeros(4)).data(zeros(4)).bytes(), kWaveOk,
       36 + 12 + 8, 4},
      {"junk near the end of the scan's reach",
       WaveBuilder().fmt(mono16()).raw(zeros(1040000)).data(zeros(4)).bytes(), kWaveOk,
       36 + 1040000 + 8, 4},
      {"junk beyond the scan's reach",
       WaveBuilder().fmt(mono16()).raw(zeros(1100000)).data(zeros(4)).bytes(), kWaveMalformed},
      {"data before fmt", WaveBuilder().data(zeros(6)).fmt(mono16()).bytes(), kWaveOk, 20, 6},
      {"only the first data chunk counts",
       WaveBuilder().fmt(mono16()).data(zeros(4)).data(zeros(8)).bytes(), kWaveOk, 44, 4},
      {"no data chunk", WaveBuilder().fmt(mono16()).bytes(), kWaveMalformed},
      {"no fmt chunk", WaveBuilder().data(zeros(4)).bytes(), kWaveMalformed},
      {"empty data chunk only", WaveBuilder().fmt(mono16()).chunkSized("data", 0, {}).bytes(),
       kWaveMalformed},
      {"fmt chunk too small", WaveBuilder().chunk("fmt ", zeros(14)).data(zeros(4)).bytes(),
       kWaveMalformed},
      {"fmt chunk too large", WaveBuilder().chunk("fmt ", zeros(4098)).data(zeros(4)).bytes(),
       kWaveMalformed},
  };
}

TEST(ParseWave, WalksAndRepairsTheChunkStructure) {
  for (const ParseCase& c : structureCases()) {
    SCOPED_TRACE(c.name);
    const Parsed parsed = parseBytes(c.file);
    // Ends the whole test on a mismatch, since the fields below would mean nothing; the trace
    // tells which row it was.
    ASSERT_EQ(parsed.code, c.code);
    if (c.code == kWaveOk) {
      EXPECT_EQ(parsed.info.dataOffset, c.dataOffset);
      EXPECT_EQ(parsed.info.dataSize, c.dataSize);
      // `hasFact` shows that the walk visited the chunk between fmt and data instead of jumping to
      // "data" by a scan.
      EXPECT_EQ(parsed.info.hasFact, c.hasFact);
    }
  }
}

TEST(ParseWave, RecordsTheFirstFmtAndTheLastFact) {
  // Differs from `mono16` in channels, width and rate, so a field taken from the second fmt chunk
  // would show.
  FmtFields stereo = test::pcmFmt(2, 24, 48000);
  const Parsed parsed = parseBytes(
      WaveBuilder().fact(111).fmt(stereo).fmt(mono16()).fact(222).data(zeros(12)).bytes());
  ASSERT_EQ(parsed.code, kWaveOk);
  const WaveInfo& info = parsed.info;
  // The first fact chunk takes 12 bytes from offset 12, which moves the fmt body from 20 to 32.
  EXPECT_EQ(info.fmtOffset, 20u + 12);
  EXPECT_EQ(info.fmtSize, 16u);
  EXPECT_EQ(info.formatTag, 1);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.sampleRate, 48000u);
  // Two channels of 24 bits make 6 bytes, so the 12 data bytes are exactly two blocks and nothing
  // is trimmed.
  EXPECT_EQ(info.blockAlign, 6);
  EXPECT_EQ(info.bitsPerSample, 24);
  EXPECT_TRUE(info.hasFact);
  EXPECT_EQ(info.factSamples, 222u);
}

TEST(ParseWave, ShortFactChunkIsIgnored) {
  // Two bytes cannot hold the 32-bit sample count, yet the chunk's size is still used to step on
  // to "data".
  const Parsed parsed =
      parseBytes(WaveBuilder().fmt(mono16()).chunk("fact", zeros(2)).data(zeros(4)).bytes());
  ASSERT_EQ(parsed.code, kWaveOk);
  EXPECT_FALSE(parsed.info.hasFact);
}

struct FormatCase {
  const char* name;
  FmtFields fmt;
  std::uint32_t dataBytes;
  WaveResult code;
  std::uint16_t blockAlign = 0;  // checked when code is kWaveOk
  std::uint32_t dataSize = 0;
};

// Sets the block align apart from channels and width, so a row can hold a header that contradicts
// itself.
FmtFields with(FmtFields f, std::uint16_t channels, std::uint32_t rate, std::uint16_t blockAlign) {
  f.channels = channels;
  f.sampleRate = rate;
  f.blockAlign = blockAlign;
  return f;
}

// Channel count and rate are judged before the block align, so the 0-channel row is
// kWaveUnsupported and not kWaveMalformed. With 4-byte blocks, 10 data bytes are cut to 8, while 3
// bytes leave nothing and fail.
TEST(ParseWave, ChecksChannelsRateAndBlockAlignment) {
  const FmtFields s16 = test::pcmFmt(2, 16);
  const FmtFields ima = test::adpcmFmt(17, 1, 256);
  const FormatCase cases[] = {
      {"3 channels", with(s16, 3, 44100, 6), 12, kWaveUnsupported},
      {"0 channels", with(s16, 0, 44100, 4), 12, kWaveUnsupported},
      {"rate 0", with(s16, 2, 0, 4), 12, kWaveUnsupported},
      {"rate above 768000", with(s16, 2, 768001, 4), 12, kWaveUnsupported},
      {"rate 768000", with(s16, 2, 768000, 4), 12, kWaveOk, 4, 12},
      {"stereo 16-bit with block align 2 is corrected", with(s16, 2, 44100, 2), 12, kWaveOk, 4, 12},
      {"data cut to whole blocks", s16, 10, kWaveOk, 4, 8},
      {"less than one block", s16, 3, kWaveMalformed},
      {"unknown format with zero block align",
       with(
           [] {
             // Neither the tag nor 12 bits qualifies for a recomputed block align, so the stored 0
             // stays and is refused.
             FmtFields f = test::pcmFmt(1, 12);
             f.formatTag = 0x55;
             return f;
           }(),
           1, 8000, 0),
       10, kWaveMalformed},
      {"ADPCM data is not cut to blocks", ima, 300, kWaveOk, 256, 300},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed parsed = parseBytes(WaveBuilder().fmt(c.fmt).data(zeros(c.dataBytes)).bytes());
    ASSERT_EQ(parsed.code, c.code);
    if (c.code == kWaveOk) {
      EXPECT_EQ(parsed.info.blockAlign, c.blockAlign);
      EXPECT_EQ(parsed.info.dataSize, c.dataSize);
    }
  }
}

// `calls` counts every request, including the refused one; `allowed` is how many get a yes.
struct Counter {
  int calls = 0;
  int allowed = 0;
};

bool countAndAllow(void* userData) {
  auto* counter = static_cast<Counter*>(userData);
  // Counts before comparing: with 2 allowed, the third call returns false and leaves `calls` at 3.
  return ++counter->calls <= counter->allowed;
}

TEST(ParseWave, AsksToContinueOncePerChunkAndStopsWhenTold) {
  // Three chunks and no damage, so the walk asks three times and no scan adds to the count.
  const Bytes file = WaveBuilder().fmt(mono16()).fact(1).data(zeros(4)).bytes();
  Counter all{0, 100};
  EXPECT_EQ(parseBytes(file, countAndAllow, &all).code, kWaveOk);
  EXPECT_EQ(all.calls, 3);
  // The refusal comes before the third header is read, so the data chunk stays unvisited and the
  // parse reports a cancel, not a missing chunk.
  Counter two{0, 2};
  EXPECT_EQ(parseBytes(file, countAndAllow, &two).code, kWaveCancelled);
  EXPECT_EQ(two.calls, 3);
}

TEST(ParseWave, ScanAsksToContinuePerWindow) {
  // The data header is at 36 + 20000 = 20036. Scanning begins at 12 and advances by 4089, so the
  // windows start at 12, 4101, 8190, 12279 and 16368, and the fifth one holds the header.
  const Bytes file = WaveBuilder().fmt(mono16()).raw(zeros(20000)).data(zeros(4)).bytes();
  Counter all{0, 1000};
  EXPECT_EQ(parseBytes(file, countAndAllow, &all).code, kWaveOk);
  // fmt, the damaged header, 5 windows of 4089 new bytes to reach 20048, data.
  EXPECT_EQ(all.calls, 1 + 1 + 5 + 1);
  // The three permitted calls go to fmt, the damaged header and the first window. The second
  // window is refused, which shows that a cancel inside the scan comes out of `parseWave`
  // unchanged.
  Counter few{0, 3};
  EXPECT_EQ(parseBytes(file, countAndAllow, &few).code, kWaveCancelled);
}

struct TagCase {
  const char* name;
  FmtFields fmt;
  bool allowFloat;
  std::uint16_t tag;
};

// `extra` starts at offset 16 of the fmt body, so index 0 is the low byte of the extension size
// and index 23 the last byte of the sub-format at offset 39.
FmtFields mutated(FmtFields f, std::size_t extraOffset, std::uint8_t value) {
  f.extra[extraOffset] = value;
  return f;
}

// Apart from the refused float, the rows expecting 0 each break one condition of a good header.
// The extension sizes 21 and 23 lie on both sides of 22, the one value that fits a 40-byte chunk.
TEST(EffectiveFormatTag, AcceptsOnlyTheStandardExtensibleSubFormats) {
  const FmtFields pcm24 = test::extensibleFmt(2, 24, 24, 1);
  const TagCase cases[] = {
      {"plain PCM", test::pcmFmt(1, 16), true, 1},
      {"plain tag kept even if unknown",
       [] {
         FmtFields f = test::pcmFmt(1, 16);
         f.formatTag = 0x55;
         return f;
       }(),
       true, 0x55},
      {"extensible PCM", pcm24, true, 1},
      {"extensible float", test::extensibleFmt(1, 32, 32, 3), true, 3},
      {"extensible float refused", test::extensibleFmt(1, 32, 32, 3), false, 0},
      {"valid bits differ", test::extensibleFmt(2, 24, 20, 1), true, 0},
      {"other sub-format", test::extensibleFmt(2, 24, 24, 2), true, 0},
      {"sub-format tail differs", mutated(pcm24, 23, 0x72), true, 0},
      {"extension size too small", mutated(pcm24, 0, 21), true, 0},
      {"extension size beyond the chunk", mutated(pcm24, 0, 23), true, 0},
      {"chunk shorter than 40",
       [] {
         FmtFields f = test::extensibleFmt(2, 24, 24, 1);
         // Leaves 16 + 20 = 36 bytes, too few to hold the whole sub-format.
         f.extra.resize(20);
         return f;
       }(),
       true, 0},
  };
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes body = test::fmtBody(c.fmt);
    WaveInfo info;
    // Just the three fields that `effectiveFormatTag` reads are set; the rest keep their defaults.
    info.formatTag = c.fmt.formatTag;
    info.bitsPerSample = c.fmt.bitsPerSample;
    info.fmtSize = static_cast<std::uint32_t>(body.size());
    Bytes fmtBytes = body;
    // The function's contract asks for two bytes beyond the chunk, so that the extension size of a
    // 16-byte body can be read.
    fmtBytes.resize(body.size() + 2, 0);
    EXPECT_EQ(effectiveFormatTag(info, fmtBytes.data(), c.allowFloat), c.tag);
  }
}

TEST(ReadFmtChunk, ZeroFillsBeyondTheChunkAndRefusesSmallBuffers) {
  const Bytes bytes = WaveBuilder().fmt(test::pcmFmt(2, 16)).data(zeros(4)).bytes();
  WaveFile file;
  openWaveBytes(file, bytes);
  WaveInfo info;
  ASSERT_EQ(parseWave(file, info, WaveLimits{}, nullptr, nullptr), kWaveOk);
  std::uint8_t buffer[18];
  // A non-zero fill, so that the zeros checked at the end must come from `readFmtChunk`.
  std::memset(buffer, 0xAB, sizeof buffer);
  // One byte less than the 16-byte chunk.
  EXPECT_FALSE(readFmtChunk(file, info, buffer, 15));
  ASSERT_TRUE(readFmtChunk(file, info, buffer, sizeof buffer));
  EXPECT_EQ(buffer[0], 1);   // tag
  EXPECT_EQ(buffer[2], 2);   // channels
  EXPECT_EQ(buffer[16], 0);  // extension size of a plain chunk reads as 0
  EXPECT_EQ(buffer[17], 0);
}

// `frames` is compared just for accepted rows; the refused ones carry 0 as a filler.
struct AcceptCase {
  std::uint16_t tag;
  std::uint16_t bits;
  std::uint16_t channels;
  std::uint32_t dataSize;
  bool accepted;
  std::uint32_t frames;
};

// Frames are data bytes divided by block size: 12 bytes of 24-bit stereo are 12 / 6 = 2. The last
// row has a valid format but 3 bytes at block align 2, so it fails for the partial frame.
TEST(CheckPcmFormat, AcceptsIntegerAndFloatWidthsOnly) {
  const AcceptCase cases[] = {
      {1, 8, 1, 10, true, 10},  {1, 16, 2, 12, true, 3},  {1, 24, 2, 12, true, 2},
      {1, 32, 1, 12, true, 3},  {3, 32, 2, 16, true, 2},  {3, 64, 1, 16, false, 0},
      {3, 16, 1, 16, false, 0}, {1, 12, 1, 16, false, 0}, {0, 16, 1, 16, false, 0},
      {2, 4, 1, 16, false, 0},  {1, 16, 1, 3, false, 0},
  };
  for (const AcceptCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "tag " << c.tag << " bits " << c.bits);
    WaveInfo info;
    info.formatTag = c.tag;
    info.bitsPerSample = c.bits;
    info.channels = c.channels;
    // Derived from the row, so a refusal is never due to a mismatched block align. For 4 bits and
    // one channel it is 0; that row is turned away by its tag before any division.
    info.blockAlign = static_cast<std::uint16_t>(c.channels * c.bits / 8);
    info.dataSize = c.dataSize;
    std::uint32_t frames = 0;
    EXPECT_EQ(checkPcmFormat(info, frames), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(frames, c.frames);
    }
  }
}

TEST(WaveFile, RefusesHugeFilesAndNegativePositions) {
  test::TempDir dir;
  const std::string path = dir.path() + "/sparse.wav";
  // `truncate` sets the length without writing contents, so 2 GiB need not be written out.
  ASSERT_TRUE(test::run("truncate -s 2147483648 '" + path + "'"));
  WaveFile file;
  ASSERT_TRUE(openWaveFile(file, path.c_str()));
  std::uint32_t size = 0;
  // 2147483648 is one byte over the limit; the same file at 2147483647 is accepted further down.
  EXPECT_FALSE(fileSize(file, size));
  EXPECT_FALSE(seek(file, -1));
  EXPECT_TRUE(seek(file, 0));
  close(file);
  // `close` resets the handle, so the same object can be opened again below.
  EXPECT_EQ(file.handle, platform::kNoFile);
  ASSERT_TRUE(test::run("truncate -s 2147483647 '" + path + "'"));
  ASSERT_TRUE(openWaveFile(file, path.c_str()));
  EXPECT_TRUE(fileSize(file, size));
  EXPECT_EQ(size, 2147483647u);
  close(file);
  // A directory must be refused at opening, before any size or read is asked of it.
  EXPECT_FALSE(openWaveFile(file, dir.path().c_str()));
}

// The same reads, answered from a file and from its bytes in memory.
TEST(WaveFile, BytesInMemoryReadAsTheFileWould) {
  const Bytes bytes = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 5, 6};
  test::TempDir dir;
  const std::string path = dir.write("ten.wav", bytes);
  struct Step {
    std::int64_t seekTo;
    std::size_t count;
  };
  // Offsets surround the end at 10: reading 4 bytes from 6 just fits and 5 does not; at 10 and 11
  // a read of 0 bytes is tried. After the failures, the last two steps show that both files still
  // seek and read normally.
  const Step steps[] = {
      {0, 4}, {6, 4}, {6, 5}, {9, 1}, {10, 0}, {10, 1}, {11, 0}, {-1, 0}, {4, 0}, {0, 10},
  };
  WaveFile onDisk;
  ASSERT_TRUE(openWaveFile(onDisk, path.c_str()));
  WaveFile inMemory;
  openWaveBytes(inMemory, bytes);
  std::uint32_t diskSize = 0;
  std::uint32_t memorySize = 0;
  ASSERT_TRUE(fileSize(onDisk, diskSize));
  ASSERT_TRUE(fileSize(inMemory, memorySize));
  EXPECT_EQ(memorySize, diskSize);
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "seek " << step.seekTo << ", read " << step.count);
    const bool diskSeek = seek(onDisk, step.seekTo);
    // Disk is the reference: memory has to agree on failure as well as on success.
    ASSERT_EQ(seek(inMemory, step.seekTo), diskSeek);
    if (!diskSeek) continue;
    // Both buffers start with the same filler, so a byte that one side failed to write shows as a
    // difference.
    Bytes fromDisk(step.count, 0xEE);
    Bytes fromMemory(step.count, 0xEE);
    const bool diskRead = readExact(onDisk, fromDisk.data(), step.count);
    ASSERT_EQ(readExact(inMemory, fromMemory.data(), step.count), diskRead);
    // After a failed read the buffers are not compared; what they then hold is no part of the
    // agreement.
    if (diskRead) {
      EXPECT_EQ(fromMemory, fromDisk);
    }
  }
  close(onDisk);
  close(inMemory);
  EXPECT_TRUE(inMemory.bytes.empty());

  // No bytes at all: a file of size 0, not a file that is not there.
  WaveFile empty;
  openWaveBytes(empty, {});
  // Starts at 1, so the 0 expected below must have been written by `fileSize`.
  std::uint32_t size = 1;
  EXPECT_TRUE(fileSize(empty, size));
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(parseBytes({}).code, kWaveNotRiff);
}

}  // namespace
}  // namespace zem
