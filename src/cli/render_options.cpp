#include "cli/render_options.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace zem {

const char* const kRenderUsage =
    "usage: zem-render [options] input [output]\n"
    "       zem-render --info input\n"
    "       zem-render --play [options] input\n"
    "\n"
    "renders input stretched and pitch-shifted into a 16-bit wave file; without\n"
    "output the file goes into the current directory under its default name.\n"
    "\n"
    "  --duration pct     output length, 25 to 1000 (100)\n"
    "  --pitch st         semitones, -24 to 24, to the nearest cent (0)\n"
    "  --grain ms         grain length, 1 to 2000 (80)\n"
    "  --spacing pct      silence between grains, 0 to 100 (0)\n"
    "  --xfade pct        crossfade length, 0 to 100 (100)\n"
    "  --dur-rnd pct      stretch randomisation, 0 to 100 (0)\n"
    "  --pitch-rnd pct    pitch randomisation, 0 to 100 (0)\n"
    "  --grain-rnd pct    grain length randomisation, 0 to 100 (0)\n"
    "  --no-interpolation read source frames without interpolation\n"
    "  --equal-power      crossfade with equal-power gains\n"
    "  --reverse          play every grain backwards\n"
    "  --curves file      pitch, duration and grain curves from file\n"
    "  --seed n           random seed, 0 to 4294967295 (a fresh one)\n"
    "  -q, --quiet        no progress bar\n"
    "  -v, --verbose      print the settings and the seed used\n"
    "  --info             print the input's format and stop\n"
    "  --play             play the result live until its end or Ctrl+C\n"
    "  -h, --help         print this text\n"
    "  --version          print the version\n"
    "\n"
    "a curves file holds lines \"curve x y shape\": curve is pitch, duration or\n"
    "grain, x from 0 to 1, y from -1 to 1, shape linear, log, exp or smooth;\n"
    "blank lines and lines starting with # are ignored.\n"
    "\n"
    "exit status: 0 done, 1 load, render or playback failed, 2 bad usage,\n"
    "130 interrupted, 143 playback ended by SIGTERM.\n";

