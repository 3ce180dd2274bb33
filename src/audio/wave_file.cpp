#include "audio/wave_file.h"

namespace zem {

bool openWaveFile(WaveFile& file, const char* path) {
  // A directory opens for reading on Linux; it is no file to decode.
  std::uint32_t attributes = 0;
  if (!platform::fileAttributes(path, attributes) || (attributes & platform::kAttrDirectory)) {
    return false;
  }
  file.handle = platform::openFile(path, platform::kFileRead);
  return file.handle != platform::kNoFile;
}

bool fileSize(WaveFile& file, std::uint32_t& size) {
  std::uint64_t full = 0;
  if (!platform::fileSize(file.handle, full) || full > 2147483647u) return false;
  size = static_cast<std::uint32_t>(full);
  return true;
}

bool seek(WaveFile& file, std::int64_t position) {
  if (position < 0) return false;
  return platform::seekFile(file.handle, static_cast<std::uint64_t>(position));
}

bool readExact(WaveFile& file, void* buffer, std::size_t count) {
  return platform::readExact(file.handle, buffer, count);
}

void close(WaveFile& file) {
  if (file.handle != platform::kNoFile) platform::closeFile(file.handle);
  file.handle = platform::kNoFile;
}

}  // namespace zem
