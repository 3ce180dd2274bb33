/*
 * These tests drive the streams against real files in a temporary directory and read the results
 * back through separate standard streams, so they see only what has left the buffer. The slot
 * table lasts for the whole process and is shared by the tests. Each test therefore closes what it
 * opens, and one that stops early at a failed assertion can leave a slot taken for those after it.
 */
#include "diag/report_stream.h"
#include "test/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zem {
namespace {

class ReportStreamTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return dir_.file(name); }

  // Binary mode keeps CR LF pairs as they are stored, which the text mode checks depend on.
  static std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The temporary stream is destroyed at the end of the statement, so the text is in the file
  // before the caller goes on.
  static void put(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }

  test::TempDir dir_{"zem-stream"};
};

// Needs all slots free at the start, since it fills the table itself.
TEST_F(ReportStreamTest, SixteenSlotsAndAFreedSlotIsReused) {
  ReportStream* streams[kStreamSlots];
  for (int i = 0; i < kStreamSlots; ++i) {
    streams[i] = openStream(path("s" + std::to_string(i)).c_str(), "w");
    ASSERT_NE(streams[i], nullptr) << i;
  }
  EXPECT_EQ(openStream(path("extra").c_str(), "w"), nullptr);

  ReportStream* freed = streams[5];
  EXPECT_TRUE(closeStream(*freed));
  streams[5] = openStream(path("again").c_str(), "w");
  // Slot 5 is the only free one, so the search from the front must return that same address.
  EXPECT_EQ(streams[5], freed);
  for (ReportStream* stream : streams) EXPECT_TRUE(closeStream(*stream));
}

TEST_F(ReportStreamTest, ModesSelectAccessAndCreation) {
  std::string existing = path("existing");
  put(existing, "0123456789");
  ReportStream* stream = openStream(existing.c_str(), "r");
  ASSERT_NE(stream, nullptr);
  EXPECT_FALSE(stream->appendMode);
  EXPECT_EQ(stream->pushedBack, -1);
  EXPECT_EQ(stream->status, 0);
  // Read access only: the flush at close cannot write.
  streamPrintf(*stream, "x");
  EXPECT_FALSE(closeStream(*stream));
  EXPECT_EQ(contents(existing), "0123456789");

  // Without truncation or append the write starts at offset 0 and replaces just the first two of
  // the ten digits.
  stream = openStream(existing.c_str(), "r+b");
  ASSERT_NE(stream, nullptr);
  streamPrintf(*stream, "ab");
  EXPECT_TRUE(closeStream(*stream));
  EXPECT_EQ(contents(existing), "ab23456789");

  stream = openStream(existing.c_str(), "w");
  ASSERT_NE(stream, nullptr);
  // Nothing was written here; opening with "w" alone emptied the file.
  EXPECT_TRUE(closeStream(*stream));
  EXPECT_EQ(contents(existing), "");

  // The first character must be r, w or a in lower case, so "b" and "+" are refused when they
  // stand alone. The mode is checked before the file is touched.
  const char* refused[] = {"", "x", "b", "+", "R"};
  for (const char* mode : refused) EXPECT_EQ(openStream(existing.c_str(), mode), nullptr) << mode;
  EXPECT_EQ(openStream(path("missing").c_str(), "r"), nullptr);
  EXPECT_EQ(openStream(dir_.file("no/such/dir").c_str(), "w"), nullptr);
}

TEST_F(ReportStreamTest, TextModeStoresCarriageReturnBeforeEachLineFeed) {
  struct Case {
    const char* mode;
    const char* stored;
  };
  // The "w+" case shows that "+" leaves the translation on; only "b" turns it off.
  const Case cases[] = {{"w", "a\r\nb"}, {"wb", "a\nb"}, {"w+", "a\r\nb"}};
  for (const Case& c : cases) {
    std::string file = path(std::string("text-") + c.mode);
    ReportStream* stream = openStream(file.c_str(), c.mode);
    ASSERT_NE(stream, nullptr) << c.mode;
    // The count is of characters formatted, not of bytes stored.
    EXPECT_EQ(streamPrintf(*stream, "a\nb"), 3);
    EXPECT_TRUE(closeStream(*stream));
    EXPECT_EQ(contents(file), c.stored) << c.mode;
  }
}

