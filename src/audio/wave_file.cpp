#include "audio/wave_file.h"

#include <algorithm>
#include <cstring>

namespace zem {

namespace {

constexpr std::uint64_t kMaxWaveFileSize = 2147483647u;

bool inMemory(const WaveFile& file) { return file.bytes.data() != nullptr; }

}  // namespace

bool openWaveFile(WaveFile& file, const char* path) {
  file = WaveFile{};
  // A directory opens for reading on Linux; it is no file to decode.
  std::uint32_t attributes = 0;
  if (!platform::fileAttributes(path, attributes) || (attributes & platform::kAttrDirectory)) {
    return false;
  }
  file.handle = platform::openFile(path, platform::kFileRead);
  return file.handle != platform::kNoFile;
}

void openWaveBytes(WaveFile& file, std::span<const std::uint8_t> bytes) {
  file = WaveFile{};
  // An empty span may have no address; it must still count as in memory.
  static constexpr std::uint8_t kNothing = 0;
  file.bytes = bytes.data() != nullptr ? bytes : std::span<const std::uint8_t>(&kNothing, 0);
}

bool fileSize(WaveFile& file, std::uint32_t& size) {
  std::uint64_t full = file.bytes.size();
  if (!inMemory(file) && !platform::fileSize(file.handle, full)) return false;
  if (full > kMaxWaveFileSize) return false;
  size = static_cast<std::uint32_t>(full);
  return true;
}

bool seek(WaveFile& file, std::int64_t position) {
  if (position < 0) return false;
  if (!inMemory(file)) return platform::seekFile(file.handle, static_cast<std::uint64_t>(position));
  // As with a file, the position may lie beyond the end; reading there fails.
  file.position = static_cast<std::uint64_t>(position);
  return true;
}

bool readExact(WaveFile& file, void* buffer, std::size_t count) {
  if (!inMemory(file)) return platform::readExact(file.handle, buffer, count);
  // Beyond the end there is nothing to read, which a read of 0 bytes allows.
  const std::uint64_t size = file.bytes.size();
  if (count > size - std::min(file.position, size)) return false;
  if (count != 0) std::memcpy(buffer, file.bytes.data() + file.position, count);
  file.position += count;
  return true;
}

void close(WaveFile& file) {
  if (file.handle != platform::kNoFile) platform::closeFile(file.handle);
  file = WaveFile{};
}

}  // namespace zem
