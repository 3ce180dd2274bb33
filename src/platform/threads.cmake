zem_library(zem_platform_threads
  SOURCES thread.cpp event.cpp
  SYSTEM pthread)
zem_test(thread_test.cpp LIBS zem_platform_threads)
zem_test(event_test.cpp LIBS zem_platform_threads)
