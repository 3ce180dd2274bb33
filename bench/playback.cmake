# The stop latency of live playback on the desktop's audio device; the
# device library follows zem_playback, whose calls it resolves.
add_executable(playback_stop_bench playback_stop_bench.cpp)
target_link_libraries(playback_stop_bench PRIVATE zem_playback zem_audio_device_desktop
  zem_platform_headless)
