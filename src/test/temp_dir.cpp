/*
 * Makes a uniquely named directory, builds paths in it, and deletes the whole tree in the
 * destructor. Writing and reading both go through file(), so names are relative to that directory,
 * and subdirectories must be created by the caller first.
 */
#include "test/temp_dir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace zem::test {

namespace fs = std::filesystem;

TempDir::TempDir(std::string_view prefix) {
  std::string pattern = (fs::temp_directory_path() / prefix).string() + "_XXXXXX";
  // mkdtemp overwrites the six X characters in place, so it needs a writable, null-terminated
  // copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot create " + pattern);
  }
  path_ = buffer.data();
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const {
  std::string result = path_;
  result += '/';
  result += name;
  return result;
}

std::string TempDir::write(std::string_view name, std::span<const std::uint8_t> bytes) const {
  return write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string TempDir::write(std::string_view name, std::string_view text) const {
  const std::string target = file(name);
  // A new file rather than a truncated one: ext4 flushes a file that was
  // truncated and rewritten when it is closed, which makes loops crawl.
  std::remove(target.c_str());
  std::ofstream out(target, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Flushing here reveals a failed open or write, which the stream's destructor would swallow.
  if (!out.flush()) {
    throw std::system_error(errno, std::generic_category(), "cannot write " + target);
  }
  return target;
}

std::vector<std::uint8_t> TempDir::read(std::string_view name) const {
  std::ifstream in(file(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace zem::test
