# zem_library(NAME SOURCES a.cpp b.cpp DEPS lib...)
# A static library of one component; headers are included as "layer/file.h".
function(zem_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SYSTEM" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM})
endfunction()

# zem_test(file_test.cpp LIBS lib...)
# One GoogleTest executable and one CTest entry per test file, named after it.
function(zem_test file)
  if(NOT ZEM_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
  get_filename_component(name ${file} NAME_WE)
  add_executable(${name} ${file})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "ZEM_SOURCE_DIR=${PROJECT_SOURCE_DIR};ZEM_BINARY_DIR=${PROJECT_BINARY_DIR};${ARG_ENV}"
    TIMEOUT 600)
endfunction()

# A layer's CMakeLists.txt: every *.cmake beside it describes one component.
macro(zem_layer)
  file(GLOB _zem_parts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(_zem_part ${_zem_parts})
    include(${_zem_part})
  endforeach()
endmacro()
