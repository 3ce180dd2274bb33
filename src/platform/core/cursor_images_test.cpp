/*
 * Checks the masks that systemCursorImage builds by reading single pixels back through maskPixel.
 * The cases cover the shape and hot spot of the pictures, sample pixels of the arrow, and ids that
 * have no picture. The arrow is also passed to createMonochromeCursor, which ties the mask layouts
 * of the two functions together.
 */
#include <gtest/gtest.h>

#include "platform/cursor.h"

namespace zem::platform {
namespace {

// (and, xor) of a pixel: (0, 0) black, (0, 1) white, (1, 0) transparent.
std::pair<int, int> maskPixel(const CursorImage& image, std::int32_t x, std::int32_t y) {
  const std::int32_t stride = (image.width + 15) / 16 * 2;
  const std::size_t byte = static_cast<std::size_t>(y * stride + x / 8);
  // The leftmost pixel is the highest bit, so x = 0 reads bit 7 and x = 9 reads bit 6 of the next
  // byte.
  const int bit = 7 - x % 8;
  return {(image.andMask[byte] >> bit) & 1, (image.xorMask[byte] >> bit) & 1};
}

TEST(CursorImages, EveryPictureIsRectangularWithAnOpaqueHotSpot) {
  for (std::uint32_t id :
       {kCursorArrow, kCursorHand, kCursorSizeWe, kCursorSizeNs, kCursorSizeAll}) {
    CursorImage image;
    ASSERT_TRUE(systemCursorImage(id, image)) << id;
    EXPECT_GE(image.width, 9) << id;
    EXPECT_LE(image.width, 32) << id;
    const std::size_t stride = static_cast<std::size_t>((image.width + 15) / 16 * 2);
    EXPECT_EQ(image.andMask.size(), stride * static_cast<std::size_t>(image.height));
    // These two must stop the test on failure, because maskPixel below indexes the masks with the
    // hot spot unchecked.
    ASSERT_LT(image.hotSpot.x, image.width);
    ASSERT_LT(image.hotSpot.y, image.height);
    EXPECT_EQ(maskPixel(image, image.hotSpot.x, image.hotSpot.y).first, 0)
        << "hot spot of " << id << " lies on a transparent pixel";
    // Padding bits beyond the width stay transparent.
    if (image.width % 16) {
      // Looks at the last padding column of the first row: 15 for the 12-column arrow, 31 for the
      // 17-column hand.
      EXPECT_EQ(maskPixel(image, (image.width + 15) / 16 * 16 - 1, 0), std::make_pair(1, 0));
    }
  }
}

TEST(CursorImages, TheArrowIsOutlinedInBlackAndFilledInWhite) {
  CursorImage arrow;
  ASSERT_TRUE(systemCursorImage(kCursorArrow, arrow));
  EXPECT_EQ(maskPixel(arrow, 0, 0), std::make_pair(0, 0));   // black tip
  EXPECT_EQ(maskPixel(arrow, 1, 2), std::make_pair(0, 1));   // white inside
  EXPECT_EQ(maskPixel(arrow, 11, 0), std::make_pair(1, 0));  // transparent
  Cursor copy = createMonochromeCursor(arrow.width, arrow.height, arrow.hotSpot,
                                       arrow.andMask.data(), arrow.xorMask.data());
  EXPECT_NE(copy, nullptr);
}

TEST(CursorImages, OtherIdsHaveNoPicture) {
  CursorImage image;
  EXPECT_FALSE(systemCursorImage(kCursorWait, image));
  EXPECT_FALSE(systemCursorImage(1, image));
}

}  // namespace
}  // namespace zem::platform