namespace {

struct IntOption {
  const char* name;
  std::int32_t RenderOptions::*field;
  std::int32_t min;
  std::int32_t max;
};

constexpr IntOption kIntOptions[] = {
    {"--duration", &RenderOptions::duration, 25, 1000},
    {"--grain", &RenderOptions::grainMs, 1, 2000},
    {"--spacing", &RenderOptions::spacing, 0, 100},
    {"--xfade", &RenderOptions::xfade, 0, 100},
    {"--dur-rnd", &RenderOptions::durRandom, 0, 100},
    {"--pitch-rnd", &RenderOptions::pitchRandom, 0, 100},
    {"--grain-rnd", &RenderOptions::grainRandom, 0, 100},
};

struct FlagOption {
  const char* name;
  bool RenderOptions::*field;
  bool value;
};

constexpr FlagOption kFlagOptions[] = {
    {"--no-interpolation", &RenderOptions::interpolation, false},
    {"--equal-power", &RenderOptions::equalPower, true},
    {"--reverse", &RenderOptions::reverse, true},
    {"-q", &RenderOptions::quiet, true},
    {"--quiet", &RenderOptions::quiet, true},
    {"-v", &RenderOptions::verbose, true},
    {"--verbose", &RenderOptions::verbose, true},
    {"--info", &RenderOptions::info, true},
    {"--play", &RenderOptions::play, true},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal integer with an optional sign and nothing else; false when it
// does not fit in [min, max].
bool parseInteger(const char* text, long long min, long long max, long long& value) {
  const char* p = text;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (!isDigit(*p)) return false;
  long long magnitude = 0;
  for (; isDigit(*p); ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    // Anything this large is out of every range we accept.
    if (magnitude > 9999999999LL) return false;
  }
  if (*p != '\0') return false;
  value = negative ? -magnitude : magnitude;
  return value >= min && value <= max;
}

// Semitones as a decimal number, to cents rounded half away from zero. The
// text is read digit by digit so that 0.145 gives 15 cents, as written, not
// the 14 that its binary double would round to.
bool parsePitchCents(const char* text, std::int32_t& cents) {
  const char* p = text;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (!isDigit(*p) && !(*p == '.' && isDigit(p[1]))) return false;
  long long whole = 0;
  for (; isDigit(*p); ++p) {
    whole = whole * 10 + (*p - '0');
    if (whole > 24) return false;
  }
  int digits[3] = {0, 0, 0};
  bool fractionNonZero = false;
  if (*p == '.') {
    ++p;
    for (int i = 0; isDigit(*p); ++p, ++i) {
      if (i < 3) digits[i] = *p - '0';
      if (*p != '0') fractionNonZero = true;
    }
  }
  if (*p != '\0') return false;
  if (whole == 24 && fractionNonZero) return false;
  long long magnitude = whole * 100 + digits[0] * 10 + digits[1] + (digits[2] >= 5 ? 1 : 0);
  cents = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

[[gnu::format(printf, 2, 3)]] ParseResult usageError(char* message, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(message, kUsageMessageSize, format, args);
  va_end(args);
  return ParseResult::kUsageError;
}

}  // namespace

ParseResult parseRenderOptions(int argc, const char* const* argv, RenderOptions& options,
                               char* message) {
  const char* operands[2] = {nullptr, nullptr};
  int operandCount = 0;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (optionsEnded || arg[0] != '-' || arg[1] == '\0') {
      if (operandCount == 2) return usageError(message, "unexpected argument %s", arg);
      operands[operandCount++] = arg;
      continue;
    }
    if (std::strcmp(arg, "--") == 0) {
      optionsEnded = true;
      continue;
    }
    if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) return ParseResult::kHelp;
    if (std::strcmp(arg, "--version") == 0) return ParseResult::kVersion;

    bool matched = false;
    for (const FlagOption& flag : kFlagOptions) {
      if (std::strcmp(arg, flag.name) == 0) {
        options.*flag.field = flag.value;
        matched = true;
        break;
      }
    }
    if (matched) continue;

    // Options with a value take it as the next argument or after "=".
    char name[40];
    const char* value = nullptr;
    const char* equals = std::strchr(arg, '=');
    std::size_t nameLength = equals ? static_cast<std::size_t>(equals - arg) : std::strlen(arg);
    if (nameLength >= sizeof name) return usageError(message, "unknown option %s", arg);
    std::memcpy(name, arg, nameLength);
    name[nameLength] = '\0';

    const IntOption* intOption = nullptr;
    for (const IntOption& candidate : kIntOptions) {
      if (std::strcmp(name, candidate.name) == 0) intOption = &candidate;
    }
    bool takesValue = intOption != nullptr || std::strcmp(name, "--pitch") == 0 ||
                      std::strcmp(name, "--curves") == 0 || std::strcmp(name, "--seed") == 0;
    if (!takesValue) return usageError(message, "unknown option %s", arg);
    if (equals) {
      value = equals + 1;
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      return usageError(message, "%s needs a value", name);
    }

    long long number = 0;
    if (intOption != nullptr) {
      if (!parseInteger(value, intOption->min, intOption->max, number)) {
        return usageError(message, "%s takes a whole number from %d to %d", name,
                          static_cast<int>(intOption->min), static_cast<int>(intOption->max));
      }
      options.*intOption->field = static_cast<std::int32_t>(number);
    } else if (std::strcmp(name, "--pitch") == 0) {
      if (!parsePitchCents(value, options.pitchCents)) {
        return usageError(message, "%s takes semitones from -24 to 24", name);
      }
    } else if (std::strcmp(name, "--seed") == 0) {
      if (!parseInteger(value, 0, 4294967295LL, number)) {
        return usageError(message, "%s takes a whole number from 0 to 4294967295", name);
      }
      options.seed = static_cast<std::uint32_t>(number);
      options.hasSeed = true;
    } else {
      if (value[0] == '\0') return usageError(message, "%s needs a file name", name);
      options.curvesPath = value;
    }
  }

  if (operandCount == 0) return usageError(message, "no input file given");
  if (options.info && operandCount > 1) {
    return usageError(message, "--info takes an input file and no output");
  }
  if (options.play && operandCount > 1) {
    return usageError(message, "--play takes an input file and no output");
  }
  options.input = operands[0];
  options.output = operands[1];
  return ParseResult::kRun;
}

}  // namespace zem
