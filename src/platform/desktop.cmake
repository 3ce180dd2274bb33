# The desktop backend of the platform layer: SDL2 windows, input, cursors,
# dropped files and monitors. Linking it (instead of the headless backend)
# makes startPlatform open the desktop.
find_package(SDL2 REQUIRED)

zem_library(zem_platform_desktop
  SOURCES
    desktop/sdl_backend.cpp
    desktop/sdl_cursor.cpp
    desktop/sdl_display.cpp
    desktop/sdl_events.cpp
    desktop/sdl_keys.cpp
    desktop/sdl_present.cpp
    desktop/sdl_windows.cpp
  DEPS zem_platform_core zem_platform_kernel
  SYSTEM SDL2::SDL2)

zem_test(desktop/sdl_keys_test.cpp LIBS zem_platform_desktop)
zem_test(desktop/sdl_present_test.cpp LIBS zem_platform_desktop)
zem_test(desktop/sdl_cursor_test.cpp LIBS zem_platform_desktop)
zem_test(desktop/sdl_display_test.cpp LIBS zem_platform_desktop)
