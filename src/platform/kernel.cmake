zem_library(zem_platform_kernel SOURCES file.cpp file_target.cpp clock.cpp)
zem_test(file_test.cpp LIBS zem_platform_kernel)
