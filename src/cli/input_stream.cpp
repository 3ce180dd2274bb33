/*
 * Opens, reads and copies input that may be a pipe or a terminal, leaving the reason of a failure
 * in errno. Opening and reading look at stopSignal() before they may block and again after EINTR,
 * so a stop signal ends the wait while another signal only causes a retry. readInput fills a
 * buffer in memory; spoolInput moves the stream block by block into a nameless file.
 */
#include "cli/input_stream.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "cli/stop_signals.h"
#include "platform/file.h"

namespace zem {

namespace {

constexpr std::size_t kSpoolBlock = 65536;

// A read that a signal interrupted is retried unless the signal stops us.
ssize_t readSome(int fd, char* buffer, std::size_t count) {
  for (;;) {
    if (stopSignal() != 0) {
      errno = EINTR;
      return -1;
    }
    const ssize_t got = ::read(fd, buffer, count);
    if (got >= 0 || errno != EINTR || stopSignal() != 0) return got;
  }
}

// A write may take only part of the bytes, so the rest is offered again until all are out.
bool writeSome(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t put = ::write(fd, bytes, count);
    if (put < 0 && errno == EINTR && stopSignal() == 0) continue;
    if (put <= 0) return false;
    bytes += put;
    count -= static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

int openInput(const char* path) {
  if (std::strcmp(path, "-") == 0) return STDIN_FILENO;
  for (;;) {
    // Opening a pipe waits for its writer: a stop signal must end that wait,
    // also one that came just before it.
    if (stopSignal() != 0) {
      errno = EINTR;
      return -1;
    }
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0 || errno != EINTR || stopSignal() != 0) return fd;
  }
}

bool readInput(int fd, char* buffer, std::size_t limit, std::size_t& length) {
  length = 0;
  for (;;) {
    // One byte beyond the limit tells a full stream from a longer one.
    char probe;
    // With a limit of 4 and 4 bytes read, the next read asks for one byte into probe: the end of
    // the stream means it fitted, a byte means EFBIG.
    char* into = length < limit ? buffer + length : &probe;
    const ssize_t got = readSome(fd, into, length < limit ? limit - length : 1);
    if (got < 0) return false;
    if (got == 0) return true;
    if (into == &probe) {
      errno = EFBIG;
      return false;
    }
    length += static_cast<std::size_t>(got);
  }
}

const char* spoolDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && dir[0] != '\0' ? dir : "/tmp";
}

// The descriptor handed back is positioned after the last byte written, not at the start.
Status spoolInput(int fd, unsigned long long limit, int& spooled) {
  char name[platform::kPathSize];
  // snprintf returns the length it needed, so a result of the buffer's size or more means the name
  // was cut.
  const int length = std::snprintf(name, sizeof name, "%s/zem-render-XXXXXX", spoolDirectory());
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof name) {
    errno = ENAMETOOLONG;
    return failed("cannot write file");
  }
  const int copy = ::mkostemp(name, O_CLOEXEC);
  if (copy < 0) return failed("cannot write file");
  ::unlink(name);
  auto buffer = std::make_unique<char[]>(kSpoolBlock);
  unsigned long long copied = 0;
  const char* failure = nullptr;
  // Unlike in readInput, reaching the limit is a success, and whether more would follow is not
  // looked at.
  while (copied < limit && failure == nullptr) {
    const std::size_t want =
        limit - copied < kSpoolBlock ? static_cast<std::size_t>(limit - copied) : kSpoolBlock;
    const ssize_t got = readSome(fd, buffer.get(), want);
    if (got == 0) break;
    if (got < 0) {
      failure = "cannot read file";
    } else if (!writeSome(copy, buffer.get(), static_cast<std::size_t>(got))) {
      failure = "cannot write file";
    } else {
      copied += static_cast<unsigned long long>(got);
    }
  }
  if (failure != nullptr) {
    // close may change errno, which has to reach the caller with the failure's own reason.
    const int saved = errno;
    ::close(copy);
    errno = saved;
    return failed(failure);
  }
  spooled = copy;
  return {};
}

}  // namespace zem
