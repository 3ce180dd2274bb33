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
  SYSTEM PkgConfig::ZEM_PANGOCAIRO)

# Fontconfig and Pango keep their caches until the process ends.
set(ZEM_SYSTEM_LEAKS "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/system_library_leaks.supp")
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/headless.cmake)
  zem_test(controls/ui_text_test.cpp LIBS zem_platform_controls zem_platform_headless
    ENV "${ZEM_SYSTEM_LEAKS}")
  zem_test(controls/controls_test.cpp LIBS zem_platform_controls zem_platform_headless
    ENV "${ZEM_SYSTEM_LEAKS}")
endif()
