# Live playback. The audio device comes from the backend the program links:
# zem_audio_device_desktop or, in tests, zem_audio_device_headless.
zem_library(zem_playback
  SOURCES player.cpp resampler.cpp playback.cpp
  DEPS zem_engine zem_platform_core zem_platform_threads)
zem_test(resampler_test.cpp LIBS zem_playback zem_audio_device_headless zem_platform_headless)
zem_test(playback_test.cpp
  LIBS zem_playback zem_render zem_audio_device_headless zem_platform_headless)
zem_test(player_alloc_test.cpp LIBS zem_playback zem_audio_device_headless zem_platform_headless)
