#pragma once
// The position line zem-render --play keeps up to date on a terminal.

#include <cstddef>

namespace zem {

// "m:ss.t / m:ss.t": the position, at most the length, and the length, in
// tenths of a second rounded down. `out` holds `size` bytes.
void formatPlayPosition(char* out, std::size_t size, double seconds, double length);

}  // namespace zem
