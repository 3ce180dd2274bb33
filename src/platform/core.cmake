# The platform's drawing surfaces and the backend-independent window system.
zem_library(zem_platform_draw SOURCES surface.cpp draw.cpp)
zem_test(draw_test.cpp LIBS zem_platform_draw)

zem_library(zem_platform_core
  SOURCES
    core/state.cpp
    core/window_class.cpp
    core/window_lifecycle.cpp
    core/window_data.cpp
    core/window_geometry.cpp
    core/window_state.cpp
    core/focus_capture.cpp
    core/timers.cpp
    core/paint.cpp
    core/default_proc.cpp
    core/message_queue.cpp
    core/input.cpp
    core/cursor.cpp
    core/cursor_images.cpp
    core/display.cpp
  DEPS zem_platform_draw zem_platform_kernel)
zem_test(core/cursor_images_test.cpp LIBS zem_platform_core)
