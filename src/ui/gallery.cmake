# zem-gallery: every control kind in every state on the desktop backend,
# photographed by scripts/gallery_screenshots.sh. Built, not installed.
add_executable(zem-gallery gallery/zem_gallery.cpp)
target_link_libraries(zem-gallery PRIVATE zem_ui_sheets zem_platform_desktop)
