/*
 * Wraps Linux descriptor and path calls in functions that mostly report failure as a plain false.
 * Exact reads, full writes and fsync go through one helper that repeats them after a signal.
 * Functions that return a path build it in a local buffer and copy it out only when it fits, so
 * the caller's buffer is untouched on failure. To replace a file durably, write the one from
 * createUniqueFile, then call syncFile, renameFile and, for its directory, syncDirectory, in that
 * order.
 */
#include "platform/file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zem::platform {

namespace {

// Retries calls that a signal interrupted; the render keeps going while a
// SIGINT handler sets its cancel flag.
template <typename Call>
auto retry(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

// Needs room for the terminator too: "/tmp" with length 4 fits a size of 5 but not 4.
bool copyText(const char* text, std::size_t length, char* out, std::size_t size) {
  if (length >= size) return false;
  std::memcpy(out, text, length);
  out[length] = '\0';
  return true;
}

// Read from the kernel's status record where it has one: setting and
// restoring the umask would race with files other threads create meanwhile.
mode_t currentUmask() {
  FileHandle status = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (status >= 0) {
    char text[4096];
    ssize_t length = ::read(status, text, sizeof text - 1);
    ::close(status);
    if (length > 0) {
      text[length] = '\0';
      if (const char* line = std::strstr(text, "\nUmask:")) {
        // The matched text is seven characters long and a tab follows it, so line + 8 is the first
        // octal digit: "0022" gives 022.
        return static_cast<mode_t>(std::strtoul(line + 8, nullptr, 8) & 0777);
      }
    }
  }
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

FileHandle openFile(const char* path, unsigned flags) {
  int mode = O_RDONLY;
  if ((flags & kFileRead) && (flags & kFileWrite)) {
    mode = O_RDWR;
  } else if (flags & kFileWrite) {
    mode = O_WRONLY;
  }
  if (flags & kFileCreate) mode |= O_CREAT;
  if (flags & kFileTruncate) mode |= O_TRUNC;
  return retry([&] { return ::open(path, mode | O_CLOEXEC, 0666); });
}

bool closeFile(FileHandle file) {
  if (file == kNoFile) return false;
  // The descriptor is gone even when close reports an error: never retry.
  return ::close(file) == 0;
}

bool fileSize(FileHandle file, std::uint64_t& size) {
  struct stat info;
  if (::fstat(file, &info) != 0) return false;
  size = static_cast<std::uint64_t>(info.st_size);
  return true;
}

bool seekFile(FileHandle file, std::uint64_t position) {
  // off_t is signed, so a larger position would turn negative in the cast.
  if (position > static_cast<std::uint64_t>(LLONG_MAX)) return false;
  return ::lseek(file, static_cast<off_t>(position), SEEK_SET) >= 0;
}

bool seekFileEnd(FileHandle file) { return ::lseek(file, 0, SEEK_END) >= 0; }

bool readExact(FileHandle file, void* buffer, std::size_t count) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (count > 0) {
    ssize_t got = retry([&] { return ::read(file, bytes, count); });
    // Zero is the end of the file: a file that is too short fails, with the buffer partly filled
    // and the position moved.
    if (got <= 0) return false;
    bytes += got;
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

bool writeAll(FileHandle file, const void* bytes, std::size_t count) {
  const auto* data = static_cast<const unsigned char*>(bytes);
  while (count > 0) {
    ssize_t put = retry([&] { return ::write(file, data, count); });
    if (put <= 0) return false;
    data += put;
    count -= static_cast<std::size_t>(put);
  }
  return true;
}

bool syncFile(FileHandle file) { return retry([&] { return ::fsync(file); }) == 0; }

// Only starts writing the range out and ignores the result, so it does not replace syncFile. A
// length of 0 reaches to the end of the file.
void startWriteback(FileHandle file, std::uint64_t offset, std::uint64_t length) {
  ::sync_file_range(file, static_cast<off_t>(offset), static_cast<off_t>(length),
                    SYNC_FILE_RANGE_WRITE);
}

// Works on the text alone: the file need not exist and symbolic links are not resolved. From
// /home/u, "a/../b/./c/" becomes "/home/u/b/c/".
bool fullPath(const char* path, char* out, std::size_t size) {
  if (path == nullptr || path[0] == '\0' || size == 0) return false;
  // Segments are folded into a scratch copy first, so a failure never leaves
  // a half-written result behind.
  char joined[PATH_MAX * 2];
  std::size_t length = 0;
  if (path[0] != '/') {
    if (::getcwd(joined, PATH_MAX) == nullptr) return false;
    length = std::strlen(joined);
  }
  std::size_t pathLength = std::strlen(path);
  // Counts the slash added next; the >= leaves a byte for the terminator.
  if (length + 1 + pathLength >= sizeof joined) return false;
  joined[length++] = '/';
  std::memcpy(joined + length, path, pathLength + 1);

  // Never needs more room than joined, as each segment goes over with just one slash.
  char folded[PATH_MAX * 2];
  std::size_t used = 0;
  const char* cursor = joined;
  while (*cursor != '\0') {
    while (*cursor == '/') ++cursor;
    const char* end = cursor;
    while (*end != '\0' && *end != '/') ++end;
    std::size_t segment = static_cast<std::size_t>(end - cursor);
    if (segment == 0 || (segment == 1 && cursor[0] == '.')) {
      // nothing to add
    } else if (segment == 2 && cursor[0] == '.' && cursor[1] == '.') {
      while (used > 0 && folded[used - 1] != '/') --used;
      // The loop stopped behind the segment's slash; dropping that too turns /a/b into /a. At the
      // root nothing is left to remove.
      if (used > 0) --used;
    } else {
      folded[used++] = '/';
      std::memcpy(folded + used, cursor, segment);
      used += segment;
    }
    cursor = end;
  }
  if (used == 0) folded[used++] = '/';
  // A trailing "/" names a directory; keep it so callers see it is no file.
  if (pathLength > 0 && path[pathLength - 1] == '/' && folded[used - 1] != '/') {
    folded[used++] = '/';
  }
  return copyText(folded, used, out, size);
}

bool createUniqueFile(const char* dir, const char* prefix, char* out, std::size_t size) {
  char name[PATH_MAX];
  std::size_t dirLength = std::strlen(dir);
  const char* separator = (dirLength > 0 && dir[dirLength - 1] == '/') ? "" : "/";
  int length = std::snprintf(name, sizeof name, "%s%s%sXXXXXX", dir, separator, prefix);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof name) return false;
  // Checked before the file exists: mkostemp keeps the length, so the final copy cannot fail and
  // leave a stray file.
  if (static_cast<std::size_t>(length) >= size) return false;
  int fd = ::mkostemp(name, O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return copyText(name, static_cast<std::size_t>(length), out, size);
}

bool renameFile(const char* from, const char* to) { return ::rename(from, to) == 0; }

bool deleteFile(const char* path) { return ::unlink(path) == 0; }

// Syncing a file does not cover its directory entry; this makes a finished rename or creation
// last.
bool syncDirectory(const char* dir) {
  int fd = retry([&] { return ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) return false;
  bool synced = retry([&] { return ::fsync(fd); }) == 0;
  ::close(fd);
  return synced;
}

bool fileAttributes(const char* path, std::uint32_t& attributes) {
  struct stat info;
  if (::stat(path, &info) != 0) return false;
  attributes = 0;
  if (S_ISDIR(info.st_mode)) attributes |= kAttrDirectory;
  // Read-only means no write bit for anyone: 0444 counts, 0644 does not, whoever runs the program.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= kAttrReadOnly;
  if (attributes == 0) attributes = kAttrNormal;
  return true;
}

bool setFileAttributes(const char* path, std::uint32_t attributes) {
  struct stat info;
  if (::stat(path, &info) != 0) return false;
  constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
  // Read-only just removes the write bits, 0755 to 0555. Otherwise the mode is made anew as for a
  // created file: with umask 022, a 0600 file becomes 0644.
  mode_t mode = (attributes & kAttrReadOnly) ? (info.st_mode & 07777 & ~kWriteBits)
                                             : (0666 & ~currentUmask());
  return ::chmod(path, mode) == 0;
}

bool executableDirectory(char* out, std::size_t size) {
  char path[PATH_MAX];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return false;
  path[length] = '\0';
  char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return false;
  // /opt/app/tool gives /opt/app without a final slash; for a program directly under the root the
  // slash itself is kept.
  std::size_t dirLength = slash == path ? 1 : static_cast<std::size_t>(slash - path);
  return copyText(path, dirLength, out, size);
}

}  // namespace zem::platform
