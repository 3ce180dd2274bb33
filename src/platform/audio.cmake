# Sound output: the buffer queue both devices share, SDL's device for the
# desktop and a fake one for tests.
find_package(SDL2 REQUIRED)

zem_library(zem_audio_queue
  SOURCES audio_buffer_queue.cpp
  DEPS zem_platform_threads)
zem_library(zem_audio_device_desktop
  SOURCES desktop/audio_device_sdl.cpp
  DEPS zem_audio_queue
  SYSTEM SDL2::SDL2)
zem_library(zem_audio_device_headless
  SOURCES headless/fake_audio_device.cpp
  DEPS zem_audio_queue zem_platform_headless)

zem_test(audio_buffer_queue_test.cpp LIBS zem_audio_queue)
zem_test(headless/fake_audio_device_test.cpp LIBS zem_audio_device_headless)
zem_test(desktop/audio_device_sdl_test.cpp LIBS zem_audio_device_desktop zem_platform_kernel
  ENV "SDL_AUDIODRIVER=disk;SDL_DISKAUDIODELAY=1")
