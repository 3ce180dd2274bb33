#include "audio/file_writer.h"
#include "test/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace zem {
namespace {

class FileWriterTest : public ::testing::Test {
 protected:
  long long sizeOnDisk() const {
    struct stat info;
    return stat(path_.c_str(), &info) == 0 ? info.st_size : -1;
  }
  std::vector<unsigned char> contents() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  test::TempDir dir_{"zem_writer"};
  std::string path_ = dir_.file("out.bin");
};

TEST_F(FileWriterTest, SmallWritesWaitInTheBufferLargeOnesGoStraightThrough) {
  FileWriter writer;
  ASSERT_TRUE(open(writer, path_.c_str()));
  std::vector<unsigned char> expected;
  auto put = [&](std::size_t n, unsigned char fill) {
    std::vector<unsigned char> bytes(n, fill);
    expected.insert(expected.end(), bytes.begin(), bytes.end());
    return write(writer, bytes.data(), static_cast<std::uint32_t>(n));
  };

  struct Step {
    std::size_t bytes;
    long long onDiskAfter;
  };
  // 10 + 1014 fills the buffer exactly; one more byte flushes it; 1024 bytes
  // or more bypass the buffer after flushing what it holds.
  const Step steps[] = {{10, 0}, {1014, 0}, {1, 1024}, {2000, 3025}, {1024, 4049}, {3, 4049}};
  unsigned char fill = 1;
  for (const Step& step : steps) {
    ASSERT_TRUE(put(step.bytes, fill++));
    EXPECT_EQ(sizeOnDisk(), step.onDiskAfter) << "after writing " << step.bytes << " bytes";
  }
  EXPECT_TRUE(close(writer));
  EXPECT_EQ(writer.file, platform::kNoFile);
  EXPECT_EQ(contents(), expected);
}

TEST_F(FileWriterTest, IntegersAreLittleEndian) {
  FileWriter writer;
  ASSERT_TRUE(open(writer, path_.c_str()));
  EXPECT_TRUE(writeU16(writer, 0xBEEF));
  EXPECT_TRUE(writeU32(writer, 0x12345678));
  EXPECT_TRUE(writeU32(writer, 0xFFFFFFDB));
  ASSERT_TRUE(close(writer));
  const std::vector<unsigned char> expected = {0xEF, 0xBE, 0x78, 0x56, 0x34,
                                               0x12, 0xDB, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(contents(), expected);
}

TEST_F(FileWriterTest, OpenEmptiesAnExistingFile) {
  {
    std::ofstream old(path_, std::ios::binary);
    old << "previous contents";
  }
  FileWriter writer;
  ASSERT_TRUE(open(writer, path_.c_str()));
  ASSERT_TRUE(write(writer, "new", 3));
  ASSERT_TRUE(close(writer));
  EXPECT_EQ(contents(), (std::vector<unsigned char>{'n', 'e', 'w'}));
}

TEST_F(FileWriterTest, SyncWritesOutTheBuffer) {
  FileWriter writer;
  ASSERT_TRUE(open(writer, path_.c_str()));
  ASSERT_TRUE(write(writer, "abcd", 4));
  EXPECT_EQ(sizeOnDisk(), 0);
  EXPECT_TRUE(syncToDisk(writer));
  EXPECT_EQ(sizeOnDisk(), 4);
  EXPECT_TRUE(close(writer));
}

// Past the first writeback run a helper thread syncs while writing goes on;
// it must end before the file does, whichever way the writer is finished,
// and nothing written may be lost to it.
TEST_F(FileWriterTest, WritesOfSeveralWritebackRunsArriveWholeWithOrWithoutTheFinalSync) {
  for (const bool sync : {true, false}) {
    SCOPED_TRACE(sync ? "synced" : "closed at once");
    FileWriter writer;
    ASSERT_TRUE(open(writer, path_.c_str()));
    std::vector<unsigned char> expected;
    std::vector<unsigned char> block(100000);
    for (std::size_t i = 0; expected.size() < 3 * kWritebackRun + 12345; ++i) {
      for (std::size_t j = 0; j < block.size(); ++j) block[j] = static_cast<unsigned char>(i + j);
      ASSERT_TRUE(write(writer, block.data(), static_cast<std::uint32_t>(block.size())));
      expected.insert(expected.end(), block.begin(), block.end());
    }
    EXPECT_NE(writer.syncThread, nullptr);
    if (sync) {
      EXPECT_TRUE(syncToDisk(writer));
    }
    EXPECT_TRUE(close(writer));
    EXPECT_EQ(writer.syncThread, nullptr);
    EXPECT_EQ(contents(), expected);
  }
}

TEST_F(FileWriterTest, OpenFailsWhereNoFileCanBeMade) {
  FileWriter writer;
  EXPECT_FALSE(open(writer, dir_.file("missing/out.bin").c_str()));
  EXPECT_FALSE(close(writer));
}

// /dev/full refuses every write with ENOSPC, for root as well.
TEST(FileWriterErrors, AFailedWriteStaysFailed) {
  FileWriter writer;
  ASSERT_TRUE(open(writer, "/dev/full"));
  // Buffered bytes cannot fail yet.
  EXPECT_TRUE(writeU32(writer, 1));
  std::vector<unsigned char> block(4096, 0);
  EXPECT_FALSE(write(writer, block.data(), 4096));
  EXPECT_TRUE(writer.error);
  EXPECT_FALSE(write(writer, "x", 1));
  EXPECT_FALSE(writeU16(writer, 2));
  EXPECT_FALSE(close(writer));
}

TEST(FileWriterErrors, AFailureWhenTheBufferIsFlushedAtCloseIsReported) {
  FileWriter writer;
  ASSERT_TRUE(open(writer, "/dev/full"));
  EXPECT_TRUE(write(writer, "abc", 3));
  EXPECT_FALSE(close(writer));
}

// Devices cannot be synced: a writer that cannot make its data durable says so.
TEST(FileWriterErrors, AFailedSyncCountsAsAFailedWrite) {
  FileWriter writer;
  ASSERT_TRUE(open(writer, "/dev/null"));
  EXPECT_TRUE(write(writer, "abc", 3));
  EXPECT_FALSE(syncToDisk(writer));
  EXPECT_FALSE(write(writer, "d", 1));
  EXPECT_FALSE(close(writer));
}

// The helper's syncs fail on a device as the final one does; the failure
// is the writer's.
TEST(FileWriterErrors, AFailedBackgroundSyncCountsAsAFailedWrite) {
  FileWriter writer;
  ASSERT_TRUE(open(writer, "/dev/null"));
  std::vector<unsigned char> block(kWritebackRun + 1);
  EXPECT_TRUE(write(writer, block.data(), static_cast<std::uint32_t>(block.size())));
  ASSERT_NE(writer.syncThread, nullptr);
  EXPECT_FALSE(close(writer));
}

TEST(FileWriterErrors, ClosingWithoutAFileFails) {
  FileWriter never;
  EXPECT_FALSE(close(never));

  FileWriter twice;
  ASSERT_TRUE(open(twice, "/dev/null"));
  EXPECT_TRUE(close(twice));
  EXPECT_FALSE(close(twice));
}

}  // namespace
}  // namespace zem
