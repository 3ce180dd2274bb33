/*
 * Checks the curve parser and loader by their return values, messages and resulting curves. Most
 * tests go through parse(), which hands a string to parseCurvesText together with a freshly reset
 * set; the loading tests give loadCurvesFile a path to a real file or to a pipe. Most refusals are
 * compared by their whole message, line number included, so rewording a message in the parser
 * means changing it here too.
 */
#include "cli/curves_file.h"
#include "test/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace zem {
namespace {

using namespace std::string_literals;

// Owns the set, so references into it hold only until the Result is destroyed or assigned anew.
struct Result {
  bool ok;
  std::string message;
  std::unique_ptr<CurveSet> set;
};

// Passes the length explicitly, so that text with a NUL byte inside reaches the parser whole. The
// message starts empty because a success writes none.
Result parse(const std::string& text) {
  Result result{false, "", std::make_unique<CurveSet>()};
  resetCurveSet(*result.set);
  char message[kCurvesMessageSize] = "";
  result.ok = parseCurvesText(text.data(), text.size(), *result.set, message);
  result.message = message;
  return result;
}

// A failed ASSERT leaves only this helper; the calling test goes on.
void expectResetCurve(const Curve& curve) {
  ASSERT_EQ(curve.count, 2);
  EXPECT_EQ(curve.selected, -1);
  EXPECT_EQ(curve.points[0].x, 0.0);
  EXPECT_EQ(curve.points[1].x, 1.0);
  EXPECT_EQ(curve.points[0].y, 0.0);
  EXPECT_EQ(curve.points[1].y, 0.0);
}

// The lines of two curves are interleaved, which works because the parser keeps the count, the
// previous x and the end of each curve apart. The text also has tabs, runs of blanks, a carriage
// return before a newline and a last line without a newline.
TEST(CurvesFile, ReadsPointsShapesAndLeavesUnmentionedCurvesReset) {
  Result r = parse(
      "# a rise in pitch, then a fall\n"
      "\n"
      "pitch 0 -0.5 smooth\n"
      "duration 0 1 exp\n"
      "  pitch   0.25\t0.75 log  \r\n"
      "pitch 1 0.5 linear\n"
      "   # indented comment\n"
      "duration 1 -1 linear");
  ASSERT_TRUE(r.ok) << r.message;
  const Curve& pitch = r.set->curves[kPitchCurve];
  ASSERT_EQ(pitch.count, 3);
  EXPECT_EQ(pitch.selected, -1);
  EXPECT_EQ(pitch.points[0].x, 0.0);
  EXPECT_EQ(pitch.points[0].y, -0.5);
  EXPECT_EQ(pitch.points[0].shape, kShapeSmooth);
  EXPECT_EQ(pitch.points[1].x, 0.25);
  EXPECT_EQ(pitch.points[1].y, 0.75);
  EXPECT_EQ(pitch.points[1].shape, kShapeLog);
  EXPECT_EQ(pitch.points[2].x, 1.0);
  EXPECT_EQ(pitch.points[2].shape, kShapeLinear);
  const Curve& duration = r.set->curves[kDurationCurve];
  ASSERT_EQ(duration.count, 2);
  EXPECT_EQ(duration.points[0].y, 1.0);
  EXPECT_EQ(duration.points[0].shape, kShapeExp);
  EXPECT_EQ(duration.points[1].y, -1.0);
  expectResetCurve(r.set->curves[kGrainCurve]);
  EXPECT_EQ(r.set->currentCurve, 0);
  EXPECT_EQ(r.set->dragState, 0);
}

// With no curve mentioned, the final check for an end at x 1 has nothing to refuse.
TEST(CurvesFile, AnEmptyFileGivesTheResetCurves) {
  Result r = parse("# nothing here\n\n");
  ASSERT_TRUE(r.ok) << r.message;
  for (const Curve& curve : r.set->curves) expectResetCurve(curve);
}

// 63 points from x 0 to 0.00062 and one at x 1 make the full 64. Neighbours written 0.00001 apart
// may differ by a hair less in binary, which the parser's slack of 1e-12 lets pass.
TEST(CurvesFile, HoldsSixtyFourPointsAndTheSmallestGap) {
  std::string text;
  char line[64];
  for (int i = 0; i < 63; ++i) {
    std::snprintf(line, sizeof line, "grain %.5f 0 linear\n", i * 0.00001);
    text += line;
  }
  text += "grain 1 0 linear\n";
  Result r = parse(text);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.set->curves[kGrainCurve].count, 64);
}

