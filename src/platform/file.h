#pragma once
// Files and paths of the host system, as the audio core and the report
// streams need them. Every call reports failure as false (or kNoFile) and
// never throws; errno is left as the system set it.

#include <climits>
#include <cstddef>
#include <cstdint>

namespace zem::platform {

// Room for any path the system accepts, terminator included. Paths are
// never cut to fit: one that does not fit fails.
inline constexpr std::size_t kPathSize = PATH_MAX;

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

// Open flags; combine with |.
enum : unsigned {
  kFileRead = 1,      // read access
  kFileWrite = 2,     // write access
  kFileCreate = 4,    // create when missing
  kFileTruncate = 8,  // empty an existing file
};

// Opens with the given access; new files get the user's normal permissions.
FileHandle openFile(const char* path, unsigned flags);
bool closeFile(FileHandle file);
bool fileSize(FileHandle file, std::uint64_t& size);
// Absolute position from the start of the file.
bool seekFile(FileHandle file, std::uint64_t position);
bool seekFileEnd(FileHandle file);
// True only when exactly `count` bytes were read.
bool readExact(FileHandle file, void* buffer, std::size_t count);
// True only when all `count` bytes were written.
bool writeAll(FileHandle file, const void* bytes, std::size_t count);
// Flushes the file's data to the disk.
bool syncFile(FileHandle file);
// Starts writing a byte range of the file to the disk without waiting for
// it, so that a later syncFile has little left to do. Only a hint.
void startWriteback(FileHandle file, std::uint64_t offset, std::uint64_t length);

// The absolute form of `path` (relative to the current directory, "." and
// ".." segments folded, links not followed). Fails when the result needs
// `size` characters or more.
bool fullPath(const char* path, char* out, std::size_t size);

// Creates a new empty file "<dir>/<prefix>XXXXXX" atomically, with a name no
// other file has, and writes its path to `out`.
bool createUniqueFile(const char* dir, const char* prefix, char* out, std::size_t size);

// Replaces `to` atomically when it exists.
bool renameFile(const char* from, const char* to);
bool deleteFile(const char* path);
// Flushes the directory entry changes of `dir` (after a rename into it).
bool syncDirectory(const char* dir);

// File attributes in the classic bit layout.
enum : std::uint32_t {
  kAttrReadOnly = 0x1,
  kAttrDirectory = 0x10,
  kAttrNormal = 0x80,
};
bool fileAttributes(const char* path, std::uint32_t& attributes);
// kAttrNormal gives the permissions of a file the user newly creates (0666
// less the umask); kAttrReadOnly takes every write permission away.
bool setFileAttributes(const char* path, std::uint32_t attributes);

// Directory of the running executable, without a trailing "/".
bool executableDirectory(char* out, std::size_t size);

}  // namespace zem::platform
