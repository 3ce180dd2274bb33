/*
 * Builds the default file name from a static source name and the latest derived values.
 * setSourceName cuts a path down into that static buffer, sourceName hands out the buffer itself,
 * and defaultOutputName prints it before the numbers. A pointer from sourceName therefore shows
 * the new text after the next setSourceName.
 */
#include "audio/output_name.h"

#include <cstdio>
#include <cstring>

#include "audio/format_fixed.h"
#include "audio/settings_snapshot.h"

namespace zem {

namespace {

char gSourceName[kSourceNameLength + 1] = "audio";

bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void setSourceName(const char* path) {
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\') name = p + 1;
  }
  // Searching from name keeps a dot in a directory, as in /music.d/NoExtension, from ending it.
  const char* dot = std::strrchr(name, '.');
  std::size_t length = dot != nullptr ? static_cast<std::size_t>(dot - name) : std::strlen(name);
  if (length > kSourceNameLength) {
    // name[length] is the first byte dropped, so a continuation byte there means the cut splits a
    // character. With 15 ASCII bytes and a two-byte character, length goes from 16 to 15.
    length = kSourceNameLength;
    // File names here are UTF-8: never keep half of a character.
    while (length > 0 && isUtf8Continuation(name[length])) --length;
  }
  for (std::size_t i = 0; i < length; ++i) {
    char c = name[i];
    // Only ASCII letters: lowering other bytes would break UTF-8 sequences.
    gSourceName[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  gSourceName[length] = '\0';
}

const char* sourceName() { return gSourceName; }

void defaultOutputName(char* out, std::size_t size) {
  const DerivedValues& derived = derivedValues();
  char duration[32];
  char pitch[32];
  char grain[32];
  formatFixed(duration, sizeof duration, derived.durationFraction * 100, 0, true, false);
  formatFixed(pitch, sizeof pitch, derived.pitchSemitones, 6, true, false);
  formatFixed(grain, sizeof grain, derived.grainFrames, 0, true, false);
  std::snprintf(out, size, "%s_%s-%s-%s.wav", gSourceName, duration, pitch, grain);
}

}  // namespace zem
