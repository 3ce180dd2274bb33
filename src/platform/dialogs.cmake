# Open and save dialogs and message boxes. The common part (dialogs.cpp) is
# compiled into each backend, which it calls back.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZEM_GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
find_package(SDL2 REQUIRED)

zem_library(zem_platform_dialogs_desktop
  SOURCES dialogs.cpp desktop/gtk_dialogs.cpp
  DEPS zem_platform_desktop zem_platform_kernel
  SYSTEM PkgConfig::ZEM_GTK3 SDL2::SDL2)
zem_library(zem_platform_dialogs_headless
  SOURCES dialogs.cpp headless/scripted_dialogs.cpp
  DEPS zem_platform_core)

# The windows the dialogs are modal to come from the backend under test.
zem_test(headless/scripted_dialogs_test.cpp
  LIBS zem_platform_dialogs_headless zem_platform_headless)
# GTK runs on a private Xvfb there.
zem_test(desktop/gtk_dialogs_test.cpp
  LIBS zem_platform_dialogs_desktop zem_platform_desktop_x11test)

add_executable(zem_dialog_probe desktop/dialog_probe.cpp)
target_link_libraries(zem_dialog_probe PRIVATE zem_platform_dialogs_desktop
  zem_platform_desktop zem_platform_threads)
if(ZEM_TESTS)
  add_test(NAME gtk_dialogs_xvfb_test
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/desktop/gtk_dialogs_xvfb_test.sh
      $<TARGET_FILE:zem_dialog_probe>)
  zem_test_properties(gtk_dialogs_xvfb_test)
  set_tests_properties(gtk_dialogs_xvfb_test PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
