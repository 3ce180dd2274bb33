#include "platform/desktop/sdl_cursor.h"

#include <SDL2/SDL_mouse.h>
#include <gtest/gtest.h>

namespace zem::platform {
namespace {

TEST(SdlCursor, ClassicIdentifiersMapToSdlCursors) {
  struct Case {
    std::uint32_t id;
    SDL_SystemCursor cursor;
  };
  const Case cases[] = {
      {32512, SDL_SYSTEM_CURSOR_ARROW},  {32649, SDL_SYSTEM_CURSOR_HAND},
      {32644, SDL_SYSTEM_CURSOR_SIZEWE}, {32645, SDL_SYSTEM_CURSOR_SIZENS},
      {32646, SDL_SYSTEM_CURSOR_SIZEALL}, {12345, SDL_SYSTEM_CURSOR_ARROW},
  };
  for (const Case& c : cases) EXPECT_EQ(sdlSystemCursorFor(c.id), c.cursor) << c.id;
}

TEST(SdlCursor, MaskPairsBecomeSdlBits) {
  // One row of 4 pixels covering the four classic combinations, padded to
  // 16 bits: AND 0 XOR 0 black, AND 0 XOR 1 white, AND 1 XOR 0 transparent,
  // AND 1 XOR 1 inverting.
  const std::uint8_t andMask[] = {0b0011'1111, 0xFF};
  const std::uint8_t xorMask[] = {0b0101'0000, 0x00};
  const SdlCursorBits bits = sdlCursorBitsFromMasks(andMask, xorMask, 2, 4, 1);
  ASSERT_EQ(bits.width, 8);
  ASSERT_EQ(bits.height, 1);
  // SDL: data 1 mask 1 black, data 0 mask 1 white, 0/0 transparent,
  // data 1 mask 0 inverting; the padding pixels stay transparent.
  EXPECT_EQ(bits.mask[0], 0b1100'0000);
  EXPECT_EQ(bits.data[0], 0b1001'0000);
}

TEST(SdlCursor, RowsArePaddedToBytesAndReadAtTheirStride) {
  // 9 x 2 in source rows of 2 bytes; SDL rows are 2 bytes (width raised to
  // 16). Row 0 is all black, row 1 transparent but for its ninth pixel,
  // which is white.
  const std::uint8_t andMask[] = {0x00, 0x00, 0xFF, 0x7F};
  const std::uint8_t xorMask[] = {0x00, 0x00, 0x00, 0x80};
  const SdlCursorBits bits = sdlCursorBitsFromMasks(andMask, xorMask, 2, 9, 2);
  ASSERT_EQ(bits.width, 16);
  ASSERT_EQ(bits.mask.size(), 4u);
  EXPECT_EQ(bits.mask[0], 0xFF);
  EXPECT_EQ(bits.mask[1], 0x80);
  EXPECT_EQ(bits.data[0], 0xFF);
  EXPECT_EQ(bits.data[1], 0x80);
  EXPECT_EQ(bits.mask[2], 0x00);
  EXPECT_EQ(bits.mask[3], 0x80);
  EXPECT_EQ(bits.data[2], 0x00);
  EXPECT_EQ(bits.data[3], 0x00);
}

TEST(SdlCursor, EmptyOrOverlongRowsGiveNoBits) {
  const std::uint8_t none[] = {0};
  // 9 pixels do not fit rows of one byte.
  EXPECT_EQ(sdlCursorBitsFromMasks(none, none, 1, 9, 1).width, 0);
  EXPECT_EQ(sdlCursorBitsFromMasks(none, none, 1, 0, 1).width, 0);
  EXPECT_EQ(sdlCursorBitsFromMasks(none, none, 1, 1, 0).width, 0);
}

}  // namespace
}  // namespace zem::platform
