# The standard controls, drawn by the layer in the desktop's font.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZEM_PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)

zem_library(zem_platform_controls
  SOURCES
    controls/ui_text.cpp
    controls/control_look.cpp
    controls/control_window.cpp
    controls/static_text.cpp
    controls/progress_bar.cpp
    controls/push_button.cpp
    controls/tooltip.cpp
    controls/dialog_manager.cpp
    controls/controls.cpp
  DEPS zem_platform_core zem_platform_draw
  SYSTEM PkgConfig::ZEM_PANGOCAIRO)

# The controls' windows come from the headless backend here.
zem_test(controls/ui_text_test.cpp LIBS zem_platform_controls zem_platform_headless)
zem_test(controls/controls_test.cpp LIBS zem_platform_controls zem_platform_headless)

# The desktop's own font for the controls, from GTK's settings.
zem_library(zem_platform_controls_desktop
  SOURCES desktop/desktop_ui_font.cpp
  DEPS zem_platform_controls zem_platform_dialogs_desktop)
zem_test(desktop/desktop_ui_font_test.cpp
  LIBS zem_platform_controls_desktop zem_platform_desktop_x11test)
