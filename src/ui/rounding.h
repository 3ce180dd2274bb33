#pragma once

#include <cstdint>

namespace zem::ui {

// floor(a / b + 1/2) in exact integers, for b > 0: how slider positions and
// values round between units and steps.
inline std::int64_t roundDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t n = 2 * a + b;
  const std::int64_t d = 2 * b;
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}

}  // namespace zem::ui
