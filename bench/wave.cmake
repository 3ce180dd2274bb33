add_executable(wave_bench wave_bench.cpp)
target_link_libraries(wave_bench PRIVATE zem_wave benchmark::benchmark)
