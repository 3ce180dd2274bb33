# The pixel toolkit: palette and primitives, the bitmap font and text.
zem_library(zem_ui_base
  SOURCES
    palette.cpp
    primitives.cpp
    bitmap_font.cpp
    font_art.cpp
    builtin_font.cpp
    text.cpp
  DEPS zem_platform_draw)

# Controls, panels and the drop-down list, on the platform's windows; link a
# backend (desktop or headless) with it.
zem_library(zem_ui
  SOURCES
    control.cpp
    control_builders.cpp
    control_state.cpp
    units.cpp
    panel.cpp
    panel_input.cpp
    panel_cursors.cpp
    panel_paint.cpp
    control_painters.cpp
    drop_down.cpp
    toolkit.cpp
  DEPS zem_ui_base zem_platform_core)

# Every control kind in every state, for the golden pictures and zem-gallery.
zem_library(zem_ui_sheets SOURCES state_sheets.cpp DEPS zem_ui)

# Comparison with the committed pictures in golden/, for tests only.
zem_library(zem_ui_golden SOURCES golden_image.cpp DEPS zem_platform_headless)

zem_test(primitives_test.cpp LIBS zem_ui_base zem_platform_headless)
zem_test(font_test.cpp LIBS zem_ui_base zem_ui_golden)
zem_test(panel_input_test.cpp LIBS zem_ui zem_platform_headless)
zem_test(panel_test.cpp LIBS zem_ui zem_platform_headless)
zem_test(drop_down_test.cpp LIBS zem_ui zem_platform_headless)
zem_test(panel_paint_test.cpp LIBS zem_ui_sheets zem_ui_golden)
