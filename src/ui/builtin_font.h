#pragma once
// The built-in font, made from the glyph pictures and kerning rules of
// font_art.cpp on first use: codes 32 to 126 and the degree sign, a
// 12-pixel cell with the capitals 2 rows below its top.

#include "ui/bitmap_font.h"

namespace zem::ui {

const BitmapFont& builtInFont();

}  // namespace zem::ui
