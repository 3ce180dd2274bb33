/*
 * Saves the given surface as a PNG in the build folder, then either copies that file over the
 * committed picture or compares the bytes of the two. An empty result means success; otherwise the
 * string is a message to print. The new picture is written before the comparison, so it is still
 * on disk to look at after a mismatch.
 */
#include "ui/golden_image.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/headless/headless.h"

namespace zem::ui::testing {
namespace {

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path envPath(const char* name, const std::filesystem::path& fallback) {
  const char* value = std::getenv(name);
  return value ? std::filesystem::path(value) : fallback;
}

}  // namespace

std::string compareWithGolden(const platform::Surface& surface, const char* name,
                              const char* folder) {
  // Checked first because the golden path below falls back to an empty root, which would make it
  // relative to the working directory.
  if (!std::getenv("ZEM_SOURCE_DIR")) return "ZEM_SOURCE_DIR is not set (ctest sets it)";
  const std::filesystem::path dir =
      envPath("ZEM_BINARY_DIR", std::filesystem::temp_directory_path()) / "golden";
  std::filesystem::create_directories(dir);
  const std::filesystem::path actual = dir / (std::string(name) + ".png");
  if (!platform::headless::savePng(surface, actual.c_str())) {
    return "cannot write " + actual.string();
  }
  const std::filesystem::path golden =
      envPath("ZEM_SOURCE_DIR", {}) / folder / (std::string(name) + ".png");
  const char* update = std::getenv("ZEM_UPDATE_GOLDENS");
  // The value must be exactly 1; anything else, such as 0 or true, still compares.
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(golden.parent_path());
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
    return {};
  }
  if (!std::filesystem::exists(golden)) return "no golden picture " + golden.string();
  if (readAll(actual) != readAll(golden)) {
    return "picture " + actual.string() + " differs from " + golden.string();
  }
  return {};
}

}  // namespace zem::ui::testing
