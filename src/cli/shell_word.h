#pragma once
// File names in what zem-render prints, written so that the line can be
// pasted back into a shell.

#include <cstdio>

namespace zem {

// Writes `text` as one POSIX shell word: as it is when it holds only
// characters no shell treats specially, otherwise in single quotes, each '
// inside written as '\''.
void printShellWord(std::FILE* out, const char* text);

}  // namespace zem
