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
set(ZEM_APP_HEADLESS_LIBS zem_app zem_playback zem_audio_device_headless zem_platform_headless
  zem_platform_dialogs_headless)

add_executable(zem zem_main.cpp)
target_link_libraries(zem PRIVATE ${ZEM_APP_DESKTOP_LIBS})
target_compile_definitions(zem PRIVATE ZEM_VERSION="${PROJECT_VERSION}")

# The whole program on the headless desktop.
set(ZEM_APP_TEST_ENV "ZEM_RENDER=$<TARGET_FILE:zem-render>")
zem_test(app_commands_test.cpp LIBS ${ZEM_APP_HEADLESS_LIBS} ENV ${ZEM_APP_TEST_ENV})
zem_test(app_render_test.cpp LIBS ${ZEM_APP_HEADLESS_LIBS} ENV ${ZEM_APP_TEST_ENV})
zem_test(app_graph_test.cpp LIBS ${ZEM_APP_HEADLESS_LIBS} ENV ${ZEM_APP_TEST_ENV})
zem_test(app_layout_test.cpp LIBS ${ZEM_APP_HEADLESS_LIBS} zem_ui_golden ENV ${ZEM_APP_TEST_ENV})
zem_test(app_reliability_test.cpp LIBS ${ZEM_APP_HEADLESS_LIBS} ENV ${ZEM_APP_TEST_ENV})
zem_test(app_shell_test.cpp LIBS ${ZEM_APP_HEADLESS_LIBS} ENV ${ZEM_APP_TEST_ENV})
if(ZEM_TESTS)
  # Their renders are compared with zem-render's.
  add_dependencies(app_render_test zem-render)
  add_dependencies(app_graph_test zem-render)
endif()

if(ZEM_TESTS)
  add_test(NAME zem_arguments_test
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/zem_arguments_test.sh $<TARGET_FILE:zem>
      ${PROJECT_VERSION})
  zem_test_properties(zem_arguments_test)
endif()

# zem on the desktop backend under Xvfb: a file from the command line, the
# window's pixels against the golden picture, Space into SDL's disk audio,
# the GTK chooser for open and for two renders to one name, a drop by XDND.
if(ZEM_TESTS)
  add_executable(zem-xdnd-drag xdnd_drag_tool.cpp)
  target_link_libraries(zem-xdnd-drag PRIVATE zem_platform_desktop_xdndtest)
  add_test(NAME zem_xvfb_test
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/zem_xvfb_test.sh $<TARGET_FILE:zem>
      ${CMAKE_CURRENT_LIST_DIR}/golden/main_graph_off.png $<TARGET_FILE:zem-xdnd-drag>)
  zem_test_properties(zem_xvfb_test)
  set_tests_properties(zem_xvfb_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
