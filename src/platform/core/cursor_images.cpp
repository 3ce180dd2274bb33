// Two-colour pictures of the system cursors: '#' black, 'o' white, '.'
// transparent. Hot spots are marked by their position in the table.

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/cursor.h"

namespace zem::platform {

namespace {

// The width is not stored here; systemCursorImage measures it from the rows, and height must equal
// the number of strings behind rows.
struct Picture {
  std::uint32_t id;
  Point hotSpot;
  const char* const* rows;
  std::int32_t height;
};

// clang-format off
constexpr const char* kArrow[] = {
    "#...........",
    "##..........",
    "#o#.........",
    "#oo#........",
    "#ooo#.......",
    "#oooo#......",
    "#ooooo#.....",
    "#oooooo#....",
    "#ooooooo#...",
    "#oooooooo#..",
    "#ooooo#####.",
    "#oo#oo#.....",
    "#o#.#oo#....",
    "##..#oo#....",
    ".....#oo#...",
    ".....#oo#...",
    "......#oo#..",
    "......#oo#..",
    ".......##...",
};

constexpr const char* kHand[] = {
    ".....##..........",
    "....#oo#.........",
    "....#oo#.........",
    "....#oo#.........",
    "....#oo###.......",
    "....#oo#oo###....",
    "....#oo#oo#oo##..",
    ".##.#oo#oo#oo#o#.",
    "#oo##oooooooo#o#.",
    "#ooo#ooooooooooo#",
    ".#oooooooooooooo#",
    "..#ooooooooooooo#",
    "..#oooooooooooo#.",
    "...#ooooooooooo#.",
    "....#ooooooooo#..",
    ".....#oooooooo#..",
    ".....##########..",
};

// 17 columns by 9 rows, so the hot spot {8, 4} in the table is the exact centre. Resizing a
// picture means adjusting its hot spot too.
constexpr const char* kSizeWe[] = {
    "....#.......#....",
    "...##.......##...",
    "..#o#########o#..",
    ".#ooooooooooooo#.",
    "#ooooooooooooooo#",
    ".#ooooooooooooo#.",
    "..#o#########o#..",
    "...##.......##...",
    "....#.......#....",
};

constexpr const char* kSizeNs[] = {
    "....#....",
    "...#o#...",
    "..#ooo#..",
    ".#ooooo#.",
    "####o####",
    "...#o#...",
    "...#o#...",
    "...#o#...",
    "...#o#...",
    "...#o#...",
    "...#o#...",
    "...#o#...",
    "####o####",
    ".#ooooo#.",
    "..#ooo#..",
    "...#o#...",
    "....#....",
};

constexpr const char* kSizeAll[] = {
    "........#........",
    ".......#o#.......",
    "......#ooo#......",
    ".....#ooooo#.....",
    "....####o####....",
    "...#...#o#...#...",
    "..##...#o#...##..",
    ".#o#####o#####o#.",
    "#ooooooooooooooo#",
    ".#o#####o#####o#.",
    "..##...#o#...##..",
    "...#...#o#...#...",
    "....####o####....",
    ".....#ooooo#.....",
    "......#ooo#......",
    ".......#o#.......",
    "........#........",
};
// clang-format on

constexpr Picture kPictures[] = {
    {kCursorArrow, {0, 0}, kArrow, static_cast<std::int32_t>(std::size(kArrow))},
    {kCursorHand, {5, 0}, kHand, static_cast<std::int32_t>(std::size(kHand))},
    {kCursorSizeWe, {8, 4}, kSizeWe, static_cast<std::int32_t>(std::size(kSizeWe))},
    {kCursorSizeNs, {4, 8}, kSizeNs, static_cast<std::int32_t>(std::size(kSizeNs))},
    {kCursorSizeAll, {8, 8}, kSizeAll, static_cast<std::int32_t>(std::size(kSizeAll))},
};

}  // namespace

// Turns a text picture into two one-bit masks with the leftmost pixel in the highest bit. An id
// without a picture returns false and leaves out untouched.
bool systemCursorImage(std::uint32_t id, CursorImage& out) {
  for (const Picture& p : kPictures) {
    if (p.id != id) continue;
    // The longest row sets the width, so a shorter row would simply end in transparent pixels.
    std::int32_t width = 0;
    for (std::int32_t y = 0; y < p.height; ++y) {
      width = std::max(width, static_cast<std::int32_t>(std::strlen(p.rows[y])));
    }
    // Rows are padded to 16 bits, the layout createMonochromeCursor reads: the 12 columns of the
    // arrow take 2 bytes, the 17 of the hand take 4.
    const std::int32_t stride = (width + 15) / 16 * 2;
    out.width = width;
    out.height = p.height;
    out.hotSpot = p.hotSpot;
    // Starting with the AND mask all ones and the XOR mask all zeros makes every pixel
    // transparent, padding included, so '.' needs no work below.
    out.andMask.assign(static_cast<std::size_t>(stride * p.height), 0xFF);
    out.xorMask.assign(static_cast<std::size_t>(stride * p.height), 0x00);
    for (std::int32_t y = 0; y < p.height; ++y) {
      for (std::int32_t x = 0; p.rows[y][x]; ++x) {
        const char c = p.rows[y][x];
        if (c == '.') continue;
        // For x = 10, y = 2 and a stride of 2 this is byte 2 * 2 + 1 = 5, and the bit is 0x80 >> 2
        // = 0x20.
        const std::size_t byte = static_cast<std::size_t>(y * stride + x / 8);
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.andMask[byte] &= static_cast<std::uint8_t>(~bit);
        // Both colours clear the AND bit; only white also sets the XOR bit, so '#' stays at (0,
        // 0).
        if (c == 'o') out.xorMask[byte] |= bit;
      }
    }
    return true;
  }
  return false;
}

}  // namespace zem::platform
