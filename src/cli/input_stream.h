#pragma once
// The files zem-render reads may be pipes, terminals or its standard input
// ("-") as well as regular files. Every wait here ends with EINTR when a stop
// signal (cli/stop_signals.h) arrives; callers look at stopSignal() first.

#include <cstddef>

#include "audio/status.h"

namespace zem {

// The standard input's name in messages.
inline constexpr const char* kStdinName = "standard input";

// Opens `path` for reading, or hands out the standard input for "-". Returns
// the descriptor, or -1 with errno set.
int openInput(const char* path);

// Reads until the end of the stream, at most `limit` bytes, into `buffer`;
// `length` tells how many came. Fails with errno set on a read error, or with
// errno EFBIG when the stream holds more than `limit` bytes.
bool readInput(int fd, char* buffer, std::size_t limit, std::size_t& length);

// Copies the rest of the stream `fd` into a new file in $TMPDIR (or /tmp)
// that has no name, so that nothing is left behind whatever happens, and
// returns the copy's descriptor in `spooled`. Copying stops after `limit`
// bytes. A failure says "cannot read file" (the stream failed) or "cannot
// write file" (the copy failed), with errno set and nothing open.
Status spoolInput(int fd, unsigned long long limit, int& spooled);

// The folder spoolInput copies into.
const char* spoolDirectory();

}  // namespace zem
