#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "test/temp_dir.h"

namespace zem::platform::headless {
namespace {

// ImageMagick reads the file independently of our encoder.
constexpr const char* kNoImageMagick =
    "ImageMagick is not installed (Debian package imagemagick); it reads the PNG back";

bool imageMagickInstalled() { return std::system("command -v convert > /dev/null 2>&1") == 0; }

std::string describeWithImageMagick(const std::string& path) {
  std::string command = "convert '" + path + "' -depth 8 txt:- 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
}

TEST(PngWriter, ImageMagickReadsBackEveryPixel) {
  if (!imageMagickInstalled()) GTEST_SKIP() << kNoImageMagick;
  Surface s;
  ASSERT_TRUE(createSurface(s, 3, 2));
  setPixel(canvasFor(s), 0, 0, rgb(255, 0, 0));
  setPixel(canvasFor(s), 1, 0, rgb(0, 128, 0));
  setPixel(canvasFor(s), 2, 0, rgb(0, 0, 255));
  setPixel(canvasFor(s), 0, 1, rgb(1, 2, 3));
  setPixel(canvasFor(s), 2, 1, rgb(255, 255, 255));
  const test::TempDir dir("zem_png_writer");
  const std::string path = dir.file("pixels.png");
  ASSERT_TRUE(savePng(s, path.c_str()));
  const std::string text = describeWithImageMagick(path);
  std::remove(path.c_str());
  for (const char* expected : {"0,0: (255,0,0)", "1,0: (0,128,0)", "2,0: (0,0,255)", "0,1: (1,2,3)",
                               "1,1: (0,0,0)", "2,1: (255,255,255)"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  }
}

TEST(PngWriter, WithAlphaEveryPixelKeepsItsOpacity) {
  if (!imageMagickInstalled()) GTEST_SKIP() << kNoImageMagick;
  Surface s;
  ASSERT_TRUE(createSurface(s, 3, 1));
  s.pixels = {rgba(255, 0, 0, 255), rgba(0, 128, 0, 128), rgba(1, 2, 3, 0)};
  const test::TempDir dir("zem_png_writer");
  const std::string path = dir.file("alpha.png");
  ASSERT_TRUE(savePngWithAlpha(s, path.c_str()));
  const std::string text = describeWithImageMagick(path);
  for (const char* expected : {"0,0: (255,0,0,255)", "1,0: (0,128,0,128)", "2,0: (1,2,3,0)"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  }
}

TEST(PngWriter, LargeImagesSpanSeveralStoredBlocks) {
  if (!imageMagickInstalled()) GTEST_SKIP() << kNoImageMagick;
  Surface s;
  ASSERT_TRUE(createSurface(s, 200, 150));  // 90,150 bytes of rows: two blocks
  fillRect(canvasFor(s), {0, 0, 200, 150}, rgb(10, 20, 30));
  setPixel(canvasFor(s), 199, 149, rgb(250, 240, 230));
  const test::TempDir dir("zem_png_writer");
  const std::string path = dir.file("large.png");
  ASSERT_TRUE(savePng(s, path.c_str()));
  const std::string text = describeWithImageMagick(path);
  std::remove(path.c_str());
  EXPECT_NE(text.find("199,149: (250,240,230)"), std::string::npos);
  EXPECT_NE(text.find("100,100: (10,20,30)"), std::string::npos);
}

TEST(PngWriter, FailsForEmptySurfacesAndUnwritablePaths) {
  Surface empty;
  const test::TempDir dir("zem_png_writer");
  EXPECT_FALSE(savePng(empty, dir.file("empty.png").c_str()));
  Surface s;
  ASSERT_TRUE(createSurface(s, 1, 1));
  EXPECT_FALSE(savePng(s, "/nonexistent-directory/x.png"));
}

}  // namespace
}  // namespace zem::platform::headless
