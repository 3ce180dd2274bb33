/*
 * Gathers small writes in the writer's buffer and sends large ones straight to the file, in order.
 * Whenever enough bytes have gone out, the platform is asked to start writing them back and a
 * helper thread is asked for a sync. All writing stays on the caller's thread; the helper only
 * syncs, and talks to it through atomics and an event. The helper is joined before the file is
 * closed, and its failure joins the sticky error there.
 */
#include "audio/file_writer.h"

namespace zem {

namespace {

std::uint32_t syncInBackground(void* parameter) {
  FileWriter& writer = *static_cast<FileWriter*>(parameter);
  std::uint32_t done = 0;
  for (;;) {
    // Read before syncing, so a request made during the sync leaves the counter different from
    // done and gets another pass.
    const std::uint32_t wanted = writer.syncsWanted;
    if (wanted != done) {
      done = wanted;
      if (!platform::syncFile(writer.file)) writer.syncFailed = true;
    } else if (writer.syncStopping) {
      return 0;
    } else {
      platform::waitEvent(writer.syncWake, platform::kWaitForever);
    }
  }
}

// Without a helper the final sync simply has more to do.
bool startSyncThread(FileWriter& writer) {
  writer.syncWake = platform::createEvent(false, false);
  if (writer.syncWake == nullptr) return false;
  // These must be set before the thread starts, since the helper counts from 0 and reads them at
  // once.
  writer.syncsWanted = 0;
  writer.syncStopping = false;
  writer.syncFailed = false;
  writer.syncThread = platform::startThread(syncInBackground, &writer);
  if (writer.syncThread != nullptr) return true;
  platform::closeEvent(writer.syncWake);
  writer.syncWake = nullptr;
  return false;
}

void stopSyncThread(FileWriter& writer) {
  if (writer.syncThread == nullptr) return;
  writer.syncStopping = true;
  platform::setEvent(writer.syncWake);
  // Until the join returns, the helper may still use the event and set syncFailed, so both are
  // touched only afterwards.
  platform::joinThread(writer.syncThread);
  platform::closeEvent(writer.syncWake);
  writer.syncThread = nullptr;
  writer.syncWake = nullptr;
  if (writer.syncFailed) writer.error = true;
}

// Starts writing the bytes since the last run to the disk without waiting
// for them, and has the helper wait for them; a render then overlaps its
// disk traffic with its computing instead of waiting for all of it at the
// end. Only a hint: a refusal costs nothing but time.
void startWriteback(FileWriter& writer) {
  // With blocks of 100000 bytes, ten stay below 1048576 and the eleventh starts a run of 1100000.
  if (writer.written - writer.writebackFrom < kWritebackRun) return;
  platform::startWriteback(writer.file, writer.writebackFrom,
                           writer.written - writer.writebackFrom);
  writer.writebackFrom = writer.written;
  // If the helper could not be started, the next run tries again.
  if (writer.syncThread != nullptr || startSyncThread(writer)) {
    ++writer.syncsWanted;
    platform::setEvent(writer.syncWake);
  }
}

void writeOut(FileWriter& writer, const void* bytes, std::uint32_t n) {
  if (!platform::writeAll(writer.file, bytes, n)) {
    writer.error = true;
    return;
  }
  writer.written += n;
  startWriteback(writer);
}

void flush(FileWriter& writer) {
  if (writer.used > 0) writeOut(writer, writer.buffer, writer.used);
  writer.used = 0;
}

}  // namespace

bool open(FileWriter& writer, const char* path) {
  writer.error = false;
  writer.used = 0;
  writer.written = 0;
  writer.writebackFrom = 0;
  writer.file = platform::openFile(
      path, platform::kFileWrite | platform::kFileCreate | platform::kFileTruncate);
  return writer.file != platform::kNoFile;
}

bool write(FileWriter& writer, const void* bytes, std::uint32_t n) {
  // The sum is widened so that a large n cannot wrap. Flushing first also keeps the byte order
  // when n bypasses the buffer; an exact fit, such as 10 + 1014, does not flush.
  if (writer.used + static_cast<std::uint64_t>(n) > kFileWriterBufferSize) flush(writer);
  if (n < kFileWriterBufferSize) {
    const auto* in = static_cast<const unsigned char*>(bytes);
    for (std::uint32_t i = 0; i < n; ++i) writer.buffer[writer.used + i] = in[i];
    writer.used += n;
  } else {
    writeOut(writer, bytes, n);
  }
  return !writer.error;
}

bool writeU16(FileWriter& writer, std::uint16_t value) {
  const unsigned char low = static_cast<unsigned char>(value & 0xFF);
  const unsigned char high = static_cast<unsigned char>(value >> 8);
  // This result can be dropped because the error is sticky and the second write reports it.
  write(writer, &low, 1);
  return write(writer, &high, 1);
}

bool writeU32(FileWriter& writer, std::uint32_t value) {
  writeU16(writer, static_cast<std::uint16_t>(value & 0xFFFF));
  return writeU16(writer, static_cast<std::uint16_t>(value >> 16));
}

bool syncToDisk(FileWriter& writer) {
  flush(writer);
  stopSyncThread(writer);
  // The helper has ended by now, so a failure of its own already counts and skips this sync.
  if (!writer.error && !platform::syncFile(writer.file)) writer.error = true;
  return !writer.error;
}

bool close(FileWriter& writer) {
  if (writer.file == platform::kNoFile) return false;
  flush(writer);
  stopSyncThread(writer);
  if (!platform::closeFile(writer.file)) writer.error = true;
  writer.file = platform::kNoFile;
  return !writer.error;
}

}  // namespace zem
