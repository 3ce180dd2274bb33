zem_library(zem_render_cli
  SOURCES render_options.cpp curves_file.cpp progress_bar.cpp source_info.cpp
  DEPS zem_params zem_wave zem_platform_kernel)

add_executable(zem-render zem_render_main.cpp)
target_link_libraries(zem-render PRIVATE zem_render_cli zem_render zem_params zem_wave)
target_compile_definitions(zem-render PRIVATE ZEM_VERSION="${PROJECT_VERSION}")

zem_test(render_options_test.cpp LIBS zem_render_cli)
zem_test(curves_file_test.cpp LIBS zem_render_cli)
zem_test(progress_bar_test.cpp LIBS zem_render_cli)
zem_test(zem_render_test.cpp LIBS zem_render_cli zem_render zem_params zem_wave ENV "ZEM_RENDER=$<TARGET_FILE:zem-render>")
