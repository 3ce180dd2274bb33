# The render and load jobs with their progress window, built from the
# platform's standard controls.
zem_library(zem_jobs
  SOURCES job_progress.cpp render_job.cpp load_job.cpp
  DEPS zem_playback zem_render zem_wave zem_platform_core zem_platform_controls
       zem_platform_threads)

# The device library follows zem_playback, whose calls it resolves.
set(ZEM_JOBS_TEST_LIBS zem_jobs zem_playback zem_audio_device_headless zem_platform_headless)
zem_test(render_job_test.cpp LIBS ${ZEM_JOBS_TEST_LIBS})
zem_test(load_job_test.cpp LIBS ${ZEM_JOBS_TEST_LIBS})

# The progress window on the real desktop backend under Xvfb.
add_executable(render_job_probe render_job_probe.cpp)
target_link_libraries(render_job_probe PRIVATE zem_jobs zem_playback zem_audio_device_desktop
  zem_platform_desktop)
if(ZEM_TESTS)
  add_test(NAME render_job_xvfb_test
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/render_job_xvfb_test.sh
      $<TARGET_FILE:render_job_probe> ${CMAKE_CURRENT_BINARY_DIR}/render_job_xvfb.png)
  zem_test_properties(render_job_xvfb_test)
  set_tests_properties(render_job_xvfb_test PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
