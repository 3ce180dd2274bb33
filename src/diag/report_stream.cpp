/*
 * Characters collect in a slot's fixed buffer and reach the file when the next one finds the
 * buffer full, on an explicit flush or at close. streamPrintf hands its stream to formatText
 * through a sink and reads the character count back from it. A pointer from openStream is good
 * only until closeStream, after which a later open can hand out the same slot.
 */
#include "diag/report_stream.h"

#include <cstdarg>

#include "diag/format_text.h"

namespace zem {

namespace {

ReportStream gStreams[kStreamSlots];

void setStatus(ReportStream& stream) {
  stream.status = (stream.errorFlag ? 32 : 0) + (stream.eofFlag ? 16 : 0);
}

bool contains(const char* text, char c) {
  for (; *text != '\0'; ++text) {
    if (*text == c) return true;
  }
  return false;
}

void storeChar(ReportStream& stream, char c) {
  // A flush empties the buffer even when the write fails, so the index below stays in range.
  if (stream.bufferedCount == kStreamBufferSize) flushStream(stream);
  stream.buffer[stream.bufferedCount++] = c;
}

}  // namespace

ReportStream* openStream(const char* path, const char* mode) {
  unsigned flags = 0;
  switch (mode[0]) {
    case 'r':
      flags = platform::kFileRead;
      break;
    case 'w':
      flags = platform::kFileWrite | platform::kFileCreate | platform::kFileTruncate;
      break;
    case 'a':
      flags = platform::kFileWrite | platform::kFileCreate;
      break;
    default:
      return nullptr;
  }
  // "r+" gains write access but neither creates nor truncates the file.
  if (contains(mode, '+')) flags |= platform::kFileRead | platform::kFileWrite;

  ReportStream* stream = nullptr;
  for (ReportStream& slot : gStreams) {
    if (!slot.inUse) {
      stream = &slot;
      break;
    }
  }
  if (stream == nullptr) return nullptr;

  platform::FileHandle handle = platform::openFile(path, flags);
  if (handle == platform::kNoFile) return nullptr;
  // The slot is claimed only once the file is open, so a failed open leaves it free.
  stream->inUse = true;
  stream->handle = handle;
  stream->textMode = !contains(mode, 'b');
  stream->errorFlag = false;
  stream->eofFlag = false;
  stream->appendMode = mode[0] == 'a';
  stream->bufferedCount = 0;
  stream->pushedBack = -1;
  setStatus(*stream);
  return stream;
}

void streamPutChar(ReportStream& stream, char c) {
  if (stream.textMode && c == '\n') storeChar(stream, '\r');
  storeChar(stream, c);
}

bool flushStream(ReportStream& stream) {
  if (stream.bufferedCount == 0) return true;
  // A failed seek would put the bytes over the file's old contents, so it
  // fails the flush instead.
  bool written = (!stream.appendMode || platform::seekFileEnd(stream.handle)) &&
                 platform::writeAll(stream.handle, stream.buffer, stream.bufferedCount);
  stream.bufferedCount = 0;
  if (!written) {
    stream.errorFlag = true;
    setStatus(stream);
  }
  return written;
}

bool closeStream(ReportStream& stream) {
  bool flushed = flushStream(stream);
  // Closing is a separate step from the flush: joined by && it would be skipped after a failed
  // flush, and the handle would leak.
  bool closed = platform::closeFile(stream.handle);
  stream.handle = platform::kNoFile;
  stream.inUse = false;
  return flushed && closed;
}

int streamPrintf(ReportStream& stream, const char* format, ...) {
  FormatSink sink{};
  sink.stream = &stream;
  std::va_list args;
  va_start(args, format);
  formatText(sink, format, args);
  va_end(args);
  return stream.errorFlag ? -1 : sink.count;
}

}  // namespace zem
