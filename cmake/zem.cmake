# zem_library(NAME SOURCES a.cpp b.cpp DEPS lib... SYSTEM lib...)
# A static library of one component; headers are included as "layer/file.h".
# DEPS are our own libraries it calls, SYSTEM the system's.
function(zem_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SYSTEM" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM})
endfunction()

# The environment of every test: where the sources and the build are, and the
# leak suppressions for the caches that the desktop's libraries (fontconfig,
# Pango, GLib, GTK, D-Bus) keep until the process ends. The leak checker does
# not list the suppressions it used: tests that run a program compare its
# stderr.
set(ZEM_TEST_ENVIRONMENT
  "ZEM_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
  "ZEM_BINARY_DIR=${PROJECT_BINARY_DIR}"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/src/platform/system_library_leaks.supp:print_suppressions=0")

# zem_test_properties(NAME ENV VAR=value...)
# The common environment and time limit for a test registered by hand.
function(zem_test_properties name)
  cmake_parse_arguments(ARG "" "" "ENV" ${ARGN})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ZEM_TEST_ENVIRONMENT};${ARG_ENV}"
    TIMEOUT 600)
endfunction()

# zem_test(file_test.cpp LIBS lib... ENV VAR=value...)
# One GoogleTest executable and one CTest entry per test file, named after it,
# linked with the helpers every test may use (src/test).
function(zem_test file)
  if(NOT ZEM_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
  get_filename_component(name ${file} NAME_WE)
  add_executable(${name} ${file})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zem_test_support GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  zem_test_properties(${name} ENV ${ARG_ENV})
endfunction()

# A layer's CMakeLists.txt: every *.cmake beside it describes one component.
macro(zem_layer)
  file(GLOB _zem_parts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(_zem_part ${_zem_parts})
    include(${_zem_part})
  endforeach()
endmacro()
