#include "cli/curves_file.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "cli/input_stream.h"

namespace zem {

namespace {

// The graph editor keeps neighbouring points at least this far apart. The
// slack lets points written 0.00001 apart pass although their difference in
// binary comes out a hair below it.
constexpr double kMinPointGap = 0.00001;
constexpr double kGapSlack = 1e-12;
constexpr std::size_t kMaxLineLength = 255;
constexpr const char* kCurveNames[kCurveCount] = {"pitch", "duration", "grain"};

[[gnu::format(printf, 3, 4)]] bool fail(char* message, int line, const char* format, ...) {
  int used = std::snprintf(message, kCurvesMessageSize, "line %d: ", line);
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(message + used, kCurvesMessageSize - static_cast<std::size_t>(used), format,
                 args);
  va_end(args);
  return false;
}

int findName(const char* word, const char* const* names, int count) {
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(word, names[i]) == 0) return i;
  }
  return -1;
}

// A whole token as a finite decimal number in [min, max]; hexadecimal, which
// strtod would take too, is refused as on the command line.
bool parseNumber(const char* word, double min, double max, double& value) {
  if (word[std::strspn(word, "0123456789+-.eE")] != '\0') return false;
  char* end = nullptr;
  value = std::strtod(word, &end);
  return end != word && *end == '\0' && std::isfinite(value) && value >= min && value <= max;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits `line` in place at blanks; returns the number of words, up to 5 so
// that a surplus word is noticed.
int splitWords(char* line, char* words[5]) {
  int count = 0;
  char* p = line;
  while (*p != '\0' && count < 5) {
    while (isBlank(*p)) ++p;
    if (*p == '\0') break;
    words[count++] = p;
    while (*p != '\0' && !isBlank(*p)) ++p;
    if (*p != '\0') *p++ = '\0';
  }
  return count;
}

}  // namespace

bool parseCurvesText(const char* text, std::size_t length, CurveSet& set, char* message) {
  // Built aside so that a refused file leaves the caller's curves alone.
  auto parsed = std::make_unique<CurveSet>();
  resetCurveSet(*parsed);
  bool mentioned[kCurveCount] = {};
  bool ended[kCurveCount] = {};
  int lastLine[kCurveCount] = {};

  // Editors on some systems start a UTF-8 file with a byte-order mark.
  std::size_t pos = length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
  for (int lineNumber = 1; pos < length; ++lineNumber) {
    std::size_t end = pos;
    while (end < length && text[end] != '\n') ++end;
    std::size_t lineLength = end - pos;
    const char* start = text + pos;
    pos = end + 1;

    // A comment is skipped whatever its length.
    std::size_t first = 0;
    while (first < lineLength && isBlank(start[first])) ++first;
    if (first < lineLength && start[first] == '#') continue;
    if (lineLength > kMaxLineLength) return fail(message, lineNumber, "line too long");
    char line[kMaxLineLength + 1];
    std::memcpy(line, start, lineLength);
    line[lineLength] = '\0';
    if (std::strlen(line) != lineLength) return fail(message, lineNumber, "not a text line");

    char* words[5];
    int count = splitWords(line, words);
    if (count == 0) continue;
    if (count != 4) return fail(message, lineNumber, "expected \"curve x y shape\"");

    int curve = findName(words[0], kCurveNames, kCurveCount);
    if (curve < 0) {
      return fail(message, lineNumber, "unknown curve \"%.32s\" (pitch, duration or grain)",
                  words[0]);
    }
    const char* name = kCurveNames[curve];
    double x = 0.0;
    double y = 0.0;
    if (!parseNumber(words[1], 0.0, 1.0, x)) {
      return fail(message, lineNumber, "x must be a number from 0 to 1");
    }
    if (!parseNumber(words[2], -1.0, 1.0, y)) {
      return fail(message, lineNumber, "y must be a number from -1 to 1");
    }
    int shape = findName(words[3], kCurveShapeNames, kCurveShapeCount);
    if (shape < 0) {
      return fail(message, lineNumber,
                  "unknown shape \"%.32s\" (linear, log, exp or smooth)", words[3]);
    }

    Curve& target = parsed->curves[curve];
    if (!mentioned[curve]) {
      if (x != 0.0) return fail(message, lineNumber, "the first %s point must be at x 0", name);
      mentioned[curve] = true;
      target.count = 0;
    } else if (ended[curve]) {
      return fail(message, lineNumber, "the %s curve already ended at x 1", name);
    } else if (target.count == kMaxCurvePoints) {
      return fail(message, lineNumber, "the %s curve has more than %d points", name,
                  kMaxCurvePoints);
    } else if (x - target.points[target.count - 1].x < kMinPointGap - kGapSlack) {
      return fail(message, lineNumber,
                  "x must be at least 0.00001 above the previous %s point", name);
    }
    target.points[target.count++] = CurvePoint{x, y, shape};
    ended[curve] = target.count > 1 && x == 1.0;
    lastLine[curve] = lineNumber;
  }

  for (int curve = 0; curve < kCurveCount; ++curve) {
    if (mentioned[curve] && !ended[curve]) {
      return fail(message, lastLine[curve], "the %s curve must end at x 1", kCurveNames[curve]);
    }
  }
  set = *parsed;
  return true;
}

bool loadCurvesFile(const char* path, CurveSet& set, char* message) {
  // Read as a stream, so that a pipe or a process substitution works too.
  const int fd = openInput(path);
  if (fd < 0) {
    std::snprintf(message, kCurvesMessageSize, "cannot open file (%s)", std::strerror(errno));
    return false;
  }
  auto text = std::make_unique<char[]>(kMaxCurvesFileSize);
  std::size_t length = 0;
  const bool read = readInput(fd, text.get(), kMaxCurvesFileSize, length);
  const int readError = errno;
  if (fd != STDIN_FILENO) ::close(fd);
  if (!read) {
    if (readError == EFBIG) {
      std::snprintf(message, kCurvesMessageSize, "curves file too large");
    } else {
      std::snprintf(message, kCurvesMessageSize, "cannot read file (%s)", std::strerror(readError));
    }
    return false;
  }
  return parseCurvesText(text.get(), length, set, message);
}

}  // namespace zem
