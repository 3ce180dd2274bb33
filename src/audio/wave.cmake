zem_library(zem_wave
  SOURCES wave_file.cpp wave_parse.cpp sample_convert.cpp adpcm_layout.cpp adpcm_decode.cpp
          frame_reader.cpp source.cpp
  DEPS zem_platform_kernel)
