/*
 * Checks the source name cut from a path and the full output name built from it. The name outlives
 * each test, so the tests set it again before using it, except the first, which needs it
 * untouched. Parameter changes show in the output only after buildSnapshot.
 */
#include "audio/output_name.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/param_store.h"
#include "audio/settings_snapshot.h"

namespace zem {
namespace {

std::string outputName() {
  char name[260];
  defaultOutputName(name, sizeof name);
  return name;
}

// Runs first in this file: nothing has been loaded yet.
TEST(DefaultOutputName, SaysAudioBeforeAnyLoad) {
  // The default grain is 80 ms, which at 44100 Hz is 80 * 44.1 = 3528 frames.
  storeParamDefaults();
  buildSnapshot();
  EXPECT_EQ(outputName(), "audio_100-0-3528.wav");
}

TEST(SourceName, IsTheLowerCasedFileNameUpToItsLastDot) {
  struct Case {
    const char* path;
    const char* name;
  };
  const Case cases[] = {
      {"/home/me/Drums.wav", "drums"},
      {"Take.Five.WAV", "take.five"},
      {"C:\\samples\\Kick.wav", "kick"},
      {"mixed/dirs\\Snare.WAV", "snare"},
      {"/music.d/NoExtension", "noextension"},
      {"/a/AVeryLongFileNameIndeed.wav", "averylongfilenam"},
      {"/a/ExactlySixteen16.wav", "exactlysixteen16"},
      {"/a/.wav", ""},
      {"/a/dir/", ""},
      // 15 ASCII bytes and a two-byte character: the character cannot be
      // halved, so it goes.
      {"/a/fifteen-chars-X\xc3\xa9.wav", "fifteen-chars-x"},
      {"/a/\xc3\x89t\xc3\xa9.wav", "\xc3\x89t\xc3\xa9"},
  };
  // Each path replaces the name left by the one before, so the empty results also show that old
  // text is gone.
  for (const Case& c : cases) {
    setSourceName(c.path);
    EXPECT_STREQ(sourceName(), c.name) << c.path;
  }
}

TEST(DefaultOutputName, JoinsTheNameWithTheLatestSnapshotsValues) {
  struct Case {
    std::int32_t duration;
    std::int32_t pitchCents;
    std::int32_t grainMs;
    const char* name;
  };
  // At 44100 Hz with nothing loaded; 1 ms is 44.1 frames.
  const Case cases[] = {
      {100, 0, 80, "drums_100-0-3528.wav"},
      {100, -350, 80, "drums_100--3.5-3528.wav"},
      {250, 1201, 1, "drums_250-12.01-44.wav"},
      {25, -2400, 2000, "drums_25--24-88200.wav"},
      {1000, 5, 33, "drums_1000-0.05-1455.wav"},
  };
  setCurrentSource(nullptr);
  setSourceName("/x/Drums.wav");
  for (const Case& c : cases) {
    // Starting from the defaults keeps one case from leaking into the next. The grain prints as
    // whole frames: 33 ms is 1455.3 frames and gives 1455.
    storeParamDefaults();
    setParamValue(kParamDuration, c.duration);
    setParamValue(kParamPitch, c.pitchCents);
    setParamValue(kParamGrain, c.grainMs);
    buildSnapshot();
    EXPECT_EQ(outputName(), c.name);
  }
}

TEST(DefaultOutputName, UsesTheValuesOfTheLatestSnapshotNotTheStore) {
  setSourceName("Drums.wav");
  storeParamDefaults();
  buildSnapshot();
  // This reaches the store but no snapshot, so the name keeps 100.
  setParamValue(kParamDuration, 400);
  EXPECT_EQ(outputName(), "drums_100-0-3528.wav");
}

TEST(DefaultOutputName, TruncatesToTheBuffer) {
  setSourceName("Drums.wav");
  storeParamDefaults();
  buildSnapshot();
  // Eight bytes hold seven characters and the terminator.
  char name[8];
  defaultOutputName(name, sizeof name);
  EXPECT_STREQ(name, "drums_1");
}

}  // namespace
}  // namespace zem
