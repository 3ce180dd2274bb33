/*
 * Checks each word twice: against the expected spelling, and by letting a real shell read it back,
 * which must give the original text.
 */
#include "cli/shell_word.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace zem {
namespace {

std::string asWord(const char* text) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  printShellWord(out, text);
  std::fclose(out);
  std::string word(buffer, size);
  std::free(buffer);
  return word;
}

// What a real shell makes of the word: the test's judge is /bin/sh itself.
std::string throughTheShell(const std::string& word) {
  // The word is appended without further quoting so that the shell has to parse it. printf adds no
  // newline, so the output can be compared exactly.
  const std::string command = "printf '%s' " + word;
  std::string text;
  if (std::FILE* in = popen(command.c_str(), "r")) {
    char buffer[256];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
    pclose(in);
  }
  return text;
}

TEST(ShellWord, PlainNamesStayAsTheyAreAndTheShellReadsEveryWordBack) {
  struct Case {
    const char* text;
    const char* word;
  };
  // Unquoted, the tilde would expand to a home directory, the star could match files, and the
  // empty name would disappear.
  const Case cases[] = {
      {"loop_100--3.5-3528.wav", "loop_100--3.5-3528.wav"},
      {"/tmp/a,b:c@d%e+f.wav", "/tmp/a,b:c@d%e+f.wav"},
      {"my take.wav", "'my take.wav'"},
      {"it's.wav", "'it'\\''s.wav'"},
      {"$HOME/*.wav", "'$HOME/*.wav'"},
      {"a\"b`c\\d", "'a\"b`c\\d'"},
      {"line\nbreak", "'line\nbreak'"},
      {"~/x.wav", "'~/x.wav'"},
      {"a=b", "'a=b'"},
      {"", "''"},
      {"caf\xC3\xA9.wav", "'caf\xC3\xA9.wav'"},
  };
  for (const Case& c : cases) {
    const std::string word = asWord(c.text);
    EXPECT_EQ(word, c.word) << c.text;
    EXPECT_EQ(throughTheShell(word), c.text) << word;
  }
}

}  // namespace
}  // namespace zem
