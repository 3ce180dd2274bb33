# The desktop program: its shell (descriptor, start-up, loop, client size and
# UI scale), the main window and its parameter panel, on every layer below.
# Link a backend (desktop or headless) with it.
zem_library(zem_app
  SOURCES
    app_descriptor.cpp
    client_size.cpp
    run_application.cpp
    app_loop.cpp
    ui_scale.cpp
    file_dialog.cpp
    param_panel.cpp
    main_window.cpp
    zem_app.cpp
  DEPS zem_app_icons zem_graph zem_ui zem_jobs zem_playback zem_render zem_params zem_wave zem_diag
       zem_platform_core zem_platform_controls zem_platform_kernel)

# The device library follows zem_playback, whose calls it resolves.
set(ZEM_APP_DESKTOP_LIBS zem_app zem_playback zem_audio_device_desktop zem_platform_desktop
  zem_platform_dialogs_desktop zem_platform_controls_desktop)
set(ZEM_APP_HEADLESS_LIBS zem_app zem_playback zem_audio_device_headless zem_platform_headless)

add_executable(zem zem_main.cpp)
target_link_libraries(zem PRIVATE ${ZEM_APP_DESKTOP_LIBS})
target_compile_definitions(zem PRIVATE ZEM_VERSION="${PROJECT_VERSION}")
