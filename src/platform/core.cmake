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

# zem_platform_behaviour_tests(SUFFIX name BACKEND lib DRIVER source.cpp)
# The shared behaviour tests of the window system, built against one backend:
# executable and CTest entry platform_behaviour_<name>.
set(ZEM_PLATFORM_BEHAVIOUR_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/tests/message_order_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/paint_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/focus_capture_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/timer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/geometry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/input_test.cpp
  CACHE INTERNAL "")
function(zem_platform_behaviour_tests)
  if(NOT ZEM_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SUFFIX;BACKEND;DRIVER" "ENV" ${ARGN})
  set(name platform_behaviour_${ARG_SUFFIX})
  add_executable(${name} ${ZEM_PLATFORM_BEHAVIOUR_TESTS} ${ARG_DRIVER})
  target_link_libraries(${name} PRIVATE ${ARG_BACKEND} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "ZEM_SOURCE_DIR=${PROJECT_SOURCE_DIR};ZEM_BINARY_DIR=${PROJECT_BINARY_DIR};${ARG_ENV}"
    TIMEOUT 600)
endfunction()