TEST(CurvesFile, RefusesABrokenRuleWithItsLineNumber) {
  struct Case {
    // A std::string, so that the case with a NUL inside keeps its full length; as a plain C string
    // it would stop there and the parser would complain of a shape "li" instead.
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"pitch 0 0\n", "line 1: expected \"curve x y shape\""},
      {"pitch 0 0 linear extra\n", "line 1: expected \"curve x y shape\""},
      {"# c\nspeed 0 0 linear\n", "line 2: unknown curve \"speed\" (pitch, duration or grain)"},
      {"Pitch 0 0 linear\n", "line 1: unknown curve \"Pitch\" (pitch, duration or grain)"},
      {"pitch 0 0 cubic\n", "line 1: unknown shape \"cubic\" (linear, log, exp or smooth)"},
      {"pitch -0.1 0 linear\n", "line 1: x must be a number from 0 to 1"},
      {"pitch 0 0 linear\npitch 1.5 0 linear\n", "line 2: x must be a number from 0 to 1"},
      {"pitch 0 0x linear\n", "line 1: y must be a number from -1 to 1"},
      {"pitch 0 0x0 linear\n", "line 1: y must be a number from -1 to 1"},
      {"pitch 0x0 0 linear\n", "line 1: x must be a number from 0 to 1"},
      {"pitch 0 0 linear\npitch 0x1p0 0 linear\n", "line 2: x must be a number from 0 to 1"},
      {"pitch 0 inf linear\n", "line 1: y must be a number from -1 to 1"},
      // Only a mark at the very start is one; the line count is not moved.
      {"\xEF\xBB\xBFspeed 0 0 linear\n",
       "line 1: unknown curve \"speed\" (pitch, duration or grain)"},
      {"# c\n\xEF\xBB\xBFpitch 0 0 linear\n",
       "line 2: unknown curve \"\xEF\xBB\xBFpitch\" (pitch, duration or grain)"},
      {"pitch 0 nan linear\n", "line 1: y must be a number from -1 to 1"},
      {"pitch 0 -1.01 linear\n", "line 1: y must be a number from -1 to 1"},
      {"pitch 0.1 0 linear\npitch 1 0 linear\n", "line 1: the first pitch point must be at x 0"},
      {"grain 0 0 linear\n\ngrain 0.5 0 linear\ngrain 0.4 0 linear\n",
       "line 4: x must be at least 0.00001 above the previous grain point"},
      {"grain 0 0 linear\ngrain 0.5 0 linear\ngrain 0.500009 0 linear\ngrain 1 0 linear\n",
       "line 3: x must be at least 0.00001 above the previous grain point"},
      {"grain 0 0 linear\ngrain 0 0 linear\n",
       "line 2: x must be at least 0.00001 above the previous grain point"},
      {"duration 0 0 linear\nduration 1 0 linear\nduration 1 0 linear\n",
       "line 3: the duration curve already ended at x 1"},
      {"pitch 0 0 linear\ngrain 0 0 linear\npitch 0.5 0 log\ngrain 1 0 linear\n",
       "line 3: the pitch curve must end at x 1"},
      {"duration 0 0 linear\n", "line 1: the duration curve must end at x 1"},
      {"pitch 0 0 linear\npitch 1 0 li\0near\n"s, "line 2: not a text line"},
  };
  for (const Case& c : cases) {
    Result r = parse(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.message, c.message) << c.text;
  }
}

TEST(CurvesFile, RefusesASixtyFifthPoint) {
  std::string text;
  char line[64];
  for (int i = 0; i < 64; ++i) {
    std::snprintf(line, sizeof line, "pitch %.4f 0 linear\n", i * 0.001);
    text += line;
  }
  text += "pitch 1 0 linear\n";
  Result r = parse(text);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "line 65: the pitch curve has more than 64 points");
}

