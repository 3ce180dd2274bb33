/*
 * Turns argv into a RenderOptions in one pass from left to right, then checks the combinations
 * that can only be judged once the whole line is read. Two tables drive the pass: a flag is
 * matched by its full text and sets a bool, while a numeric option is split into name and value
 * and checked against its row in kParamDefs. The help text is printed from the same numeric table
 * and rows. After a usage error the options are only partly filled. File names are kept as
 * pointers into argv, which must therefore outlive the options.
 */
#include "cli/render_options.h"

#include <cstdarg>
#include <cstring>

#include "audio/format_fixed.h"
#include "audio/param_store.h"

namespace zem {

namespace {

// The numeric parameters as options, in the order --help lists them. Ranges
// and defaults come from the parameter table, so the command line accepts
// exactly what the program's sliders do.
struct ParamOption {
  // The parser compares this whole, dashes included. The --curves message adds 2 to it to drop the
  // dashes, so the names of the curve parameters must begin with exactly two.
  const char* name;
  // Must have a row in kParamDefs, since rowOf turns it into an index without checking.
  std::int32_t id;
  const char* valueName;  // in --help
  const char* meaning;    // in --help, before the range
};

// A name must stay under 40 characters to fit the parser's buffer, and name, space and valueName
// together under 32, or the help line is cut.
constexpr ParamOption kParamOptions[] = {
    {"--duration", kParamDuration, "pct", "output length"},
    {"--pitch", kParamPitch, "st", "semitones"},
    {"--grain", kParamGrain, "ms", "grain length"},
    {"--spacing", kParamSpacing, "pct", "silence between grains"},
    {"--xfade", kParamXfade, "pct", "crossfade length"},
    {"--dur-rnd", kParamDurRandom, "pct", "stretch randomisation"},
    {"--pitch-rnd", kParamPitchRandom, "pct", "pitch randomisation"},
    {"--grain-rnd", kParamGrainRandom, "pct", "grain length randomisation"},
};

// The curves take these three over for the whole sound.
constexpr std::int32_t kCurveParams[] = {kParamPitch, kParamDuration, kParamGrain};

struct FlagOption {
  const char* name;
  // A pointer to member, so one loop in the parser can set whichever bool the matched row names.
  bool RenderOptions::*field;
  // What the flag stores: --no-interpolation has to clear a field that starts out true.
  bool value;
};

// Two rows with the same field make a short and a long spelling equal.
constexpr FlagOption kFlagOptions[] = {
    {"--no-interpolation", &RenderOptions::interpolation, false},
    {"--equal-power", &RenderOptions::equalPower, true},
    {"--reverse", &RenderOptions::reverse, true},
    {"-f", &RenderOptions::force, true},
    {"--force", &RenderOptions::force, true},
    {"-q", &RenderOptions::quiet, true},
    {"--quiet", &RenderOptions::quiet, true},
    {"-v", &RenderOptions::verbose, true},
    {"--verbose", &RenderOptions::verbose, true},
    {"--info", &RenderOptions::info, true},
    {"--play", &RenderOptions::play, true},
};

// The index shared by kParamDefs, RenderOptions::params and RenderOptions::given. The subtraction
// is only valid for an id whose row findParamDef finds inside kParamDefs.
std::size_t rowOf(std::int32_t id) {
  return static_cast<std::size_t>(findParamDef(id) - kParamDefs);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal integer with an optional sign and nothing else; false when it
// does not fit in [min, max].
bool parseInteger(const char* text, long long min, long long max, long long& value) {
  const char* p = text;
  bool negative = false;
  // Compares the sign and steps past it in one go. The digit test that follows then refuses a lone
  // sign, an empty text and a leading space.
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (!isDigit(*p)) return false;
  long long magnitude = 0;
  for (; isDigit(*p); ++p) {
    // The limit checked after each digit also keeps this multiplication from overflowing, however
    // many digits are typed.
    magnitude = magnitude * 10 + (*p - '0');
    // Anything this large is out of every range we accept.
    if (magnitude > 9999999999LL) return false;
  }
  // Text left over after the digits makes the whole value invalid: "1e2" stops at the e and is
  // refused, not read as 1.
  if (*p != '\0') return false;
  value = negative ? -magnitude : magnitude;
  // The value is already stored when the range check fails, so callers may use it only after true.
  return value >= min && value <= max;
}

// Semitones as a decimal number within the row's range, to cents rounded
// half away from zero. The text is read digit by digit so that 0.145 gives 15
// cents, as written, not the 14 that its binary double would round to.
bool parsePitchCents(const char* text, const ParamDef& row, std::int32_t& cents) {
  const char* p = text;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  // At least one digit must stand before or right after the point: "7." and ".5" pass, "." and "-"
  // do not.
  if (!isDigit(*p) && !(*p == '.' && isDigit(p[1]))) return false;
  long long whole = 0;
  for (; isDigit(*p); ++p) {
    whole = whole * 10 + (*p - '0');
    // Keeps whole, and the cents computed from it, from overflowing on a long run of digits;
    // smaller values are left to the range check.
    if (whole > 1000000) return false;
  }
  // Tenths, hundredths and thousandths. Digits not written stay 0, so ".5" counts as 50 cents.
  int digits[3] = {0, 0, 0};
  bool beyondCents = false;  // a non-zero digit after the hundredths
  if (*p == '.') {
    ++p;
    for (int i = 0; isDigit(*p); ++p, ++i) {
      if (i < 3) digits[i] = *p - '0';
      // Digits after the third never affect the rounding, but they can still put the number just
      // outside the range, so they are noted here.
      if (i >= 2 && *p != '0') beyondCents = true;
    }
  }
  if (*p != '\0') return false;
  // The number as written must lie in the range; only then is it rounded.
  const long long limit = negative ? -static_cast<long long>(row.min) : row.max;
  // The sign is kept apart until the end: "-3.5" gives 3 * 100 + 5 * 10 + 0 = 350 here and becomes
  // -350 below.
  const long long truncated = whole * 100 + digits[0] * 10 + digits[1];
  // Both sides are magnitudes. With a limit of 2400, "24.001" truncates to 2400 and fails through
  // beyondCents, "24.000" passes, and "23.995" truncates to 2399 and may still round up to 2400.
  if (truncated > limit || (truncated == limit && beyondCents)) return false;
  // Rounding the magnitude is what makes halves go away from zero on both sides: 0.145 gives 14 +
  // 1 = 15, and -0.145 gives -15.
  const long long magnitude = truncated + (digits[2] >= 5 ? 1 : 0);
  cents = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

// Returns kUsageError so that a caller can report and leave in one statement. The buffer must hold
// kUsageMessageSize bytes; a longer message, say from a very long argument, is cut but still
// terminated.
[[gnu::format(printf, 2, 3)]] ParseResult usageError(char* message, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(message, kUsageMessageSize, format, args);
  va_end(args);
  return ParseResult::kUsageError;
}

// Semitones from cents, as --help and the messages show them.
void formatSemitones(char* text, std::size_t size, std::int32_t cents) {
  formatFixed(text, size, cents * 0.01, 2, true, false);
}

}  // namespace

std::int32_t paramOption(const RenderOptions& options, std::int32_t id) {
  return options.params[rowOf(id)];
}

// Returns at the first error, or at the first help or version request it reaches, so the arguments
// after that point go unread.
ParseResult parseRenderOptions(int argc, const char* const* argv, RenderOptions& options,
                               char* message) {
  options = RenderOptions{};
  for (int row = 0; row < kParamDefCount; ++row) options.params[row] = kParamDefs[row].defaultValue;
  const char* operands[2] = {nullptr, nullptr};
  int operandCount = 0;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // A lone "-" and an empty argument count as file names too. arg[1] is read only when arg[0] is
    // a dash, so the test stays inside the string.
    if (optionsEnded || arg[0] != '-' || arg[1] == '\0') {
      if (operandCount == 2) return usageError(message, "unexpected argument %s", arg);
      operands[operandCount++] = arg;
      continue;
    }
    // Only the first "--" gets here; a second one is taken as a file name by the test above.
    if (std::strcmp(arg, "--") == 0) {
      optionsEnded = true;
      continue;
    }
    if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) return ParseResult::kHelp;
    if (std::strcmp(arg, "--version") == 0) return ParseResult::kVersion;

    bool matched = false;
    // Flags are compared before any split at "=", so "--quiet=yes" matches none of them and ends
    // as an unknown option.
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
    // The split is at the first "=", so a file name given to --curves= may contain more of them.
    const char* equals = std::strchr(arg, '=');
    std::size_t nameLength = equals ? static_cast<std::size_t>(equals - arg) : std::strlen(arg);
    // The name and its terminator must fit the buffer; no option in the tables is that long, so
    // nothing valid is refused.
    if (nameLength >= sizeof name) return usageError(message, "unknown option %s", arg);
    std::memcpy(name, arg, nameLength);
    name[nameLength] = '\0';

    const ParamOption* param = nullptr;
    for (const ParamOption& candidate : kParamOptions) {
      if (std::strcmp(name, candidate.name) == 0) param = &candidate;
    }
    bool takesValue =
        param != nullptr || std::strcmp(name, "--curves") == 0 || std::strcmp(name, "--seed") == 0;
    // Decided before a value is fetched, so that an unknown option is reported as such even when
    // it is the last argument.
    if (!takesValue) return usageError(message, "unknown option %s", arg);
    const char* value = nullptr;
    if (equals) {
      value = equals + 1;
    } else if (i + 1 < argc) {
      // The next argument is taken whatever it looks like, which lets "--pitch -3.5" work.
      // Advancing i keeps the loop from reading it again as an option.
      value = argv[++i];
    } else {
      return usageError(message, "%s needs a value", name);
    }

    long long number = 0;
    if (param != nullptr) {
      const std::size_t row = rowOf(param->id);
      const ParamDef& def = kParamDefs[row];
      if (def.display == kDisplaySemitones) {
        // Writes straight into params, and only on success, so a refused value leaves the default
        // or an earlier value in place.
        if (!parsePitchCents(value, def, options.params[row])) {
          char min[32];
          char max[32];
          formatSemitones(min, sizeof min, def.min);
          formatSemitones(max, sizeof max, def.max);
          return usageError(message, "%s takes semitones from %s to %s", name, min, max);
        }
      } else {
        if (!parseInteger(value, def.min, def.max, number)) {
          return usageError(message, "%s takes a whole number from %d to %d", name,
                            static_cast<int>(def.min), static_cast<int>(def.max));
        }
        options.params[row] = static_cast<std::int32_t>(number);
      }
      // Set even when the value equals the default, because the --curves check below asks what was
      // named, not what changed. A repeated option simply overwrites the earlier value.
      options.given[row] = true;
    } else if (std::strcmp(name, "--seed") == 0) {
      if (!parseInteger(value, 0, 4294967295LL, number)) {
        return usageError(message, "%s takes a whole number from 0 to 4294967295", name);
      }
      options.seed = static_cast<std::uint32_t>(number);
      // Tells --seed 0 apart from no seed at all.
      options.hasSeed = true;
    } else {
      if (value[0] == '\0') return usageError(message, "%s needs a file name", name);
      options.curvesPath = value;
    }
  }

