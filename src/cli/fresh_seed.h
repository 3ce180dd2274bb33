#pragma once
// Seeds for renders run without --seed.

#include <cstdint>

namespace zem {

// A seed from the system's random source, so that renders started in the
// same millisecond (a script's parallel jobs) still differ; false when the
// source cannot be read.
bool freshSeed(std::uint32_t& seed);

}  // namespace zem
