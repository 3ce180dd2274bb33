zem_library(zem_params
  SOURCES param_table.cpp param_store.cpp format_fixed.cpp settings_snapshot.cpp curves.cpp
  DEPS zem_platform_kernel)
zem_test(param_table_test.cpp LIBS zem_params)
zem_test(format_fixed_test.cpp LIBS zem_params)
zem_test(curves_test.cpp LIBS zem_params)
# Tests build Sources, whose members come from zem_wave.
zem_test(settings_snapshot_test.cpp LIBS zem_params zem_wave)

zem_library(zem_engine
  SOURCES grain_engine.cpp grain_runs.cpp
  DEPS zem_params zem_wave)
zem_test(grain_engine_test.cpp LIBS zem_engine)
