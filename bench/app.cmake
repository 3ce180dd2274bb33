# bench/app_bench.sh's drop: an XDND drag source that times the drop of a
# file until the window shows it.
add_executable(drop_to_waveform drop_to_waveform.cpp)
target_link_libraries(drop_to_waveform PRIVATE zem_platform_desktop_xdndtest)
