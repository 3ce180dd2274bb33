#pragma once
// The input WAVE file: an open file, or bytes already in memory (a test's
// fixture, a fuzzer's input) read through the same four primitives. Sizes
// and positions are 32-bit: files of 2 GiB or more are refused by
// `fileSize`, so every offset derived from the file fits.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/file.h"

namespace zem {

struct WaveFile {
  platform::FileHandle handle = platform::kNoFile;
  // In memory instead of a handle: not owned, and must outlive the file.
  std::span<const std::uint8_t> bytes;
  std::uint64_t position = 0;  // of the bytes in memory
};

// Opens for reading only; other readers may share the file.
bool openWaveFile(WaveFile& file, const char* path);
// Reads `bytes` as if they were the file's contents.
void openWaveBytes(WaveFile& file, std::span<const std::uint8_t> bytes);
// Fails when the size cannot be taken or is 2,147,483,648 bytes or more.
bool fileSize(WaveFile& file, std::uint32_t& size);
// Absolute position from the start; a negative position fails without a call.
bool seek(WaveFile& file, std::int64_t position);
// True only when exactly `count` bytes were read.
bool readExact(WaveFile& file, void* buffer, std::size_t count);
// Closes the handle (if any); the file becomes empty.
void close(WaveFile& file);

}  // namespace zem
