#pragma once
// ZEM's own glyphs as pictures in the source, and its kerning as rules; the
// built-in font is made from these (builtin_font.h).

#include <cstddef>
#include <cstdint>

namespace zem::ui {

inline constexpr unsigned char kDegreeSign = 176;
inline constexpr std::int32_t kGlyphCellHeight = 12;
inline constexpr std::int32_t kGlyphTopOffset = 2;

// One character: kGlyphCellHeight rows of equal length after the first line
// break, '#' ink and '.' paper. A glyph without ink copies nothing and still
// advances by its width plus one.
struct GlyphArt {
  unsigned char code;
  const char* art;
};

// A character drawn with another one's glyph.
struct SharedGlyph {
  unsigned char code;
  unsigned char sameAs;
};

// `amount` between each character of `firsts` and each of `seconds`.
struct KerningRule {
  const char* firsts;
  const char* seconds;
  std::int8_t amount;
};

extern const GlyphArt kGlyphArt[];
extern const std::size_t kGlyphArtCount;
extern const SharedGlyph kSharedGlyphs[];
extern const std::size_t kSharedGlyphCount;
extern const KerningRule kKerningRules[];
extern const std::size_t kKerningRuleCount;

}  // namespace zem::ui
