#pragma once
// A small buffered writer for the files the renderer produces. Header fields
// arrive a byte or two at a time and sample blocks arrive 256 KiB at a time:
// the first kind is collected in the buffer, the second goes straight to the
// file. Errors are sticky, so a caller may write a whole header and check
// once.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/event.h"
#include "platform/file.h"
#include "platform/thread.h"

namespace zem {

inline constexpr std::uint32_t kFileWriterBufferSize = 1024;
// Written data is handed to the disk in runs of this size while writing
// goes on, and a helper thread forces each run to the disk, so that
// syncToDisk finds little left to wait for: the wait for the device to make
// the data durable, not the transfer, is the larger part of a sync.
inline constexpr std::uint64_t kWritebackRun = 1u << 20;

struct FileWriter {
  platform::FileHandle file = platform::kNoFile;
  bool error = false;
  unsigned char buffer[kFileWriterBufferSize] = {};
  std::uint32_t used = 0;
  std::uint64_t written = 0;        // bytes in the file
  std::uint64_t writebackFrom = 0;  // first byte not yet handed to the disk
  // The helper that syncs in the background, started with the first run.
  // It syncs once more whenever `syncsWanted` has grown, runs that arrive
  // meanwhile merging into one sync, and finishes a wanted sync before it
  // stops.
  platform::ThreadHandle syncThread = nullptr;
  platform::EventHandle syncWake = nullptr;  // auto-reset
  std::atomic<std::uint32_t> syncsWanted = 0;
  std::atomic<bool> syncStopping = false;
  // A failed sync may not be reported a second time by the system: the
  // helper's failure must reach the final one.
  std::atomic<bool> syncFailed = false;
};

// Creates `path` for writing, emptying any existing file of that name.
// Whatever the writer held before is forgotten, not closed. The writer must
// stay where it is until it is closed: its helper thread refers to it.
bool open(FileWriter& writer, const char* path);
// False once any write has failed, this one included.
bool write(FileWriter& writer, const void* bytes, std::uint32_t n);
// Little-endian, whatever the host's byte order.
bool writeU16(FileWriter& writer, std::uint16_t value);
bool writeU32(FileWriter& writer, std::uint32_t value);
// Writes out the buffer, ends the helper thread and forces the file's data
// to the disk, so that the file can replace another safely. A failure, the
// helper's included, counts as a failed write.
bool syncToDisk(FileWriter& writer);
// Writes out the buffer, ends the helper thread and closes the file. True
// only when every write succeeded; false for a writer without a file. The
// writer has no file afterwards.
bool close(FileWriter& writer);

}  // namespace zem
