#pragma once
// ZEM's 1-bit pixel font: the description a program hands over, and the
// per-character tables built from it when it is loaded. Text is 8-bit;
// character codes are unsigned bytes.

#include <cstddef>
#include <cstdint>

#include "platform/draw.h"

namespace zem::ui {

// A font as a strip of glyphs side by side, `height` rows of `bytesPerRow`
// bytes (most significant bit first, 1 = ink), and tables per glyph: glyph i
// stands for firstChar + i, and for extraChars[i - charCount] after the range.
struct BitmapFont {
  std::int32_t height = 0;
  std::int32_t topOffset = 0;  // cell top to the top of the capitals
  std::int32_t bitmapWidth = 0;
  std::int32_t bytesPerRow = 0;
  const std::uint8_t* bits = nullptr;
  std::int32_t firstChar = 0;
  std::int32_t charCount = 0;
  const std::uint8_t* extraChars = nullptr;
  std::int32_t extraCount = 0;
  const std::int16_t* glyphX = nullptr;
  const std::int8_t* bearing = nullptr;
  const std::uint8_t* glyphWidth = nullptr;  // 0: nothing to copy
  const std::uint8_t* advance = nullptr;
  // Triples (first, second, signed amount), sorted by first character.
  const std::uint8_t* kerning = nullptr;
  std::int32_t kerningCount = 0;
};

// Builds the tables. The font must outlive its use: the strip is drawn from
// where it lies. False (nothing loaded) for a font without bits.
bool loadBitmapFont(const BitmapFont& font);
// Forgets the font; text then measures 0 and draws nothing.
void unloadBitmapFont();
bool bitmapFontLoaded();

std::int32_t fontHeight();
std::int32_t fontTopOffset();

// The width in pixels, kerning included. `advances` (when given) receives one
// entry per character, kerning with the next included; `kerned` (when given)
// is set when any pair applied.
std::int32_t measureText(const char* text, std::size_t length, std::int32_t* advances,
                         bool* kerned);
std::int32_t textWidth(const char* text);
std::int32_t kerningAmount(unsigned char first, unsigned char second);

// Where a character's glyph lies in the strip, for drawing it.
struct GlyphPlace {
  std::int32_t stripX = 0;
  std::int32_t bearing = 0;
  std::int32_t width = 0;
  std::int32_t advance = 0;
};
GlyphPlace glyphPlace(unsigned char code);
platform::Mask fontStrip();

}  // namespace zem::ui
