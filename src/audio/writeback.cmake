# The file writer of zem_render forces its data to the disk on a helper
# thread while the render goes on.
target_link_libraries(zem_render PUBLIC zem_platform_threads)
