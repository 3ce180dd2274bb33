zem_library(zem_diag
  SOURCES decimal_digits.cpp format_text.cpp report_stream.cpp crash_reporter.cpp
          crash_directory.cpp
  DEPS zem_platform_kernel zem_platform_fault)
zem_test(format_text_test.cpp LIBS zem_diag)
zem_test(report_stream_test.cpp LIBS zem_diag)
zem_test(crash_reporter_test.cpp LIBS zem_diag)
zem_test(worker_fault_test.cpp LIBS zem_diag zem_platform_threads)
if(ZEM_TESTS)
  add_executable(crash_probe crash_probe.cpp)
  target_link_libraries(crash_probe PRIVATE zem_diag zem_platform_kernel)
  zem_test(crash_probe_test.cpp)
  add_dependencies(crash_probe_test crash_probe)
endif()
