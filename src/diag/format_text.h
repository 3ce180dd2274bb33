#pragma once
// A formatted-print routine that needs no heap, no locale and no stdio, so it
// can run inside a fault handler. Directives: "%" [flags " #+-0"] [width or
// "*"] ["." precision or ".*"] [length "h" "l" "L"] conversion, with the
// conversions d i u o x X c s p e E f g G %. "l" takes a 64-bit (long)
// integer, otherwise integers are 32 bits; "h" and "L" are ignored. "p" is
// 16 upper-case hexadecimal digits. Floating precision is 6 when absent and
// at most 40; infinities print "1.#INF", NaNs "1.#QNAN". Any other
// conversion character is printed as itself.

#include <cstdarg>
#include <cstddef>

namespace zem {

struct ReportStream;

// Where formatted characters go: the stream when it is set, otherwise the
// memory buffer, which receives at most capacity - 1 characters and is always
// terminated when capacity > 0.
struct FormatSink {
  ReportStream* stream;
  char* buffer;
  std::size_t capacity;
  std::size_t stored;  // characters in buffer
  int count;           // characters produced, stored or not
};

void formatText(FormatSink& sink, const char* format, std::va_list args);

// Formats into out[0..size) and returns the number of characters the whole
// result has (more than size - 1 when it was cut).
int formatToBuffer(char* out, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace zem
