#pragma once
// Fixed-point number text, used by the default output file name and the
// graph's point tooltip.

#include <cstddef>

namespace zem {

// Writes x with `decimals` digits after the point into `text` (`size` bytes,
// truncated to fit). Values that round to zero never show "-"; `plusSign`
// puts "+" before the others; `trimZeros` drops trailing fraction zeros and a
// bare ".". Sensible for 0 to 9 decimals.
void formatFixed(char* text, std::size_t size, double x, int decimals, bool trimZeros,
                 bool plusSign);

}  // namespace zem
