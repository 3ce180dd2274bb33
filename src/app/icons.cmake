# ZEM's window icons, and the tool that writes them as PNGs for the icon
# theme (desktop/desktop.cmake installs those).
zem_library(zem_app_icons SOURCES window_icons.cpp DEPS zem_platform_core zem_platform_draw)
zem_test(window_icons_test.cpp LIBS zem_app_icons zem_platform_headless)

add_executable(zem_icon_png icon_png_main.cpp)
target_link_libraries(zem_icon_png PRIVATE zem_app_icons zem_platform_headless)
