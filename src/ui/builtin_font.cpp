/*
 * Turns the glyph pictures and kerning rules into a one-bit-per-pixel strip holding the glyphs
 * side by side, with tables indexed by glyph slot. buildStrip places the glyphs first and draws
 * them afterwards, because the row size depends on the total width. buildKerning then flattens the
 * rules into byte triples. builtInFont keeps the result in a static object and hands out a
 * BitmapFont whose pointers lead into that same object.
 */
#include "ui/builtin_font.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ui/font_art.h"

namespace zem::ui {
namespace {

constexpr std::int32_t kFirstChar = 32;
constexpr std::int32_t kCharCount = 95;
constexpr std::uint8_t kExtraChars[] = {kDegreeSign};
constexpr std::int32_t kGlyphCount = kCharCount + 1;

// Maps a character code to its index in the glyph tables, or -1. 'A' (65) gives 33, and the degree
// sign takes the slot after the 95 regular ones.
std::int32_t glyphSlot(unsigned char code) {
  if (code >= kFirstChar && code < kFirstChar + kCharCount) return code - kFirstChar;
  return code == kDegreeSign ? kCharCount : -1;
}

// The rows of one picture: the lines after its first line break.
std::vector<std::string> artRows(const char* art) {
  std::vector<std::string> rows;
  const char* p = std::strchr(art, '\n');
  while (p && *p) {
    const char* end = std::strchr(p + 1, '\n');
    // A row counts only when a line break ends it, so text after the last break is dropped:
    // "\n#.\n.#\n" gives two rows.
    if (!end) break;
    rows.emplace_back(p + 1, end);
    p = end;
  }
  return rows;
}

struct BuiltFont {
  BitmapFont font;
  std::vector<std::uint8_t> bits;
  std::int16_t glyphX[kGlyphCount] = {};
  std::int8_t bearing[kGlyphCount] = {};
  std::uint8_t glyphWidth[kGlyphCount] = {};
  std::uint8_t advance[kGlyphCount] = {};
  std::vector<std::uint8_t> kerning;
};

void setBit(BuiltFont& b, std::int32_t x, std::int32_t y) {
  // The leftmost pixel is the high bit of its byte: x = 10 sets 0x20 in byte 1 of the row.
  b.bits[static_cast<std::size_t>(y * b.font.bytesPerRow + x / 8)] |=
      static_cast<std::uint8_t>(0x80 >> (x % 8));
}

void buildStrip(BuiltFont& b) {
  std::vector<std::vector<std::string>> pictures(kGlyphCount);
  std::int32_t stripWidth = 0;
  for (std::size_t i = 0; i < kGlyphArtCount; ++i) {
    const std::int32_t slot = glyphSlot(kGlyphArt[i].code);
    if (slot < 0) continue;
    std::vector<std::string> rows = artRows(kGlyphArt[i].art);
    // The first row sets the width for the whole picture; a longer row would draw into the next
    // glyph's columns.
    const auto width = static_cast<std::int32_t>(rows.empty() ? 0 : rows[0].size());
    const bool inked = std::any_of(rows.begin(), rows.end(), [](const std::string& r) {
      return r.find('#') != std::string::npos;
    });
    b.glyphX[slot] = static_cast<std::int16_t>(stripWidth);
    // A picture without ink takes no columns in the strip but still advances by its width plus
    // one.
    b.glyphWidth[slot] = static_cast<std::uint8_t>(inked ? width : 0);
    b.advance[slot] = static_cast<std::uint8_t>(width + 1);
    if (inked) stripWidth += width;
    pictures[static_cast<std::size_t>(slot)] = std::move(rows);
  }
  // Shared glyphs reuse the strip position of one already placed, so this must follow the loop
  // above. Both codes need a slot.
  for (std::size_t i = 0; i < kSharedGlyphCount; ++i) {
    const std::int32_t to = glyphSlot(kSharedGlyphs[i].code);
    const std::int32_t from = glyphSlot(kSharedGlyphs[i].sameAs);
    b.glyphX[to] = b.glyphX[from];
    b.glyphWidth[to] = b.glyphWidth[from];
    b.advance[to] = b.advance[from];
  }
  b.font.bitmapWidth = stripWidth;
  // Rows are padded to an even number of bytes: a strip 17 pixels wide takes 4.
  b.font.bytesPerRow = (stripWidth + 15) / 16 * 2;
  b.bits.assign(static_cast<std::size_t>(b.font.bytesPerRow * kGlyphCellHeight), 0);
  for (std::int32_t slot = 0; slot < kGlyphCount; ++slot) {
    // A shared slot has a width but no picture here, so its pixels are not drawn twice.
    const auto& rows = pictures[static_cast<std::size_t>(slot)];
    if (b.glyphWidth[slot] == 0) continue;
    for (std::int32_t y = 0; y < kGlyphCellHeight && y < static_cast<std::int32_t>(rows.size());
         ++y) {
      const std::string& row = rows[static_cast<std::size_t>(y)];
      for (std::int32_t x = 0; x < static_cast<std::int32_t>(row.size()); ++x) {
        if (row[static_cast<std::size_t>(x)] == '#') setBit(b, b.glyphX[slot] + x, y);
      }
    }
  }
}

void buildKerning(BuiltFont& b) {
  struct Triple {
    unsigned char first, second;
    std::int8_t amount;
  };
  std::vector<Triple> triples;
  for (std::size_t i = 0; i < kKerningRuleCount; ++i) {
    const KerningRule& rule = kKerningRules[i];
    for (const char* f = rule.firsts; *f; ++f) {
      for (const char* s = rule.seconds; *s; ++s) {
        // A rule covers each pairing of its two strings: firsts "AV" and seconds "ao" give four
        // triples.
        triples.push_back(
            {static_cast<unsigned char>(*f), static_cast<unsigned char>(*s), rule.amount});
      }
    }
  }
  // Groups the triples by first character; the stable sort keeps rule order within a group.
  std::stable_sort(triples.begin(), triples.end(),
                   [](const Triple& a, const Triple& c) { return a.first < c.first; });
  for (const Triple& t : triples) {
    b.kerning.push_back(t.first);
    b.kerning.push_back(t.second);
    b.kerning.push_back(static_cast<std::uint8_t>(t.amount));
  }
  b.font.kerningCount = static_cast<std::int32_t>(triples.size());
}

BuiltFont makeFont() {
  BuiltFont b;
  buildStrip(b);
  buildKerning(b);
  return b;
}

}  // namespace

const BitmapFont& builtInFont() {
  static BuiltFont built = makeFont();
  // The pointers are set here, not in makeFont, because the arrays lie inside the object and must
  // have their final address.
  BitmapFont& f = built.font;
  f.height = kGlyphCellHeight;
  f.topOffset = kGlyphTopOffset;
  f.bits = built.bits.data();
  f.firstChar = kFirstChar;
  f.charCount = kCharCount;
  f.extraChars = kExtraChars;
  f.extraCount = 1;
  f.glyphX = built.glyphX;
  f.bearing = built.bearing;
  f.glyphWidth = built.glyphWidth;
  f.advance = built.advance;
  f.kerning = built.kerning.data();
  return f;
}

}  // namespace zem::ui