// A full buffer is not written until one more character needs room, so 4096 characters leave the
// file empty and the 4097th sends them out.
TEST_F(ReportStreamTest, TheByteAfterAFullBufferFlushesTheBufferFirst) {
  std::string file = path("full");
  ReportStream* stream = openStream(file.c_str(), "wb");
  ASSERT_NE(stream, nullptr);
  // Binary mode makes each call store exactly one byte, so the count can be compared with the
  // buffer size.
  for (std::size_t i = 0; i < kStreamBufferSize; ++i) streamPutChar(*stream, 'x');
  EXPECT_EQ(stream->bufferedCount, kStreamBufferSize);
  EXPECT_EQ(contents(file).size(), 0u);

  streamPutChar(*stream, 'y');
  EXPECT_EQ(contents(file), std::string(kStreamBufferSize, 'x'));
  EXPECT_EQ(stream->bufferedCount, 1u);
  EXPECT_TRUE(closeStream(*stream));
  EXPECT_EQ(contents(file), std::string(kStreamBufferSize, 'x') + "y");
}

TEST_F(ReportStreamTest, LineEndSplitAcrossAFlush) {
  std::string file = path("split");
  ReportStream* stream = openStream(file.c_str(), "w");
  ASSERT_NE(stream, nullptr);
  // Stores 4095 characters, leaving room for one more byte when the line end arrives as two.
  for (std::size_t i = 0; i + 1 < kStreamBufferSize; ++i) streamPutChar(*stream, 'x');
  streamPutChar(*stream, '\n');
  // The carriage return filled the buffer; the line feed begins the next.
  EXPECT_EQ(contents(file), std::string(kStreamBufferSize - 1, 'x') + "\r");
  EXPECT_TRUE(closeStream(*stream));
  EXPECT_EQ(contents(file), std::string(kStreamBufferSize - 1, 'x') + "\r\n");
}

// The second flush must find the end again. The file is then 11 bytes long, "old-1-other"; writing
// on from offset 5, where the first flush stopped, would give "old-1-2ther".
TEST_F(ReportStreamTest, AppendModeWritesEveryFlushAtTheEnd) {
  std::string file = path("append");
  put(file, "old");
  ReportStream* stream = openStream(file.c_str(), "a");
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->appendMode);
  streamPrintf(*stream, "-1");
  EXPECT_TRUE(flushStream(*stream));
  // Another writer grows the file between two flushes.
  std::ofstream(file, std::ios::binary | std::ios::app) << "-other";
  streamPrintf(*stream, "-2");
  EXPECT_TRUE(closeStream(*stream));
  EXPECT_EQ(contents(file), "old-1-other-2");

  // The contrast: "r+" does not seek, so two bytes land on the start of "old" and the "d"
  // survives.
  std::string plain = path("plain");
  put(plain, "old");
  stream = openStream(plain.c_str(), "r+");
  ASSERT_NE(stream, nullptr);
  streamPrintf(*stream, "-1");
  EXPECT_TRUE(closeStream(*stream));
  EXPECT_EQ(contents(plain), "-1d");
}

// /dev/full is a Linux device that opens normally and fails writes for lack of space, so the error
// appears at the flush and not at the open.
TEST_F(ReportStreamTest, FailedWritesSetTheErrorFlag) {
  ReportStream* stream = openStream("/dev/full", "w");
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(flushStream(*stream));  // nothing buffered
  // The three characters only reach the buffer, so no error is known yet.
  EXPECT_EQ(streamPrintf(*stream, "abc"), 3);
  EXPECT_FALSE(flushStream(*stream));
  EXPECT_TRUE(stream->errorFlag);
  EXPECT_EQ(stream->status, 32);
  EXPECT_EQ(stream->bufferedCount, 0u);
  // The flag from the earlier flush is still set, so the call reports -1 although this text has
  // not been written yet. It stays buffered, which makes the close below fail too.
  EXPECT_EQ(streamPrintf(*stream, "more"), -1);
  EXPECT_FALSE(closeStream(*stream));

  // A close whose final flush fails still frees the slot.
  ReportStream* slot = openStream("/dev/full", "w");
  ASSERT_EQ(slot, stream);
  streamPrintf(*slot, "x");
  EXPECT_FALSE(closeStream(*slot));
  EXPECT_FALSE(slot->inUse);
  ReportStream* again = openStream("/dev/full", "w");
  EXPECT_EQ(again, slot);
  ASSERT_NE(again, nullptr);
  // Succeeds even on this device: opening cleared the old error flag, and with nothing buffered no
  // write is tried.
  EXPECT_TRUE(closeStream(*again));
}

}  // namespace
}  // namespace zem
