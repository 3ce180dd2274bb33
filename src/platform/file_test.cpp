/*
 * Checks the file layer against the real file system. The path tests compare text only, while the
 * fixture tests create files, links and pipes in a temporary directory and look at the outcome
 * through plain system calls, so that a mistake in the layer is not hidden by the layer itself.
 * Where errno is part of the contract, it is checked directly after the failing call, before
 * anything else can change it.
 */
#include "platform/file.h"
#include "platform/file_target.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "test/temp_dir.h"

namespace zem::platform {
namespace {

// gtest builds a new fixture object for each test, so each has its own dir_. The member's type
// needs the test:: prefix because TempDir alone names this class here.
class TempDir : public ::testing::Test {
 protected:
  std::string path(const char* name) const { return dir_.file(name); }
  test::TempDir dir_{"zem-file-test"};
};

TEST(FullPath, FoldsSegmentsAndResolvesRelativeNames) {
  char cwd[PATH_MAX];
  // Relative names are expected below the directory the test happens to run in, so it is asked for
  // and not assumed.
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
    // want is a std::string, so this compares the characters and not the addresses.
    EXPECT_EQ(out, c.want) << c.in;
  }
}

// The terminator counts: "/abcdef" is 7 characters and fills the 8 bytes exactly, while "/abcdefg"
// would need 9. An empty path fails whatever the room.
TEST(FullPath, FailsWhenTheResultDoesNotFit) {
  char out[8];
  EXPECT_TRUE(fullPath("/abcdef", out, sizeof out));
  EXPECT_FALSE(fullPath("/abcdefg", out, sizeof out));
  EXPECT_FALSE(fullPath("", out, sizeof out));
}

TEST_F(TempDir, UniqueFilesAreNewEmptyAndDistinct) {
  char a[PATH_MAX], b[PATH_MAX];
  ASSERT_TRUE(createUniqueFile(dir_.path().c_str(), "ZME", a, sizeof a));
  // The same directory with a trailing "/" must give the same kind of path, without a doubled
  // separator; the prefix checks below would catch one.
  ASSERT_TRUE(createUniqueFile((dir_.path() + "/").c_str(), "ZME", b, sizeof b));
  EXPECT_STRNE(a, b);
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
  EXPECT_EQ(std::string(a).rfind(dir_.file("ZME"), 0), 0u) << a;
  EXPECT_EQ(std::string(b).rfind(dir_.file("ZME"), 0), 0u) << b;
  struct stat info;
  ASSERT_EQ(stat(a, &info), 0);
  EXPECT_EQ(info.st_size, 0);
  EXPECT_FALSE(createUniqueFile(dir_.file("missing").c_str(), "ZME", a, sizeof a));
  // Four bytes cannot hold even the prefix and its six unique characters.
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
  // From position 2 of "abcdef", three bytes are "cde" and the position moves to 5. Only "f" is
  // left, so the next read of two must fail and not report a short read as success. The zeroed
  // buffer supplies the terminator for the string comparison.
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
  // The target is made read-only first to show that this does not stop the rename: replacing a
  // name needs write access to the directory, not to the old file.
  ASSERT_TRUE(setFileAttributes(to.c_str(), kAttrReadOnly));
  std::uint32_t attributes = 0;
  ASSERT_TRUE(fileAttributes(to.c_str(), attributes));
  EXPECT_EQ(attributes, kAttrReadOnly);

  ASSERT_TRUE(renameFile(from.c_str(), to.c_str()));
  ASSERT_TRUE(fileAttributes(to.c_str(), attributes));
  // The attributes belong to the file and move with it, so `to` now shows those of the former
  // `from`.
  EXPECT_EQ(attributes, kAttrNormal);
  EXPECT_FALSE(fileAttributes(from.c_str(), attributes));
  ASSERT_TRUE(fileAttributes(dir_.path().c_str(), attributes));
  EXPECT_EQ(attributes, kAttrDirectory);

  // Normal means what a new file of this user gets, whatever the mode was.
  ASSERT_EQ(chmod(to.c_str(), 0400), 0);
  // 0666 less 027 is 0640. The mask belongs to the whole process, so the old one is put back right
  // after the call, before a failing assertion could leave the test early.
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

// Links are followed to the file they name, relative ones from their own
// folder; what is not a regular file is told apart.
TEST_F(TempDir, AWriteTargetIsFoundThroughLinksAndKnownByKind) {
  ASSERT_EQ(mkdir(path("sub").c_str(), 0755), 0);
  const int fd = ::open(path("sub/real.wav").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ::close(fd);
  // The mode given to open is cut by the umask; chmod is not, so the 0640 expected below is exact.
  ASSERT_EQ(chmod(path("sub/real.wav").c_str(), 0640), 0);
  ASSERT_EQ(symlink("sub/real.wav", path("rel").c_str()), 0);
  // Resolving "abs" takes two steps, first to "rel" and then to the real file.
  ASSERT_EQ(symlink(path("rel").c_str(), path("abs").c_str()), 0);
  // Read from inside "sub", this names nowhere.wav one level up. Read from the current directory
  // it would lead elsewhere, so the case tells the two apart.
  ASSERT_EQ(symlink("../nowhere.wav", path("sub/dangling").c_str()), 0);
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("fifo", path("to-fifo").c_str()), 0);
  struct Case {
    const char* name;
    std::string want;
    TargetKind kind;
    std::uint32_t permissions;
  } cases[] = {
      {"new.wav", path("new.wav"), TargetKind::kMissing, 0},
      {"sub/real.wav", path("sub/real.wav"), TargetKind::kRegular, 0640},
      {"rel", path("sub/real.wav"), TargetKind::kRegular, 0640},
      {"abs", path("sub/real.wav"), TargetKind::kRegular, 0640},
      {"sub/dangling", path("nowhere.wav"), TargetKind::kMissing, 0},
      {"fifo", path("fifo"), TargetKind::kOther, 0600},
      {"to-fifo", path("fifo"), TargetKind::kOther, 0600},
      {"sub", path("sub"), TargetKind::kOther, 0755},
  };
  for (const Case& c : cases) {
    char out[kPathSize];
    WriteTarget target;
    ASSERT_TRUE(resolveWriteTarget(path(c.name).c_str(), out, sizeof out, target)) << c.name;
    EXPECT_EQ(out, c.want) << c.name;
    EXPECT_EQ(target.kind, c.kind) << c.name;
    // Permissions mean something only for a target that exists.
    if (c.kind != TargetKind::kMissing) {
      EXPECT_EQ(target.permissions, c.permissions) << c.name;
    }
  }
}

TEST_F(TempDir, AWriteTargetFailsForLinkLoopsAndPathsThatDoNotFit) {
  // The two links name each other, so the walk can end only at its limit.
  ASSERT_EQ(symlink("b", path("a").c_str()), 0);
  ASSERT_EQ(symlink("a", path("b").c_str()), 0);
  char out[kPathSize];
  WriteTarget target;
  EXPECT_FALSE(resolveWriteTarget(path("a").c_str(), out, sizeof out, target));
  EXPECT_EQ(errno, ELOOP);
  char small[8];
  // The path is valid and merely missing; it is the copy into the caller's 8 bytes that fails.
  EXPECT_FALSE(resolveWriteTarget(path("x.wav").c_str(), small, sizeof small, target));
  EXPECT_EQ(errno, ENAMETOOLONG);
  // Here the name alone fills kPathSize, so the failure comes before any lookup on disk.
  const std::string tooLong = path(std::string(kPathSize, 'x').c_str());
  EXPECT_FALSE(resolveWriteTarget(tooLong.c_str(), out, sizeof out, target));
  EXPECT_EQ(errno, ENAMETOOLONG);
}

TEST_F(TempDir, RenameWithoutReplaceLeavesAnExistingFileAlone) {
  const std::string from = path("from");
  const std::string to = path("to");
  for (const std::string& p : {from, to}) {
    const int fd = ::open(p.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  EXPECT_FALSE(renameFileNoReplace(from.c_str(), to.c_str()));
  // Both ways of renaming, the flag and the hard link, report EEXIST, so this holds on either kind
  // of file system.
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(access(from.c_str(), F_OK), 0);
  // With the name free again the same call must succeed, which shows that the refusal came from
  // the existing file alone.
  ASSERT_EQ(unlink(to.c_str()), 0);
  EXPECT_TRUE(renameFileNoReplace(from.c_str(), to.c_str()));
  EXPECT_EQ(access(from.c_str(), F_OK), -1);
  EXPECT_EQ(access(to.c_str(), F_OK), 0);

  EXPECT_TRUE(setFilePermissions(to.c_str(), 0604));
  struct stat info;
  ASSERT_EQ(stat(to.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
}

TEST(ExecutableDirectory, IsTheTestBinarysFolder) {
  char dir[PATH_MAX];
  ASSERT_TRUE(executableDirectory(dir, sizeof dir));
  // Holds only while the test binary is called file_test.
  std::string self = std::string(dir) + "/file_test";
  EXPECT_EQ(access(self.c_str(), X_OK), 0) << self;
}

}  // namespace
}  // namespace zem::platform
