zem_library(zem_render
  SOURCES file_writer.cpp output_name.cpp render_to_file.cpp
  DEPS zem_engine zem_params zem_wave zem_platform_kernel zem_platform_threads)
zem_test(file_writer_test.cpp LIBS zem_render)
zem_test(output_name_test.cpp LIBS zem_render)
zem_test(render_to_file_test.cpp LIBS zem_render)
