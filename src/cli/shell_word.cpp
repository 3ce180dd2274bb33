/*
 * Scans the text to choose between the bare and the quoted form; a single character off the short
 * list, non-ASCII bytes included, means quotes.
 */
#include "cli/shell_word.h"

#include <cstring>

namespace zem {

namespace {

bool isPlain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr("_-./+,:@%", c) != nullptr;
}

}  // namespace

void printShellWord(std::FILE* out, const char* text) {
  // Empty text needs quotes, or the word would vanish.
  bool plain = text[0] != '\0';
  for (const char* p = text; *p != '\0' && plain; ++p) plain = isPlain(*p);
  if (plain) {
    std::fputs(text, out);
    return;
  }
  std::fputc('\'', out);
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '\'') {
      std::fputs("'\\''", out);
    } else {
      std::fputc(*p, out);
    }
  }
  std::fputc('\'', out);
}

}  // namespace zem
