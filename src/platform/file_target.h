#pragma once
// The file that a new file is about to replace: found through symbolic links,
// told apart from devices and pipes, and its permissions handed on.

#include <cstddef>
#include <cstdint>

namespace zem::platform {

enum class TargetKind {
  kMissing,  // nothing there yet
  kRegular,  // a regular file, which a new file may replace
  kOther,    // a directory, device, pipe or socket: never replaced
};

struct WriteTarget {
  TargetKind kind = TargetKind::kMissing;
  std::uint32_t permissions = 0;  // the regular file's 0777 bits
};

// Follows `path` through symbolic links to the file they finally name (a
// relative link from the link's own directory) and writes its absolute path
// to `out` (`size` bytes). Fails, with errno set, for a loop of links, a path
// that does not fit, or a place that cannot be examined.
bool resolveWriteTarget(const char* path, char* out, std::size_t size, WriteTarget& target);

// Sets the 0777 permission bits of `path`.
bool setFilePermissions(const char* path, std::uint32_t permissions);

// Renames `from` to `to` only while `to` does not exist (errno EEXIST when it
// does); no other file is ever replaced, even by one created meanwhile.
bool renameFileNoReplace(const char* from, const char* to);

}  // namespace zem::platform
