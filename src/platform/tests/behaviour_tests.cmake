# zem_platform_behaviour_tests(SUFFIX name BACKEND lib DRIVER source.cpp)
# The shared behaviour tests of the window system, built against one backend:
# executable and CTest entry platform_behaviour_<name>.
set(ZEM_PLATFORM_BEHAVIOUR_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/message_order_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paint_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/focus_capture_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geometry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_test.cpp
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
  zem_test_properties(${name} ENV ${ARG_ENV})
endfunction()
