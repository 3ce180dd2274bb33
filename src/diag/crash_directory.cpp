#include "diag/crash_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/file.h"

namespace zem {
namespace {

bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// Appends `text` to the `length` characters of `path`; false when it does
// not fit in platform::kPathSize.
bool append(char* path, std::size_t& length, const char* text) {
  const std::size_t more = std::strlen(text);
  if (length + more >= platform::kPathSize) return false;
  std::memcpy(path + length, text, more + 1);
  length += more;
  return true;
}

// The state folder's path: $XDG_STATE_HOME when it is absolute (relative
// ones are to be ignored), else $HOME/.local/state; then "/zem".
bool stateDirectory(char* path) {
  std::size_t length = 0;
  path[0] = '\0';
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  if (absolute(state)) {
    if (!append(path, length, state)) return false;
  } else if (absolute(home)) {
    if (!append(path, length, home) || !append(path, length, "/.local/state")) return false;
  } else {
    return false;
  }
  return append(path, length, "/zem");
}

// Makes every missing folder of `path`; new ones are the user's alone, as
// the base folders of the desktop's state are.
bool makeDirectories(char* path) {
  for (char* slash = std::strchr(path + 1, '/');; slash = std::strchr(slash + 1, '/')) {
    if (slash != nullptr) *slash = '\0';
    const bool made = ::mkdir(path, 0700) == 0 || errno == EEXIST;
    if (slash == nullptr) return made && ::access(path, W_OK) == 0;
    *slash = '/';
    if (!made) return false;
  }
}

}  // namespace

bool crashReportDirectory(char* out, std::size_t size) {
  char beside[platform::kPathSize];
  if (!platform::executableDirectory(beside, sizeof beside)) return false;
  char state[platform::kPathSize];
  const char* chosen = beside;
  if (::access(beside, W_OK) != 0 && stateDirectory(state) && makeDirectories(state)) {
    chosen = state;
  }
  const std::size_t length = std::strlen(chosen);
  if (length >= size) return false;
  std::memcpy(out, chosen, length + 1);
  return true;
}

}  // namespace zem
