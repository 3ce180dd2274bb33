/*
 * Feeds short command lines to the parser and compares the result, the fields and the exact
 * wording of the messages, then captures the help text in memory. Expected ranges and defaults are
 * written out as literals, so a change to kParamDefs fails here until the cases follow it. Most
 * tests loop over a table of cases and print the case on failure, so that the failing row can be
 * told. No file is opened; the names only pass through as strings.
 */
#include "cli/render_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

#include "audio/param_store.h"

namespace zem {
namespace {

// The message is a copy because the buffer it was written to ends with parse().
struct Parsed {
  ParseResult result;
  RenderOptions options;
  std::string message;
};

// Puts a program name in front, since the parser starts at argv[1]. The file names in the returned
// options point at the callers' string literals, not into the vector, so they stay valid after it
// is gone.
Parsed parse(std::vector<const char*> args) {
  args.insert(args.begin(), "zem-render");
  Parsed parsed;
  // Starts empty so that a successful parse, which writes no message, still leaves a terminated
  // string to copy.
  char message[kUsageMessageSize] = "";
  parsed.result = parseRenderOptions(static_cast<int>(args.size()), args.data(), parsed.options,
                                     message);
  parsed.message = message;
  return parsed;
}

TEST(RenderOptions, DefaultsAreThoseOfTheProgram) {
  Parsed p = parse({"in.wav"});
  ASSERT_EQ(p.result, ParseResult::kRun);
  const RenderOptions& o = p.options;
  EXPECT_STREQ(o.input, "in.wav");
  EXPECT_EQ(o.output, nullptr);
  EXPECT_EQ(paramOption(o, kParamDuration), 100);
  EXPECT_EQ(paramOption(o, kParamPitch), 0);
  EXPECT_EQ(paramOption(o, kParamGrain), 80);
  EXPECT_EQ(paramOption(o, kParamSpacing), 0);
  EXPECT_EQ(paramOption(o, kParamXfade), 100);
  // None of the three can be negative, so a sum of zero means that each is zero.
  EXPECT_EQ(paramOption(o, kParamDurRandom) + paramOption(o, kParamPitchRandom) +
                paramOption(o, kParamGrainRandom),
            0);
  // The defaults are filled in without counting as given; otherwise --curves would clash with
  // them.
  for (bool given : o.given) EXPECT_FALSE(given);
  EXPECT_TRUE(o.interpolation);
  EXPECT_FALSE(o.equalPower || o.reverse || o.quiet || o.verbose || o.info || o.hasSeed || o.force);
  EXPECT_EQ(o.curvesPath, nullptr);
}

TEST(RenderOptions, EveryOptionReachesItsField) {
  // clang-format off
  Parsed p = parse({"--duration", "200", "--pitch=-3.5", "--grain", "2000", "--spacing", "10",
                    "--xfade=0", "--dur-rnd", "11", "--pitch-rnd", "12", "--grain-rnd", "13",
                    "--no-interpolation", "--equal-power", "--reverse", "--seed", "4294967295",
                    "-q", "-v", "-f", "in.wav", "out.wav"});
  // clang-format on
  ASSERT_EQ(p.result, ParseResult::kRun) << p.message;
  // Each number on the command line differs from its default, and the three random amounts differ
  // from one another, so a lost or swapped value shows.
  const RenderOptions& o = p.options;
  EXPECT_EQ(paramOption(o, kParamDuration), 200);
  // Pitch is stored in cents, so -3.5 semitones arrive as -350. The "=" form carries the minus
  // sign as well as a separate argument would.
  EXPECT_EQ(paramOption(o, kParamPitch), -350);
  EXPECT_EQ(paramOption(o, kParamGrain), 2000);
  EXPECT_EQ(paramOption(o, kParamSpacing), 10);
  EXPECT_EQ(paramOption(o, kParamXfade), 0);
  EXPECT_EQ(paramOption(o, kParamDurRandom), 11);
  EXPECT_EQ(paramOption(o, kParamPitchRandom), 12);
  EXPECT_EQ(paramOption(o, kParamGrainRandom), 13);
  for (bool given : o.given) EXPECT_TRUE(given);
  EXPECT_FALSE(o.interpolation);
  EXPECT_TRUE(o.equalPower);
  EXPECT_TRUE(o.reverse);
  EXPECT_TRUE(o.hasSeed);
  // The largest seed accepted, which would not survive a detour through a signed 32-bit integer.
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_TRUE(o.quiet);
  EXPECT_TRUE(o.verbose);
  EXPECT_TRUE(o.force);
  EXPECT_STREQ(o.input, "in.wav");
  EXPECT_STREQ(o.output, "out.wav");

  // Curves bar only pitch, duration and grain, so --spacing may stand beside them. This line also
  // covers the long spelling of -f.
  p = parse({"--curves", "c.txt", "--spacing", "5", "--force", "in.wav"});
  ASSERT_EQ(p.result, ParseResult::kRun) << p.message;
  EXPECT_STREQ(p.options.curvesPath, "c.txt");
  EXPECT_EQ(paramOption(p.options, kParamSpacing), 5);
  EXPECT_TRUE(p.options.force);
}

// The curves replace these three for the whole sound: a value given for one
// of them would be dropped without a word.
TEST(RenderOptions, CurvesCannotBeCombinedWithWhatTheyReplace) {
  struct Case {
    std::vector<const char*> args;
    const char* message;
  };
  // Pitch 0 and grain 80 are the defaults, which shows that naming the option is enough for a
  // clash. The cases also put --curves both before and after the other option.
  const Case cases[] = {
      {{"--curves", "c.txt", "--pitch", "0", "in.wav"},
       "--curves and --pitch cannot be combined: the pitch curve replaces it"},
      {{"--duration=150", "--curves=c.txt", "in.wav"},
       "--curves and --duration cannot be combined: the duration curve replaces it"},
      {{"--grain", "80", "--curves", "c.txt", "in.wav"},
       "--curves and --grain cannot be combined: the grain curve replaces it"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    EXPECT_EQ(p.result, ParseResult::kUsageError) << c.message;
    // One side is a std::string, so this compares the text and not two pointers.
    EXPECT_EQ(p.message, c.message);
  }
}

// --help states each range as the parameter table has it.
TEST(RenderOptions, HelpShowsTheTablesRangesAndDefaults) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  printRenderUsage(out);
  // Closing the stream flushes it and settles text and size; the buffer then belongs to the test,
  // which frees it once it is copied.
  std::fclose(out);
  const std::string usage(text, size);
  std::free(text);
  // The line breaks at both ends make each entry match a whole line, padding included, and not
  // just a part of one.
  for (const char* line : {
           "\n  --duration pct     output length, 25 to 1000 (100)\n",
           "\n  --pitch st         semitones, -24 to 24, to the nearest cent (0)\n",
           "\n  --grain ms         grain length, 1 to 2000 (80)\n",
           "\n  --xfade pct        crossfade length, 0 to 100 (100)\n",
           "\n  --grain-rnd pct    grain length randomisation, 0 to 100 (0)\n",
       }) {
    EXPECT_NE(usage.find(line), std::string::npos) << line << usage;
  }
  // Searching backwards from position 0 can only match at the very start, so this checks the
  // prefix.
  EXPECT_EQ(usage.rfind("usage: zem-render [options] input [output]\n", 0), 0u);
}

TEST(RenderOptions, PitchIsRoundedToTheNearestCentAsWritten) {
  struct Case {
    const char* text;
    std::int32_t cents;
  };
  // The third decimal alone decides the rounding: "0.144999" has a 4 there and stays 14, while
  // "1.005" has a 5 and gives 101. "23.995" rounds up onto the limit, which is allowed because the
  // number as written lies below it.
  const Case cases[] = {
      {"0", 0},       {"3", 300},      {"+3", 300},    {"-24", -2400},  {"24", 2400},
      {"24.000", 2400}, {"0.145", 15}, {"-0.145", -15}, {"0.144999", 14}, {"-0.004", 0},
      {".5", 50},     {"7.", 700},     {"1.005", 101}, {"23.994", 2399}, {"23.995", 2400},
  };
  for (const Case& c : cases) {
    Parsed p = parse({"--pitch", c.text, "in.wav"});
    // Ends the test at once, because after a failed parse the pitch checked next would mean
    // nothing.
    ASSERT_EQ(p.result, ParseResult::kRun) << c.text << ": " << p.message;
    EXPECT_EQ(paramOption(p.options, kParamPitch), c.cents) << c.text;
  }
}

TEST(RenderOptions, BadValuesNameTheOptionAndItsRange) {
  struct Case {
    std::vector<const char*> args;
    const char* message;
  };
  // Range cases sit just outside a limit, such as 24 and 1001 for 25 to 1000. The others are
  // malformed: a leading space, an exponent, trailing letters, a lone point, or twenty digits that
  // must be refused before they overflow.
  const Case cases[] = {
      {{"--duration", "24", "in.wav"}, "--duration takes a whole number from 25 to 1000"},
      {{"--duration", "1001", "in.wav"}, "--duration takes a whole number from 25 to 1000"},
      {{"--duration", "1e2", "in.wav"}, "--duration takes a whole number from 25 to 1000"},
      {{"--duration", " 100", "in.wav"}, "--duration takes a whole number from 25 to 1000"},
      {{"--grain", "0", "in.wav"}, "--grain takes a whole number from 1 to 2000"},
      {{"--spacing", "-1", "in.wav"}, "--spacing takes a whole number from 0 to 100"},
      {{"--xfade=101", "in.wav"}, "--xfade takes a whole number from 0 to 100"},
      {{"--dur-rnd", "x", "in.wav"}, "--dur-rnd takes a whole number from 0 to 100"},
      {{"--pitch-rnd", "", "in.wav"}, "--pitch-rnd takes a whole number from 0 to 100"},
      {{"--grain-rnd", "99999999999999999999", "in.wav"},
       "--grain-rnd takes a whole number from 0 to 100"},
      {{"--pitch", "24.001", "in.wav"}, "--pitch takes semitones from -24 to 24"},
      {{"--pitch", "-25", "in.wav"}, "--pitch takes semitones from -24 to 24"},
      {{"--pitch", "3st", "in.wav"}, "--pitch takes semitones from -24 to 24"},
      {{"--pitch", ".", "in.wav"}, "--pitch takes semitones from -24 to 24"},
      {{"--seed", "4294967296", "in.wav"}, "--seed takes a whole number from 0 to 4294967295"},
      {{"--seed", "-1", "in.wav"}, "--seed takes a whole number from 0 to 4294967295"},
      {{"--curves=", "in.wav"}, "--curves needs a file name"},
      {{"in.wav", "--duration"}, "--duration needs a value"},
      {{"--speed", "2", "in.wav"}, "unknown option --speed"},
      {{"-x", "in.wav"}, "unknown option -x"},
      {{"--quiet=yes", "in.wav"}, "unknown option --quiet=yes"},
      {{}, "no input file given"},
      {{"-q"}, "no input file given"},
      {{"a.wav", "b.wav", "c.wav"}, "unexpected argument c.wav"},
      {{"--info", "a.wav", "b.wav"}, "--info takes an input file and no output"},
      {{"--curves", "-", "-", "out.wav"},
       "--curves - and input - cannot both read the standard input"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    EXPECT_EQ(p.result, ParseResult::kUsageError) << c.message;
    EXPECT_EQ(p.message, c.message);
  }
}

TEST(RenderOptions, HelpAndVersionWinOverEverythingElse) {
  EXPECT_EQ(parse({"-h"}).result, ParseResult::kHelp);
  // The duration of 0 is out of range, but parsing has already returned at --help and never reads
  // it.
  EXPECT_EQ(parse({"in.wav", "--help", "--duration", "0"}).result, ParseResult::kHelp);
  EXPECT_EQ(parse({"--version"}).result, ParseResult::kVersion);
}

TEST(RenderOptions, ADashAloneAndArgumentsAfterDoubleDashAreFiles) {
  // After "--" a leading dash no longer marks an option, so both names are taken as they are.
  Parsed p = parse({"--", "-in.wav", "--out.wav"});
  ASSERT_EQ(p.result, ParseResult::kRun) << p.message;
  EXPECT_STREQ(p.options.input, "-in.wav");
  EXPECT_STREQ(p.options.output, "--out.wav");

  // Without "--", a dash alone is still a file name and is passed on unchanged for the caller to
  // interpret.
  p = parse({"-", "out.wav"});
  ASSERT_EQ(p.result, ParseResult::kRun) << p.message;
  EXPECT_STREQ(p.options.input, "-");
}

TEST(RenderOptions, InfoTakesJustTheInput) {
  Parsed p = parse({"--info", "in.wav"});
  ASSERT_EQ(p.result, ParseResult::kRun);
  EXPECT_TRUE(p.options.info);
  EXPECT_STREQ(p.options.input, "in.wav");
}

}  // namespace
}  // namespace zem
