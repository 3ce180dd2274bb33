zem_library(zem_render_cli
  SOURCES render_options.cpp curves_file.cpp progress_bar.cpp source_info.cpp stop_signals.cpp
          input_stream.cpp fresh_seed.cpp shell_word.cpp
  DEPS zem_params zem_wave zem_platform_kernel)

add_executable(zem-render zem_render_main.cpp)
target_link_libraries(zem-render PRIVATE zem_render_cli zem_render zem_params zem_wave)
target_compile_definitions(zem-render PRIVATE ZEM_VERSION="${PROJECT_VERSION}")

zem_test(render_options_test.cpp LIBS zem_render_cli)
zem_test(curves_file_test.cpp LIBS zem_render_cli)
zem_test(progress_bar_test.cpp LIBS zem_render_cli)
zem_test(shell_word_test.cpp LIBS zem_render_cli)
zem_test(zem_render_test.cpp LIBS zem_render_cli zem_render zem_params zem_wave ENV "ZEM_RENDER=$<TARGET_FILE:zem-render>")

# What a user's or packager's `cmake --install` puts in place: the program and
# its manual page, which carries the project's version.
include(GNUInstallDirs)
configure_file(zem-render.1.in zem-render.1 @ONLY)
install(TARGETS zem-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zem-render.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(ZEM_TESTS)
  add_test(NAME zem_render_install_test
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/zem_render_install_test.sh ${CMAKE_COMMAND}
      ${PROJECT_BINARY_DIR})
  zem_test_properties(zem_render_install_test)
  set_tests_properties(zem_render_install_test PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
endif()
