#include "cli/play_position.h"

#include <gtest/gtest.h>

#include <string>

namespace zem {
namespace {

TEST(PlayPosition, ShowsMinutesSecondsAndTenthsOfPositionAndLength) {
  struct Case {
    double seconds;
    double length;
    const char* text;
  };
  const Case cases[] = {
      {0.0, 0.0, "0:00.0 / 0:00.0"},
      {0.05, 10.0, "0:00.0 / 0:10.0"},  // tenths are rounded down
      {12.34, 75.99, "0:12.3 / 1:15.9"},
      {-1.0, 3.0, "0:00.0 / 0:03.0"},  // a clock that has not started
      {4.0, 3.0, "0:03.0 / 0:03.0"},   // the device's delay at the end
      {3725.5, 4000.0, "62:05.5 / 66:40.0"},
  };
  for (const Case& c : cases) {
    char out[64];
    formatPlayPosition(out, sizeof out, c.seconds, c.length);
    EXPECT_EQ(std::string(out), c.text) << c.seconds;
  }
}

}  // namespace
}  // namespace zem
