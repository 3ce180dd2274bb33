/*
 * Lays out text from the loaded font's glyph strip. drawText walks the string, placing each glyph
 * by its bearing and moving on by its advance and kerning; drawTextVertical lets it draw on a
 * scratch surface and turns the result. truncateText draws nothing and works by measuring ever
 * shorter candidates. The font must be loaded first: without strip bits drawText returns with
 * nothing drawn.
 */
#include "ui/text.h"

#include <cstring>

#include "platform/draw.h"
#include "ui/bitmap_font.h"

namespace zem::ui {
namespace {

constexpr char kEllipsis[] = "...";
constexpr std::size_t kMaxKeptBeforeEllipsis = 31;

void copyTruncated(char* out, std::size_t outSize, const char* text, std::size_t length) {
  // Without this return, outSize - 1 would wrap round to a huge length.
  if (outSize == 0) return;
  const std::size_t n = length < outSize - 1 ? length : outSize - 1;
  std::memcpy(out, text, n);
  out[n] = '\0';
}

}  // namespace

void drawText(const platform::Canvas& canvas, std::int32_t x, std::int32_t y, const char* text,
              platform::Colour colour, std::int32_t alignment) {
  if (!text) return;
  const std::size_t length = std::strlen(text);
  const std::int32_t width = measureText(text, length, nullptr, nullptr);
  if (alignment == kAlignRight) x -= width;
  // Division truncates towards zero: a width of 7 moves x left by 3, leaving 4 pixels from x
  // rightwards.
  if (alignment == kAlignCentre) x += width / -2;
  const platform::Mask strip = fontStrip();
  if (!strip.bits) return;
  for (std::size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const GlyphPlace g = glyphPlace(c);
    // A glyph without width draws nothing but still advances x below.
    if (g.width > 0) {
      platform::drawMask(canvas, {x + g.bearing, y}, strip, {g.stripX, 0}, {g.width, strip.height},
                         colour);
    }
    x += g.advance;
    // Kerning belongs to a pair, so there is none after the last character.
    if (i + 1 < length) x += kerningAmount(c, static_cast<unsigned char>(text[i + 1]));
  }
}

void drawTextVertical(const platform::Canvas& canvas, std::int32_t x, std::int32_t y,
                      const char* text, platform::Colour colour) {
  const std::int32_t w = textWidth(text);
  const std::int32_t h = fontHeight();
  if (w <= 0 || h <= 0) return;
  constexpr platform::Colour kWhite = platform::rgb(255, 255, 255);
  platform::Surface scratch;
  if (!platform::createSurface(scratch, w, h)) return;
  const platform::Canvas flat = platform::canvasFor(scratch);
  platform::fillRect(flat, {0, 0, w, h}, kWhite);
  drawText(flat, 0, 0, text, 0, kAlignLeft);
  for (std::int32_t j = 0; j < h; ++j) {
    for (std::int32_t i = 0; i < w; ++i) {
      // The scratch text is drawn in colour 0 on white, so any pixel that is not white is ink,
      // even when the requested colour is itself white. The top byte is ignored in the comparison.
      if ((platform::surfacePixel(scratch, i, j) & 0xFFFFFF) != kWhite) {
        // Text columns become rows going up: column 0 lands on row y - 1 and column 5 on y - 6.
        platform::setPixel(canvas, x + j, y - 1 - i, colour);
      }
    }
  }
}

void truncateText(const char* text, std::int32_t width, char* out, std::size_t outSize) {
  if (outSize == 0) return;
  copyTruncated(out, outSize, text ? text : "", text ? std::strlen(text) : 0);
  if (textWidth(out) <= width) return;
  // Room for 31 kept characters plus the three dots and their terminator, 35 bytes.
  char candidate[kMaxKeptBeforeEllipsis + sizeof kEllipsis];
  std::size_t kept = std::strlen(out);
  for (;;) {
    // One character goes before each try, as the whole text is already known to be too wide. While
    // more than 31 remain, the candidate stays the same.
    if (kept > 0) out[--kept] = '\0';
    const std::size_t head = kept < kMaxKeptBeforeEllipsis ? kept : kMaxKeptBeforeEllipsis;
    std::memcpy(candidate, out, head);
    std::memcpy(candidate + head, kEllipsis, sizeof kEllipsis);
    // Stopping at kept == 0 ends the loop even when the dots alone are too wide.
    if (textWidth(candidate) <= width || kept == 0) {
      copyTruncated(out, outSize, candidate, std::strlen(candidate));
      return;
    }
  }
}

std::int32_t textTop(std::int32_t y) { return y - fontTopOffset(); }

std::int32_t textRowOffset(const platform::Rect& rect) {
  // A height of 18 gives 5, 24 gives 5 + 3 = 8 and 14 gives 5 - 2 = 3.
  return 5 - (18 - (rect.bottom - rect.top)) / 2;
}

}  // namespace zem::ui
