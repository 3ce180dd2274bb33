#include "platform/file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "test/temp_dir.h"

namespace zem::platform {
namespace {

class TempDir : public ::testing::Test {
 protected:
  std::string path(const char* name) const { return dir_.file(name); }
  test::TempDir dir_{"zem-file-test"};
};

TEST(FullPath, FoldsSegmentsAndResolvesRelativeNames) {
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  struct Case {
    const char* in;
    std::string want;
  } cases[] = {
      {"/a/b/../c/./d.wav", "/a/c/d.wav"},
      {"//a///b", "/a/b"},
      {"/..", "/"},
      {"/a/b/..", "/a"},
      {"x.wav", std::string(cwd) + "/x.wav"},
      {"./x/../y.wav", std::string(cwd) + "/y.wav"},
  };
  for (const Case& c : cases) {
    char out[PATH_MAX];
    ASSERT_TRUE(fullPath(c.in, out, sizeof out)) << c.in;
    EXPECT_EQ(out, c.want) << c.in;
  }
}

TEST(FullPath, FailsWhenTheResultDoesNotFit) {
  char out[8];
  EXPECT_TRUE(fullPath("/abcdef", out, sizeof out));
  EXPECT_FALSE(fullPath("/abcdefg", out, sizeof out));
  EXPECT_FALSE(fullPath("", out, sizeof out));
}

TEST_F(TempDir, UniqueFilesAreNewEmptyAndDistinct) {
  char a[PATH_MAX], b[PATH_MAX];
  ASSERT_TRUE(createUniqueFile(dir_.path().c_str(), "ZME", a, sizeof a));
  ASSERT_TRUE(createUniqueFile((dir_.path() + "/").c_str(), "ZME", b, sizeof b));
  EXPECT_STRNE(a, b);
  EXPECT_EQ(std::string(a).rfind(dir_.file("ZME"), 0), 0u) << a;
  EXPECT_EQ(std::string(b).rfind(dir_.file("ZME"), 0), 0u) << b;
  struct stat info;
  ASSERT_EQ(stat(a, &info), 0);
  EXPECT_EQ(info.st_size, 0);
  EXPECT_FALSE(createUniqueFile(dir_.file("missing").c_str(), "ZME", a, sizeof a));
  char tiny[4];
  EXPECT_FALSE(createUniqueFile(dir_.path().c_str(), "ZME", tiny, sizeof tiny));
}

TEST_F(TempDir, ReadsExactlyOrFails) {
  std::string name = path("data");
  FileHandle out = openFile(name.c_str(), kFileWrite | kFileCreate | kFileTruncate);
  ASSERT_NE(out, kNoFile);
  ASSERT_TRUE(writeAll(out, "abcdef", 6));
  ASSERT_TRUE(syncFile(out));
  ASSERT_TRUE(closeFile(out));

  FileHandle in = openFile(name.c_str(), kFileRead);
  ASSERT_NE(in, kNoFile);
  std::uint64_t size = 0;
  ASSERT_TRUE(fileSize(in, size));
  EXPECT_EQ(size, 6u);
  char buffer[8] = {};
  ASSERT_TRUE(seekFile(in, 2));
  ASSERT_TRUE(readExact(in, buffer, 3));
  EXPECT_STREQ(buffer, "cde");
  EXPECT_FALSE(readExact(in, buffer, 2));  // only one byte left
  EXPECT_TRUE(closeFile(in));
  EXPECT_FALSE(closeFile(kNoFile));
  EXPECT_EQ(openFile(path("missing").c_str(), kFileRead), kNoFile);
}

TEST_F(TempDir, RenameReplacesAndAttributesFollowWriteBits) {
  std::string from = path("from"), to = path("to");
  for (const std::string* name : {&from, &to}) {
    FileHandle f = openFile(name->c_str(), kFileWrite | kFileCreate);
    ASSERT_NE(f, kNoFile);
    ASSERT_TRUE(writeAll(f, name->c_str(), name->size()));
    ASSERT_TRUE(closeFile(f));
  }
  ASSERT_TRUE(setFileAttributes(to.c_str(), kAttrReadOnly));
  std::uint32_t attributes = 0;
  ASSERT_TRUE(fileAttributes(to.c_str(), attributes));
  EXPECT_EQ(attributes, kAttrReadOnly);

  ASSERT_TRUE(renameFile(from.c_str(), to.c_str()));
  ASSERT_TRUE(fileAttributes(to.c_str(), attributes));
  EXPECT_EQ(attributes, kAttrNormal);
  EXPECT_FALSE(fileAttributes(from.c_str(), attributes));
  ASSERT_TRUE(fileAttributes(dir_.path().c_str(), attributes));
  EXPECT_EQ(attributes, kAttrDirectory);

  // Normal means what a new file of this user gets, whatever the mode was.
  ASSERT_EQ(chmod(to.c_str(), 0400), 0);
  mode_t mask = umask(027);
  ASSERT_TRUE(setFileAttributes(to.c_str(), kAttrNormal));
  umask(mask);
  struct stat info;
  ASSERT_EQ(stat(to.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  EXPECT_TRUE(syncDirectory(dir_.path().c_str()));
  EXPECT_TRUE(deleteFile(to.c_str()));
  EXPECT_FALSE(deleteFile(to.c_str()));
}

TEST(ExecutableDirectory, IsTheTestBinarysFolder) {
  char dir[PATH_MAX];
  ASSERT_TRUE(executableDirectory(dir, sizeof dir));
  std::string self = std::string(dir) + "/file_test";
  EXPECT_EQ(access(self.c_str(), X_OK), 0) << self;
}

}  // namespace
}  // namespace zem::platform
