zem_library(zem_wave
  SOURCES wave_file.cpp wave_parse.cpp sample_convert.cpp adpcm_layout.cpp adpcm_decode.cpp
          frame_reader.cpp source.cpp
  DEPS zem_platform_kernel)
zem_test(wave_parse_test.cpp LIBS zem_wave)
zem_test(sample_convert_test.cpp LIBS zem_wave)
zem_test(adpcm_decode_test.cpp LIBS zem_wave)
zem_test(adpcm_layout_test.cpp LIBS zem_wave)
zem_test(source_test.cpp LIBS zem_wave)
