/*
 * Checks the parameter table, its slider texts and the value store that takes its defaults. The
 * store is shared by the tests and not reset between them, so each store test first writes what it
 * later reads.
 */
#include "audio/param_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "audio/param_store.h"

namespace zem {
namespace {

TEST(ParamTable, RowsAreInPanelOrderAndFoundById) {
  // Written as plain numbers, so a changed id constant fails here too.
  const std::int32_t ids[kParamDefCount] = {106, 107, 108, 123, 124, 120, 121, 122};
  const char* labels[kParamDefCount] = {"duration", "pitch",   "grain",     "spacing",
                                        "xfade",    "dur rnd", "pitch rnd", "grain rnd"};
  for (int i = 0; i < kParamDefCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kParamDefs[i].id, ids[i]);
    EXPECT_STREQ(kParamDefs[i].label, labels[i]);
    // Comparing addresses shows that the lookup returns the table's own row, and that no earlier
    // row has the same id.
    EXPECT_EQ(findParamDef(ids[i]), &kParamDefs[i]);
    EXPECT_LE(kParamDefs[i].min, kParamDefs[i].defaultValue);
    EXPECT_LE(kParamDefs[i].defaultValue, kParamDefs[i].max);
  }
  // Only pitch is centred: its bar grows from the middle of the track.
  EXPECT_EQ(findParamDef(kParamPitch)->centred, 1);
  EXPECT_EQ(findParamDef(kParamDuration)->centred, 0);
}

// Ids 101, 110, 111 and 117 can hold a value in the store yet have no row; the others lie outside
// its range.
TEST(ParamTable, IdsWithoutARowFindNothing) {
  for (std::int32_t id : {0, 100, 101, 110, 111, 117, 125, -106}) {
    EXPECT_EQ(findParamDef(id), nullptr) << id;
  }
}

TEST(ParamTable, SliderTexts) {
  struct Case {
    std::int32_t id;
    std::int32_t value;
    const char* text;
  };
  const Case cases[] = {
      {kParamDuration, 100, "100%"},
      {kParamDuration, 25, "25%"},
      {kParamXfade, 0, "0%"},
      {kParamGrain, 80, "80ms"},
      {kParamGrain, 2000, "2000ms"},
      {kParamPitch, 0, "0st"},
      {kParamPitch, 1200, "+12st"},
      {kParamPitch, -350, "-3.50st"},
      {kParamPitch, 5, "+0.05st"},
      {kParamPitch, -2400, "-24st"},
      {kParamPitch, 2399, "+23.99st"},
      {kParamPitch, -1, "-0.01st"},
      {kParamPitch, 100, "+1st"},
      {kParamPitch, -10, "-0.10st"},
      {kParamPitch, INT_MIN, "-21474836.48st"},
  };
  for (const Case& c : cases) {
    char text[kParamTextSize];
    // A case needs an id with a row, since the lookup result is dereferenced at once.
    formatParamText(*findParamDef(c.id), c.value, text);
    EXPECT_EQ(std::string(text), c.text) << c.id << " " << c.value;
  }
}

TEST(ParamStore, OnlyIds101To124AreStored) {
  setParamValue(101, 7);
  setParamValue(124, -9);
  EXPECT_EQ(paramValue(101), 7);
  EXPECT_EQ(paramValue(124), -9);
  for (std::int32_t id : {100, 125, -1, INT_MIN, INT_MAX}) {
    setParamValue(id, 55);
    EXPECT_EQ(paramValue(id), 0) << id;
  }
  // Writes outside the range must not land in a neighbour.
  EXPECT_EQ(paramValue(101), 7);
  EXPECT_EQ(paramValue(124), -9);
}

TEST(ParamStore, DefaultsAreTheRowsPlusInterpolationOn) {
  // Both values start away from their defaults, so the checks pass only if storeParamDefaults
  // writes them. Interpolation has no row, so the loop over the table does not cover it.
  setParamValue(kParamInterpolation, 0);
  setParamValue(kParamDuration, 999);
  storeParamDefaults();
  for (const ParamDef& row : kParamDefs) EXPECT_EQ(paramValue(row.id), row.defaultValue);
  EXPECT_EQ(paramValue(kParamDuration), 100);
  EXPECT_EQ(paramValue(kParamGrain), 80);
  EXPECT_EQ(paramValue(kParamXfade), 100);
  EXPECT_EQ(paramValue(kParamInterpolation), 1);
}

}  // namespace
}  // namespace zem
