# What makes ZEM a desktop program once `cmake --install` has run: the
# desktop entry that lists it in the menus and opens WAVE files with it, its
# icon in the hicolor theme at each size the menus ask for, and its manual
# page.
include(GNUInstallDirs)

set(ZEM_ICON_SIZES 16 32 48 64 128)
set(zem_icon_files)
foreach(size ${ZEM_ICON_SIZES})
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/zem.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
    COMMAND zem_icon_png ${size} ${png}
    DEPENDS zem_icon_png
    COMMENT "ZEM's icon at ${size} pixels")
  list(APPEND zem_icon_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(zem_icons ALL DEPENDS ${zem_icon_files})

install(FILES zem.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(zem.1.in zem.1 @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zem.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The program itself is defined by another part of this folder; its install
# rule and the test of the whole installed tree wait until the folder is read.
function(zem_install_desktop_program)
  install(TARGETS zem RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(ZEM_TESTS)
    string(REPLACE ";" " " sizes "${ZEM_ICON_SIZES}")
    add_test(NAME desktop_install_test
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/desktop_install_test.sh ${CMAKE_COMMAND}
        ${PROJECT_BINARY_DIR} "${sizes}" zem zem-render)
    set_tests_properties(desktop_install_test PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
  endif()
endfunction()
cmake_language(DEFER CALL zem_install_desktop_program)
