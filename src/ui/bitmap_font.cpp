/*
 * Turns a font description into tables indexed directly by byte value, so measuring and placing
 * text need no glyph search. Everything lives in the single gFont, which loadBitmapFont fills,
 * unloadBitmapFont clears and the other functions read without locking. Until a font is loaded the
 * tables are zero, so widths come out as 0 and the strip is an empty mask.
 */
#include "ui/bitmap_font.h"

#include <algorithm>
#include <cstring>

namespace zem::ui {
namespace {

constexpr std::int32_t kMaxKerningPairs = 512;

struct KerningPair {
  std::uint16_t first = 0;
  std::uint16_t second = 0;
  std::int32_t amount = 0;
};

struct LoadedFont {
  const BitmapFont* font = nullptr;
  std::int16_t glyphX[256] = {};
  std::int8_t bearing[256] = {};
  std::uint8_t glyphWidth[256] = {};
  std::int32_t advance[256] = {};
  KerningPair pairs[kMaxKerningPairs] = {};
  std::int32_t pairCount = 0;
  // pairs of first character c lie in [index[c], index[c + 1])
  std::int32_t index[257] = {};
  std::int32_t height = 0;
  std::int32_t topOffset = 0;
};

LoadedFont gFont;

// The glyph drawn for a code: its own, an extra one, the underscore for any
// other printable code, none for control codes outside the range.
std::int32_t glyphIndexOf(const BitmapFont& font, std::int32_t code) {
  if (code >= font.firstChar && code < font.firstChar + font.charCount) {
    return code - font.firstChar;
  }
  for (std::int32_t i = 0; i < font.extraCount; ++i) {
    if (font.extraChars[i] == code) return font.charCount + i;
  }
  if (code >= 32) return '_' - font.firstChar;
  return -1;
}

// One sweep over the pairs, which must be sorted by first character. With first characters 65, 65
// and 84, index[65] is 0, index[66] to index[84] are 2 and index[85] is 3. Going up to 256 gives
// character 255 an end as well.
void rebuildKerningIndex() {
  std::int32_t p = 0;
  for (std::int32_t c = 0; c <= 256; ++c) {
    while (p < gFont.pairCount && gFont.pairs[p].first < c) ++p;
    gFont.index[c] = p;
  }
}

}  // namespace

bool loadBitmapFont(const BitmapFont& font) {
  // Checked before the reset, so a refused font leaves an earlier one loaded.
  if (font.bits == nullptr || font.height <= 0) return false;
  gFont = LoadedFont{};
  gFont.font = &font;
  gFont.height = font.height;
  gFont.topOffset = font.topOffset;
  const std::int32_t glyphCount = font.charCount + font.extraCount;
  for (std::int32_t c = 0; c < 256; ++c) {
    const std::int32_t g = glyphIndexOf(font, c);
    // The underscore fallback can fall outside this font's glyphs; such a code keeps zero width
    // and advance.
    if (g < 0 || g >= glyphCount) continue;
    gFont.glyphX[c] = font.glyphX[g];
    gFont.bearing[c] = font.bearing[g];
    gFont.glyphWidth[c] = font.glyphWidth[g];
    gFont.advance[c] = font.advance[g];
  }
  // Pairs beyond the table's capacity are dropped from the end of the list.
  gFont.pairCount = std::min(font.kerningCount, kMaxKerningPairs);
  for (std::int32_t i = 0; i < gFont.pairCount; ++i) {
    const std::uint8_t* triple = font.kerning + 3 * i;
    // The amount is a signed byte: 255 becomes -1, which pulls the next character one pixel
    // closer.
    gFont.pairs[i] = {triple[0], triple[1], static_cast<std::int8_t>(triple[2])};
  }
  rebuildKerningIndex();
  return true;
}

void unloadBitmapFont() { gFont = LoadedFont{}; }

bool bitmapFontLoaded() { return gFont.font != nullptr; }

std::int32_t fontHeight() { return gFont.height; }
std::int32_t fontTopOffset() { return gFont.topOffset; }

std::int32_t kerningAmount(unsigned char first, unsigned char second) {
  for (std::int32_t p = gFont.index[first]; p < gFont.index[first + 1]; ++p) {
    if (gFont.pairs[p].second == second) return gFont.pairs[p].amount;
  }
  return 0;
}

std::int32_t measureText(const char* text, std::size_t length, std::int32_t* advances,
                         bool* kerned) {
  if (kerned) *kerned = false;
  std::int32_t width = 0;
  for (std::size_t i = 0; i < length; ++i) {
    // Plain char may be signed, and a negative value would index before the tables.
    const auto c = static_cast<unsigned char>(text[i]);
    std::int32_t step = gFont.advance[c];
    // The last character has no successor and keeps its plain advance: advances 6 and 5 with a
    // kerning of -1 give 5 and 5, width 10.
    if (i + 1 < length && gFont.pairCount > 0) {
      const std::int32_t k = kerningAmount(c, static_cast<unsigned char>(text[i + 1]));
      if (k != 0 && kerned) *kerned = true;
      step += k;
    }
    if (advances) advances[i] = step;
    width += step;
  }
  return width;
}

std::int32_t textWidth(const char* text) {
  return text ? measureText(text, std::strlen(text), nullptr, nullptr) : 0;
}

GlyphPlace glyphPlace(unsigned char code) {
  return {gFont.glyphX[code], gFont.bearing[code], gFont.glyphWidth[code], gFont.advance[code]};
}

platform::Mask fontStrip() {
  if (!gFont.font) return {};
  const BitmapFont& f = *gFont.font;
  return {f.bits, f.bitmapWidth, f.height, f.bytesPerRow};
}

}  // namespace zem::ui