// Both pitch lines are already accepted when grain turns out to have no end, so this would catch a
// parser that wrote straight into the caller's set. The y of 0.25 differs from the reset value, so
// a mere reset of the set would show as well.
TEST(CurvesFile, ARefusedFileLeavesTheCurvesAlone) {
  auto set = std::make_unique<CurveSet>();
  resetCurveSet(*set);
  set->curves[kPitchCurve].points[1].y = 0.25;
  const std::string text = "pitch 0 1 linear\npitch 1 1 linear\ngrain 0 0 linear\n";
  char message[kCurvesMessageSize];
  EXPECT_FALSE(parseCurvesText(text.data(), text.size(), *set, message));
  EXPECT_EQ(set->curves[kPitchCurve].points[0].y, 0.0);
  EXPECT_EQ(set->curves[kPitchCurve].points[1].y, 0.25);
}

// The limit is 255 bytes without the newline. The 16 characters and 300 blanks make 316, refused
// although they hold four proper words.
TEST(CurvesFile, LongLinesAreRefusedButLongCommentsAreNot) {
  std::string text = "pitch 0 0 linear" + std::string(300, ' ') + "\n";
  Result r = parse(text);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "line 1: line too long");

  r = parse("  # " + std::string(1000, '-') + "\npitch 0 0.5 linear\npitch 1 0.5 linear\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.set->curves[kPitchCurve].points[0].y, 0.5);
}

TEST(CurvesFile, AByteOrderMarkAtTheStartIsIgnored) {
  Result r = parse("\xEF\xBB\xBFpitch 0 0.25 exp\npitch 1 0.5 linear\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.set->curves[kPitchCurve].points[0].y, 0.25);
  EXPECT_EQ(r.set->curves[kPitchCurve].points[0].shape, kShapeExp);
  // The mark alone leaves nothing to read, which counts as an empty file.
  EXPECT_TRUE(parse("\xEF\xBB\xBF").ok);
}

TEST(CurvesFile, LoadsFromAFileOrSaysWhyNot) {
  const test::TempDir dir("zem_curves");
  const std::string file = dir.write("sweep.txt", "pitch 0 0.5 linear\npitch 1 0.5 linear\n");
  const char* path = file.c_str();

  auto set = std::make_unique<CurveSet>();
  char message[kCurvesMessageSize];
  EXPECT_TRUE(loadCurvesFile(path, *set, message)) << message;
  EXPECT_EQ(set->curves[kPitchCurve].points[1].y, 0.5);
  // With the file gone the same path fails in open, and the reason in brackets is the system's
  // text for ENOENT.
  unlink(path);

  EXPECT_FALSE(loadCurvesFile(path, *set, message));
  EXPECT_STREQ(message, "cannot open file (No such file or directory)");

  // Up to the limit a file is read whole, however it is made up; one byte more
  // is refused.
  std::string big = "pitch 0 0.25 linear\npitch 1 0.25 linear\n# ";
  // The size so far and the final newline are taken off, so the file comes to exactly
  // kMaxCurvesFileSize bytes. The dashes continue a comment, which the line limit does not touch.
  big += std::string(kMaxCurvesFileSize - big.size() - 1, '-') + "\n";
  EXPECT_TRUE(loadCurvesFile(dir.write("big.txt", big).c_str(), *set, message)) << message;
  EXPECT_EQ(set->curves[kPitchCurve].points[1].y, 0.25);
  // The extra newline is only a blank line to the parser, so nothing but the size can be the
  // reason for the refusal.
  EXPECT_FALSE(loadCurvesFile(dir.write("bigger.txt", big + "\n").c_str(), *set, message));
  EXPECT_STREQ(message, "curves file too large");
}

// A pipe has no size to ask for: it is read to its end.
TEST(CurvesFile, LoadsFromAPipe) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string text = "grain 0 -0.5 log\ngrain 1 0.5 linear\n";
  // The few bytes fit into the pipe's buffer, so this write does not wait for a reader.
  ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // Without this the loader would wait for ever, as a pipe ends only when its last writer has
  // closed it.
  close(ends[1]);
  auto set = std::make_unique<CurveSet>();
  resetCurveSet(*set);
  char message[kCurvesMessageSize];
  // The loader opens the pipe by this name and closes its own descriptor; ends[0] must stay open
  // until then and is closed here.
  const std::string path = "/dev/fd/" + std::to_string(ends[0]);
  EXPECT_TRUE(loadCurvesFile(path.c_str(), *set, message)) << message;
  close(ends[0]);
  EXPECT_EQ(set->curves[kGrainCurve].points[0].y, -0.5);
  EXPECT_EQ(set->curves[kGrainCurve].points[1].y, 0.5);
}

}  // namespace
}  // namespace zem
