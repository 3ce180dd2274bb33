#include "audio/param_store.h"

#include "audio/param_table.h"

namespace zem {

namespace {

// Indexed directly by command id; slots below 101 are never used.
std::int32_t gValues[kLastParamId + 1];

bool validId(std::int32_t id) { return id >= kFirstParamId && id <= kLastParamId; }

}  // namespace

std::int32_t paramValue(std::int32_t id) { return validId(id) ? gValues[id] : 0; }

void setParamValue(std::int32_t id, std::int32_t value) {
  if (validId(id)) gValues[id] = value;
}

void storeParamDefaults() {
  for (const ParamDef& row : kParamDefs) setParamValue(row.id, row.defaultValue);
  setParamValue(kParamInterpolation, 1);
}

}  // namespace zem
