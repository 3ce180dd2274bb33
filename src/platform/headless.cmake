# The headless backend: memory framebuffers, injected input and a clock that
# tests move. Link it instead of the desktop backend.
zem_library(zem_platform_headless
  SOURCES
    headless/headless_backend.cpp
    headless/headless_input.cpp
    headless/png_writer.cpp
  DEPS zem_platform_core
  SYSTEM pthread)
zem_test(headless/png_writer_test.cpp LIBS zem_platform_headless)
zem_test(headless/headless_test.cpp LIBS zem_platform_headless)
zem_platform_behaviour_tests(SUFFIX headless BACKEND zem_platform_headless
  DRIVER ${CMAKE_CURRENT_LIST_DIR}/headless/headless_driver.cpp)
