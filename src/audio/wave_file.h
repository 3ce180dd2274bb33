#pragma once
// The open input WAVE file. Sizes and positions are 32-bit: files of 2 GiB or
// more are refused by `fileSize`, so every offset derived from the file fits.

#include <cstddef>
#include <cstdint>

#include "platform/file.h"

namespace zem {

struct WaveFile {
  platform::FileHandle handle = platform::kNoFile;
};

// Opens for reading only; other readers may share the file.
bool openWaveFile(WaveFile& file, const char* path);
// Fails when the size cannot be taken or is 2,147,483,648 bytes or more.
bool fileSize(WaveFile& file, std::uint32_t& size);
// Absolute position from the start; a negative position fails without a call.
bool seek(WaveFile& file, std::int64_t position);
// True only when exactly `count` bytes were read.
bool readExact(WaveFile& file, void* buffer, std::size_t count);
// Closes the handle (if any); the handle becomes empty.
void close(WaveFile& file);

}  // namespace zem
