#pragma once
// A small buffered writer for the files the renderer produces. Header fields
// arrive a byte or two at a time and sample blocks arrive 16 KiB at a time:
// the first kind is collected in the buffer, the second goes straight to the
// file. Errors are sticky, so a caller may write a whole header and check
// once.

#include <cstddef>
#include <cstdint>

#include "platform/file.h"

namespace zem {

inline constexpr std::uint32_t kFileWriterBufferSize = 1024;
// Written data is handed to the disk in runs of this size while writing
// goes on, so that syncToDisk finds little left to wait for.
inline constexpr std::uint64_t kWritebackRun = 4u << 20;

struct FileWriter {
  platform::FileHandle file = platform::kNoFile;
  bool error = false;
  unsigned char buffer[kFileWriterBufferSize] = {};
  std::uint32_t used = 0;
  std::uint64_t written = 0;        // bytes in the file
  std::uint64_t writebackFrom = 0;  // first byte not yet handed to the disk
};

// Creates `path` for writing, emptying any existing file of that name.
// Whatever the writer held before is forgotten, not closed.
bool open(FileWriter& writer, const char* path);
// False once any write has failed, this one included.
bool write(FileWriter& writer, const void* bytes, std::uint32_t n);
// Little-endian, whatever the host's byte order.
bool writeU16(FileWriter& writer, std::uint16_t value);
bool writeU32(FileWriter& writer, std::uint32_t value);
// Writes out the buffer and forces the file's data to the disk, so that the
// file can replace another safely. A failure counts as a failed write.
bool syncToDisk(FileWriter& writer);
// Writes out the buffer and closes the file. True only when every write
// succeeded; false for a writer without a file. The writer has no file
// afterwards.
bool close(FileWriter& writer);

}  // namespace zem
