#pragma once
// Buffered output streams over platform file handles, in fixed storage only:
// a static table of slots, each with its own buffer. The crash reporter
// writes its report through them from a fault handler, where the heap, stdio
// and locks are off limits. The slot table is not guarded against two
// threads opening at once; its one user serialises itself.

#include <cstddef>
#include <cstdint>

#include "platform/file.h"

namespace zem {

inline constexpr int kStreamSlots = 16;
inline constexpr std::size_t kStreamBufferSize = 4096;

struct ReportStream {
  bool inUse;
  platform::FileHandle handle;
  bool textMode;    // each "\n" is stored as CR LF
  bool errorFlag;   // a write failed; sticky until the stream is closed
  bool eofFlag;     // never set: streams are not read
  bool appendMode;  // every flush writes at the end of the file
  std::uint32_t bufferedCount;
  std::int32_t pushedBack;  // -1: none
  std::int32_t status;      // errorFlag * 32 + eofFlag * 16
  char buffer[kStreamBufferSize];
};

// mode: "r", "w" (create or truncate) or "a" (open or create, append) first;
// "+" anywhere adds the other access, "b" anywhere turns off the CR LF
// translation. Returns nullptr when all slots are taken, the mode is not
// understood or the file cannot be opened.
ReportStream* openStream(const char* path, const char* mode);

// Stores one character, flushing first when the buffer is full.
void streamPutChar(ReportStream& stream, char c);

// Writes what is buffered in one call. The buffer is emptied either way; a
// short write sets the error flag.
bool flushStream(ReportStream& stream);

// Flushes, closes the handle and frees the slot (also on failure). False
// when the flush or the close failed.
bool closeStream(ReportStream& stream);

// Formats into the stream (see format_text.h). Returns the number of
// characters produced, or -1 when the stream's error flag is set afterwards.
int streamPrintf(ReportStream& stream, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace zem
