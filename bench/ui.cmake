add_executable(ui_bench ui_bench.cpp)
target_link_libraries(ui_bench PRIVATE zem_ui zem_platform_headless benchmark::benchmark)
