# zem-render checked byte for byte against the independent Python renderer in
# tools/reference, over inputs and option sets that the check generates itself.
if(ZEM_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME reference_render
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/reference/reference_render_test.py
            $<TARGET_FILE:zem-render>)
  zem_test_properties(reference_render)
endif()
