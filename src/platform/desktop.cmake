# The desktop backend of the platform layer: SDL2 windows, input, cursors,
# dropped files and monitors. Linking it (instead of the headless backend)
# makes startPlatform open the desktop.
find_package(SDL2 REQUIRED)
# Xlib for what SDL leaves undone on X servers (sdl_show_without_focus).
find_package(X11 REQUIRED)

zem_library(zem_platform_desktop
  SOURCES
    desktop/sdl_backend.cpp
    desktop/sdl_cursor.cpp
    desktop/sdl_display.cpp
    desktop/sdl_events.cpp
    desktop/sdl_grab.cpp
    desktop/sdl_keys.cpp
    desktop/sdl_present.cpp
    desktop/sdl_show_without_focus.cpp
    desktop/sdl_window_icon.cpp
    desktop/sdl_windows.cpp
  DEPS zem_platform_core zem_platform_kernel
  SYSTEM SDL2::SDL2 X11::X11)

zem_test(desktop/sdl_keys_test.cpp LIBS zem_platform_desktop)
zem_test(desktop/sdl_present_test.cpp LIBS zem_platform_desktop)
zem_test(desktop/sdl_cursor_test.cpp LIBS zem_platform_desktop)
zem_test(desktop/sdl_display_test.cpp LIBS zem_platform_desktop)
# SDL events pushed into SDL's queue, as a video driver would queue them
# (dropped files among them: xdotool cannot drag files); SDL's offscreen
# driver needs no X server.
zem_test(desktop/sdl_events_test.cpp LIBS zem_platform_desktop ENV "SDL_VIDEODRIVER=offscreen")
zem_test(desktop/sdl_no_display_test.cpp LIBS zem_platform_desktop)

# Tests of the real backend on a private Xvfb with input injected through
# XTEST.
zem_library(zem_platform_desktop_x11test
  SOURCES desktop/x11_test_input.cpp
  DEPS zem_platform_desktop
  SYSTEM X11::X11 X11::Xtst)
zem_test(desktop/sdl_backend_test.cpp
  LIBS zem_platform_desktop_x11test zem_platform_draw zem_platform_controls X11::Xfixes)
# A file dropped by another X client through XDND, as a file manager drops
# one; the drag source is linked into the test alone.
zem_library(zem_platform_desktop_xdndtest
  SOURCES desktop/xdnd_source_test_util.cpp
  DEPS zem_platform_desktop_x11test
  SYSTEM X11::X11)
zem_test(desktop/xdnd_drop_test.cpp LIBS zem_platform_desktop_xdndtest)
zem_platform_behaviour_tests(SUFFIX desktop BACKEND zem_platform_desktop_x11test
  DRIVER ${CMAKE_CURRENT_LIST_DIR}/desktop/desktop_driver.cpp)

# A program on the layer alone, clicked and photographed under Xvfb by the
# script; bench/desktop_idle_cpu.sh measures its idle cost.
add_executable(zem_desktop_probe desktop/desktop_probe.cpp)
target_link_libraries(zem_desktop_probe PRIVATE zem_platform_desktop zem_platform_draw
  zem_platform_threads)
if(ZEM_TESTS)
  add_test(NAME desktop_xvfb_test
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/desktop/xvfb_click_test.sh
      $<TARGET_FILE:zem_desktop_probe>)
  zem_test_properties(desktop_xvfb_test)
  set_tests_properties(desktop_xvfb_test PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
