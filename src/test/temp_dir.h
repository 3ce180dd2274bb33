#pragma once
// A fresh directory for one test, under $TMPDIR (or /tmp when it is unset),
// removed with everything in it when the object goes. Creating it throws
// std::system_error when no directory can be made, which fails the test that
// asked for it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zem::test {

class TempDir {
 public:
  // `prefix` starts the directory's name, so a left-over one names its test.
  explicit TempDir(std::string_view prefix = "zem");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the directory.
  std::string file(std::string_view name) const;

  // Writes a new file `name` and returns its path.
  std::string write(std::string_view name, std::span<const std::uint8_t> bytes) const;
  std::string write(std::string_view name, std::string_view text) const;
  // The whole of file `name`; empty when it cannot be read.
  std::vector<std::uint8_t> read(std::string_view name) const;

 private:
  std::string path_;
};

}  // namespace zem::test
