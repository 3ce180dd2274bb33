# zem-render --play: playback through the desktop's audio device, with the
# in-memory window system for the player's messages (no display needed). The
# device library follows zem_playback, whose calls it resolves.
zem_library(zem_live_player
  SOURCES live_player.cpp play_position.cpp
  DEPS zem_render_cli zem_playback zem_engine zem_wave zem_platform_core zem_audio_device_desktop
       zem_platform_headless)
target_link_libraries(zem-render PRIVATE zem_live_player)

zem_test(play_position_test.cpp LIBS zem_live_player)
zem_test(zem_render_play_test.cpp LIBS zem_render_cli
  ENV "ZEM_RENDER=$<TARGET_FILE:zem-render>"
      # The leak checker would list the suppressions it used on the program's
      # stderr, which the test compares.
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/src/platform/system_library_leaks.supp:print_suppressions=0")
