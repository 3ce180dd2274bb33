/*
 * Exercises temporary directories on the real file system: where they are made, that they are
 * distinct, what they store and how creation fails. TmpdirOverride changes the environment for one
 * scope, and a test that needs another location constructs its TempDir inside that scope.
 */
#include "test/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace zem::test {
namespace {

namespace fs = std::filesystem;

// Sets TMPDIR for one test and puts back what was there.
class TmpdirOverride {
 public:
  explicit TmpdirOverride(const std::string& value) {
    // Copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    setenv("TMPDIR", value.c_str(), 1);
  }
  ~TmpdirOverride() {
    if (old_) {
      setenv("TMPDIR", old_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  // Empty when TMPDIR was unset, which differs from being set to an empty string.
  std::optional<std::string> old_;
};

TEST(TempDir, LivesUnderTmpdirAndGoesWithEverythingInIt) {
  TempDir outer("outer");
  std::string made;
  {
    TmpdirOverride tmpdir(outer.path());
    // Destroyed at the inner brace, before tmpdir and while outer still exists for the checks
    // below.
    TempDir dir("probe");
    made = dir.path();
    EXPECT_EQ(fs::path(made).parent_path(), fs::path(outer.path()));
    EXPECT_EQ(fs::path(made).filename().string().rfind("probe_", 0), 0u) << made;
    ASSERT_TRUE(fs::is_directory(made));

    fs::create_directories(dir.file("a/b"));
    dir.write("a/b/deep.bin", std::string_view("deep"));
    dir.write("top.txt", std::string_view("top"));
    fs::create_symlink(outer.path(), dir.file("link"));
  }
  EXPECT_FALSE(fs::exists(made));
  // The link was removed, not what it points to.
  EXPECT_TRUE(fs::is_directory(outer.path()));
}

TEST(TempDir, EachOneIsNew) {
  TempDir first, second;
  EXPECT_NE(first.path(), second.path());
  EXPECT_TRUE(fs::is_empty(first.path()));
}

TEST(TempDir, WritesReplaceAndReadsGiveBackEveryByte) {
  TempDir dir;
  // The zero bytes, 0xff and newline would expose text conversion or a stop at the first zero.
  const std::vector<std::uint8_t> bytes = {'R', 0, 0xff, '\n', 0, 'x'};
  EXPECT_EQ(dir.write("data", bytes), dir.path() + "/data");
  EXPECT_EQ(dir.read("data"), bytes);

  // Two bytes replace six, so leftovers of the longer file would show in the read.
  dir.write("data", std::string_view("ab"));
  EXPECT_EQ(dir.read("data"), (std::vector<std::uint8_t>{'a', 'b'}));
  EXPECT_TRUE(dir.read("missing").empty());
}

TEST(TempDir, ATmpdirThatIsNoFolderFailsLoudly) {
  TempDir outer;
  const std::string notAFolder = outer.write("plain", std::string_view("x"));
  // Two failing cases: a regular file, and a path that does not exist.
  for (const std::string& tmpdir : {notAFolder, outer.file("missing")}) {
    TmpdirOverride override(tmpdir);
    EXPECT_THROW(TempDir(), std::system_error) << tmpdir;
  }
}

}  // namespace
}  // namespace zem::test
