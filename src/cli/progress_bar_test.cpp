/*
 * Compares the exact bytes the progress bar writes, caught in memory instead of on a terminal.
 */
#include "cli/progress_bar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zem {
namespace {

// Each test gets a bar of its own, not drawn yet, whose stream writes into text_.
class ProgressBarTest : public ::testing::Test {
 protected:
  void SetUp() override { bar_.out = open_memstream(&text_, &size_); }
  void TearDown() override {
    // The stream must be closed before its buffer is freed, since closing still writes to it.
    std::fclose(bar_.out);
    std::free(text_);
  }
  std::string drawn() {
    // A memory stream brings text_ and size_ up to date only on a flush or close.
    std::fflush(bar_.out);
    return std::string(text_, size_);
  }
  static std::string line(int hashes, const char* percent) {
    return "\r[" + std::string(hashes, '#') + std::string(kProgressBarWidth - hashes, '.') +
           "] " + percent;
  }
  ProgressBar bar_;
  char* text_ = nullptr;
  std::size_t size_ = 0;
};

// 0.004 is still 0 percent and 0.509 still 50, so five updates draw three times.
TEST_F(ProgressBarTest, RedrawsInPlaceOnlyWhenThePercentageChanges) {
  updateProgressBar(bar_, 0.0);
  updateProgressBar(bar_, 0.004);
  updateProgressBar(bar_, 0.5);
  updateProgressBar(bar_, 0.509);
  updateProgressBar(bar_, 1.0);
  finishProgressBar(bar_);
  EXPECT_EQ(drawn(), line(0, "  0%") + line(20, " 50%") + line(40, "100%") + "\n");
}

TEST_F(ProgressBarTest, ClampsFractionsOutsideZeroToOne) {
  updateProgressBar(bar_, -0.2);
  updateProgressBar(bar_, 1.7);
  EXPECT_EQ(drawn(), line(0, "  0%") + line(40, "100%"));
}

TEST_F(ProgressBarTest, FinishingAnUndrawnBarWritesNothing) {
  finishProgressBar(bar_);
  EXPECT_EQ(drawn(), "");
}

// The percentage stays at -1 because the update returns before storing it.
TEST(ProgressBar, WithoutAStreamNothingIsDrawn) {
  ProgressBar bar;
  updateProgressBar(bar, 0.5);
  finishProgressBar(bar);
  EXPECT_EQ(bar.percent, -1);
}

}  // namespace
}  // namespace zem
