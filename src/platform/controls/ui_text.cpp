/*
 * Measures and draws control text with one shared font. Both paths build their layout in
 * makeLayout, so a measured size fits what is drawn with the same settings. Drawing renders the
 * text into a temporary 8-bit coverage image, then mixes the colour into the canvas pixel by pixel
 * within the clip. The font is parsed on first use and cached until setUiFont replaces it.
 */
#include "platform/controls/ui_text.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

namespace zem::platform {

namespace {

// Controls are laid out in pixels at the classic density, like the windows
// that hold them.
constexpr double kUiDpi = 96.0;

struct FontState {
  std::string description = kDefaultUiFont;
  PangoFontDescription* font = nullptr;
};

FontState& fontState() {
  static FontState state;
  return state;
}

PangoFontDescription* uiFont() {
  FontState& state = fontState();
  if (state.font == nullptr) {
    state.font = pango_font_description_from_string(state.description.c_str());
  }
  return state.font;
}

// A layout of `text` on `cr`, with the UI font and grey-scale anti-aliasing.
PangoLayout* makeLayout(cairo_t* cr, const char* text) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoContext* context = pango_layout_get_context(layout);
  pango_cairo_context_set_font_options(context, options);
  pango_cairo_context_set_resolution(context, kUiDpi);
  // Pango needs to be told that the context was altered after the layout was made, or the layout
  // could keep results from the old settings.
  pango_layout_context_changed(layout);
  cairo_font_options_destroy(options);
  pango_layout_set_font_description(layout, uiFont());
  // Pango expects valid UTF-8. The repaired copy can be freed straight after
  // pango_layout_set_text, which takes its own copy.
  gchar* valid = g_utf8_make_valid(text != nullptr ? text : "", -1);
  pango_layout_set_text(layout, valid, -1);
  g_free(valid);
  return layout;
}

std::uint32_t blend(std::uint32_t below, std::uint32_t ink, std::uint32_t alpha) {
  // Adding 127 rounds to the nearest value: ink 100 over 0 at alpha 2 gives 327 / 255 = 1, where
  // plain division would give 0. Alpha 0 keeps the lower value exactly and 255 gives the ink
  // exactly.
  return (below * (255 - alpha) + ink * alpha + 127) / 255;
}

}  // namespace

void setUiFont(const char* description) {
  FontState& state = fontState();
  state.description = description != nullptr && *description != '\0' ? description
                                                                      : kDefaultUiFont;
  // Dropping the cached font makes the next uiFont call parse the new description.
  if (state.font != nullptr) {
    pango_font_description_free(state.font);
    state.font = nullptr;
  }
}

Size measureUiText(const char* text) {
  // Nothing is drawn on this one-pixel surface; it exists because a layout needs a cairo context.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  PangoLayout* layout = makeLayout(cr, text);
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  return {width, height};
}

void drawUiText(const Canvas& canvas, const Rect& box, const char* text, Colour colour,
                TextAlign align) {
  if (canvas.surface == nullptr || rectIsEmpty(box)) {
    return;
  }
  const std::int32_t width = rectWidth(box);
  const std::int32_t height = rectHeight(box);
  // The text is drawn as coverage only, then blended in our byte order.
  cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  if (cairo_surface_status(coverage) != CAIRO_STATUS_SUCCESS) {
    // Cairo returns an error surface rather than null, and that too has to be destroyed.
    cairo_surface_destroy(coverage);
    return;
  }
  cairo_t* cr = cairo_create(coverage);
  PangoLayout* layout = makeLayout(cr, text);
  int textWidth = 0;
  int textHeight = 0;
  if (align == TextAlign::kLeft) {
    // Pango counts in units of 1/PANGO_SCALE pixel. The width must be set before measuring or
    // drawing for the wrapping to take effect; a word too long for a line is broken inside.
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
    cairo_move_to(cr, 0, 0);
  } else {
    pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
    // Text 40 wide in a box of 100 starts at 30. Text 140 wide starts at -20 and loses both ends
    // at the edges of the coverage image.
    cairo_move_to(cr, (width - textWidth) / 2, (height - textHeight) / 2);
  }
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  pango_cairo_show_layout(cr, layout);
  // Pending drawing has to reach the image before its bytes are read.
  cairo_surface_flush(coverage);

  const unsigned char* alpha = cairo_image_surface_get_data(coverage);
  // Rows can be padded, so they are stepped by the stride, not by the width.
  const int stride = cairo_image_surface_get_stride(coverage);
  Surface& surface = *canvas.surface;
  for (std::int32_t y = 0; y < height; ++y) {
    // Box coordinates are shifted by the origin into surface coordinates, which the clip also
    // uses. The clip must lie within the surface, since the pixel index below relies on it.
    const std::int32_t sy = canvas.origin.y + box.top + y;
    if (sy < canvas.clip.top || sy >= canvas.clip.bottom) {
      continue;
    }
    for (std::int32_t x = 0; x < width; ++x) {
      const std::int32_t sx = canvas.origin.x + box.left + x;
      const std::uint32_t a = alpha[y * stride + x];
      if (a == 0 || sx < canvas.clip.left || sx >= canvas.clip.right) {
        continue;
      }
      Colour& pixel = surface.pixels[static_cast<std::size_t>(sy) * surface.width + sx];
      pixel = rgb(blend(redOf(pixel), redOf(colour), a), blend(greenOf(pixel), greenOf(colour), a),
                  blend(blueOf(pixel), blueOf(colour), a));
    }
  }
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(coverage);
}

}  // namespace zem::platform
