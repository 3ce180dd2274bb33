#pragma once
// What zem-render --info prints about a loaded source.

#include <cstdio>

namespace zem {

struct Source;

// Six lines: format, channels, rate, frames, seconds (three decimals) and
// mode (memory or streaming).
void printSourceInfo(std::FILE* out, const Source& source);

}  // namespace zem
