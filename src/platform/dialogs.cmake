# Open and save dialogs and message boxes. The common part (dialogs.cpp) is
# compiled into each backend, which it calls back.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZEM_GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
find_package(SDL2 REQUIRED)

zem_library(zem_platform_dialogs_desktop
  SOURCES dialogs.cpp gtk_dialogs.cpp
  DEPS zem_platform_desktop zem_platform_kernel
  SYSTEM PkgConfig::ZEM_GTK3 SDL2::SDL2)
zem_library(zem_platform_dialogs_headless
  SOURCES dialogs.cpp scripted_dialogs.cpp)

# GTK, GLib and D-Bus keep their caches until the process ends.
set(ZEM_SYSTEM_LEAKS "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/system_library_leaks.supp")
# The windows the dialogs are modal to come from the backend under test.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/headless.cmake)
  zem_test(scripted_dialogs_test.cpp LIBS zem_platform_dialogs_headless zem_platform_headless)
endif()
zem_test(gtk_dialogs_test.cpp LIBS zem_platform_dialogs_desktop ENV "${ZEM_SYSTEM_LEAKS}")
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/desktop.cmake)
  add_executable(zem_dialog_probe dialog_probe.cpp)
  target_link_libraries(zem_dialog_probe PRIVATE zem_platform_dialogs_desktop
    zem_platform_desktop zem_platform_threads)
  if(ZEM_TESTS)
    add_test(NAME gtk_dialogs_xvfb_test
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/gtk_dialogs_xvfb_test.sh
        $<TARGET_FILE:zem_dialog_probe>)
    set_tests_properties(gtk_dialogs_xvfb_test PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
      ENVIRONMENT "${ZEM_SYSTEM_LEAKS}")
  endif()
endif()
