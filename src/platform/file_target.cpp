/*
 * Works out what a write to a path would really replace, and puts the finished file there.
 * resolveWriteTarget keeps one absolute path and rewrites it from each link it meets, until it
 * reaches a missing name or something that is not a link. The permission bits it reports can then
 * go to the new file through setFilePermissions, and renameFileNoReplace covers the case where
 * nothing may be replaced.
 */
#include "platform/file_target.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file.h"

namespace zem::platform {

namespace {

// The system's own limit on links followed while resolving one path.
constexpr int kMaxLinks = 40;

bool copyPath(const char* text, char* out, std::size_t size) {
  const std::size_t length = std::strlen(text);
  if (length >= size) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memcpy(out, text, length + 1);
  return true;
}

}  // namespace

bool resolveWriteTarget(const char* path, char* out, std::size_t size, WriteTarget& target) {
  char current[kPathSize];
  errno = 0;
  if (!fullPath(path, current, sizeof current)) {
    // errno was cleared above, so a fullPath failure that sets none still reaches the caller with
    // a reason.
    if (errno == 0) errno = ENAMETOOLONG;
    return false;
  }
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info;
    if (::lstat(current, &info) != 0) {
      // A missing name is a result, not a failure: a new file, or the end of a dangling link.
      if (errno != ENOENT) return false;
      target = WriteTarget{};
      errno = 0;
      return copyPath(current, out, size);
    }
    if (!S_ISLNK(info.st_mode)) {
      target.kind = S_ISREG(info.st_mode) ? TargetKind::kRegular : TargetKind::kOther;
      target.permissions = static_cast<std::uint32_t>(info.st_mode & 0777);
      return copyPath(current, out, size);
    }
    char link[kPathSize];
    const ssize_t length = ::readlink(current, link, sizeof link - 1);
    if (length < 0) return false;
    link[length] = '\0';
    char next[kPathSize * 2];
    if (link[0] == '/') {
      std::memcpy(next, link, static_cast<std::size_t>(length) + 1);
    } else {
      // fullPath gave `current` a "/" before its last part.
      const std::size_t dirLength = static_cast<std::size_t>(std::strrchr(current, '/') - current);
      // Link "c/d" at "/a/b/l" gives "/a/b/c/d". For a link in the root, dirLength is 0 and the
      // result still starts with "/".
      std::snprintf(next, sizeof next, "%.*s/%s", static_cast<int>(dirLength), current, link);
    }
    if (!fullPath(next, current, sizeof current)) {
      errno = ENAMETOOLONG;
      return false;
    }
  }
  // Reached after 41 lookups that all found links; a chain of 40 still resolves.
  errno = ELOOP;
  return false;
}

bool setFilePermissions(const char* path, std::uint32_t permissions) {
  return ::chmod(path, static_cast<mode_t>(permissions & 0777)) == 0;
}

bool renameFileNoReplace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
  // File systems without the flag: a hard link fails just as atomically on an
  // existing name.
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from, to) != 0) return false;
  ::unlink(from);
  return true;
}

}  // namespace zem::platform