  // Done after the loop so that the order of --curves and the other options does not matter.
  if (options.curvesPath != nullptr) {
    for (std::int32_t id : kCurveParams) {
      if (!options.given[rowOf(id)]) continue;
      for (const ParamOption& param : kParamOptions) {
        if (param.id == id) {
          return usageError(message, "--curves and %s cannot be combined: the %s curve replaces it",
                            param.name, param.name + 2);
        }
      }
    }
  }
  // Must come before the standard input check, which compares operands[0] and would otherwise read
  // a null pointer.
  if (operandCount == 0) return usageError(message, "no input file given");
  if (options.info && operandCount > 1) {
    return usageError(message, "--info takes an input file and no output");
  }
  if (options.play && operandCount > 1) {
    return usageError(message, "--play takes an input file and no output");
  }
  if (options.curvesPath != nullptr && std::strcmp(options.curvesPath, "-") == 0 &&
      std::strcmp(operands[0], "-") == 0) {
    return usageError(message, "--curves - and input - cannot both read the standard input");
  }
  options.input = operands[0];
  // Still null when only one file was named, which stands for the default name.
  options.output = operands[1];
  return ParseResult::kRun;
}

void printRenderUsage(std::FILE* out) {
  std::fputs(
      "usage: zem-render [options] input [output]\n"
      "       zem-render --info input\n"
      "       zem-render --play [options] input\n"
      "\n"
      "renders input stretched and pitch-shifted into a 16-bit wave file; input -\n"
      "is the standard input. without output the file goes into the current\n"
      "directory under its default name, which never replaces a file unless -f\n"
      "is given.\n"
      "\n",
      out);
  for (const ParamOption& param : kParamOptions) {
    const ParamDef& def = kParamDefs[rowOf(param.id)];
    char option[32];
    // Name and value name are joined first so that the pair can be padded to 18 characters as one
    // column.
    std::snprintf(option, sizeof option, "%s %s", param.name, param.valueName);
    if (def.display == kDisplaySemitones) {
      char min[32];
      char max[32];
      char initial[32];
      formatSemitones(min, sizeof min, def.min);
      formatSemitones(max, sizeof max, def.max);
      formatSemitones(initial, sizeof initial, def.defaultValue);
      std::fprintf(out, "  %-18s %s, %s to %s, to the nearest cent (%s)\n", option, param.meaning,
                   min, max, initial);
    } else {
      std::fprintf(out, "  %-18s %s, %d to %d (%d)\n", option, param.meaning,
                   static_cast<int>(def.min), static_cast<int>(def.max),
                   static_cast<int>(def.defaultValue));
    }
  }
  // These lines are written by hand: a new row in kFlagOptions does not appear in the help until
  // it is added here.
  std::fputs(
      "  --no-interpolation read source frames without interpolation\n"
      "  --equal-power      crossfade with equal-power gains\n"
      "  --reverse          play every grain backwards\n"
      "  --curves file      pitch, duration and grain curves from file, in place\n"
      "                     of --pitch, --duration and --grain\n"
      "  --seed n           random seed, 0 to 4294967295 (a fresh one)\n"
      "  -f, --force        let the default name replace an existing file\n"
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
      "exit status: 0 done, 1 load, render or playback failed, 2 bad usage, 128 +\n"
      "the signal's number when stopped by a signal (130 for Ctrl+C).\n",
      out);
}

}  // namespace zem
