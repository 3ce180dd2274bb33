#include "audio/render_to_file.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "audio/file_writer.h"
#include "audio/grain_engine.h"
#include "audio/source.h"
#include "platform/file.h"
#include "platform/file_target.h"

namespace zem {

namespace {

// Splits a full path into its directory ("/" for a file at the root) and
// checks that a file name follows it.
bool targetDirectory(const char* path, char* dir) {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr || slash[1] == '\0') return false;
  std::size_t length = slash == path ? 1 : static_cast<std::size_t>(slash - path);
  std::memcpy(dir, path, length);
  dir[length] = '\0';
  return true;
}

void writeHeader(FileWriter& writer, std::uint32_t channels, std::uint32_t rate,
                 std::uint32_t frames) {
  const std::uint32_t dataSize = channels * frames * 2;
  write(writer, "RIFF", 4);
  writeU32(writer, dataSize + 36);
  write(writer, "WAVEfmt ", 8);
  writeU32(writer, 16);
  writeU16(writer, 1);
  writeU16(writer, static_cast<std::uint16_t>(channels));
  writeU32(writer, rate);
  writeU32(writer, rate * channels * 2);
  writeU16(writer, static_cast<std::uint16_t>(channels * 2));
  writeU16(writer, 16);
  write(writer, "data", 4);
  writeU32(writer, dataSize);
}

bool renderTo(const char* target, Source& source, const SettingsSnapshot& snapshot,
              const char** message, RenderProgressFn progress, void* userData, bool replace) {
  const char* ignored = nullptr;
  const char*& result = message != nullptr ? *message : ignored;
  result = "cannot write file";

  GrainEngine engine;
  setup(engine, source, snapshot);
  if (engine.outputLength == 0) {
    result = "output too large";
    return false;
  }

  // A link is followed, so that the file it names is replaced and the link
  // stays. A device or a pipe is never replaced by a regular file.
  char path[platform::kPathSize];
  char dir[platform::kPathSize];
  char temp[platform::kPathSize];
  platform::WriteTarget existing;
  if (!platform::resolveWriteTarget(target, path, sizeof path, existing) ||
      !targetDirectory(path, dir) || existing.kind == platform::TargetKind::kOther) {
    return false;
  }
  if (!replace && existing.kind != platform::TargetKind::kMissing) {
    errno = EEXIST;
    return false;
  }
  if (!platform::createUniqueFile(dir, "ZME", temp, sizeof temp)) return false;

  FileWriter writer;
  auto fail = [&](const char* text) {
    if (text != nullptr) result = text;
    if (writer.file != platform::kNoFile) close(writer);
    platform::deleteFile(temp);
    return false;
  };
  if (!open(writer, temp)) return fail(nullptr);
  const std::int32_t channels = engine.channels;
  writeHeader(writer, static_cast<std::uint32_t>(channels), source.sampleRate,
              static_cast<std::uint32_t>(engine.outputLength));

  // The engine's blocks are gathered in place and written several at a
  // time: the kernel's cost of taking data into its cache is mostly per call.
  std::int16_t blocks[kRenderWriteSamples];
  std::int32_t filled = 0;  // samples in `blocks`
  const std::int32_t blockFrames = kRenderBlockSamples / channels;
  while (engine.produced < engine.outputLength) {
    if (progress != nullptr &&
        !progress(userData, static_cast<double>(engine.produced) / engine.outputLength)) {
      return fail("cancelled");
    }
    std::int16_t* block = blocks + filled;
    const std::int32_t frames = render(engine, block, blockFrames);
    if (frames < 0) return fail("source read failed");
    if (frames == 0) return fail(nullptr);
    const std::int32_t samples = frames * channels;
    if constexpr (std::endian::native == std::endian::big) {
      for (std::int32_t i = 0; i < samples; ++i) {
        const auto u = static_cast<std::uint16_t>(block[i]);
        block[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>((u << 8) | (u >> 8)));
      }
    }
    filled += samples;
    const bool full = filled + kRenderBlockSamples > kRenderWriteSamples;
    if ((full || engine.produced == engine.outputLength) &&
        !write(writer, blocks, static_cast<std::uint32_t>(filled) * 2)) {
      return fail(nullptr);
    }
    if (full) filled = 0;
  }
  // The file is renamed over the target below; unless its data is on the
  // disk first, a crash could leave the target naming blocks never written.
  syncToDisk(writer);
  if (!close(writer)) return fail(nullptr);
  if (progress != nullptr && !progress(userData, 1.0)) return fail("cancelled");

  // The unique file is created private to its owner. A new file looks like
  // any other file the user makes; a replaced one keeps who may read it,
  // made writable by its owner as a freshly written file is.
  const bool permitted = existing.kind == platform::TargetKind::kRegular
                             ? platform::setFilePermissions(temp, existing.permissions | 0200)
                             : platform::setFileAttributes(temp, platform::kAttrNormal);
  if (!permitted) return fail(nullptr);
  // rename replaces the target in one step, read-only or not: there is no
  // moment at which the target is missing, so no backup is needed.
  const bool placed =
      replace ? platform::renameFile(temp, path) : platform::renameFileNoReplace(temp, path);
  if (!placed) return fail(nullptr);
  // The rename is done and cannot be undone; a failed directory sync only
  // means that it may not yet be on the disk.
  platform::syncDirectory(dir);
  result = nullptr;
  return true;
}

}  // namespace

bool renderToFile(const char* target, Source& source, const SettingsSnapshot& snapshot,
                  const char** message, RenderProgressFn progress, void* userData) {
  return renderTo(target, source, snapshot, message, progress, userData, true);
}

bool renderToNewFile(const char* target, Source& source, const SettingsSnapshot& snapshot,
                     const char** message, RenderProgressFn progress, void* userData) {
  return renderTo(target, source, snapshot, message, progress, userData, false);
}

}  // namespace zem
