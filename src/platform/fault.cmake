zem_library(zem_platform_fault SOURCES fault_hook.cpp)
zem_test(fault_hook_test.cpp LIBS zem_platform_fault)
