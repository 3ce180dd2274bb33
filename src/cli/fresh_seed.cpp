/*
 * Draws a 32-bit seed from getrandom, retrying after an interrupting signal; on failure the
 * caller's seed stays unchanged.
 */
#include "cli/fresh_seed.h"

#include <cerrno>
#include <sys/random.h>

namespace zem {

bool freshSeed(std::uint32_t& seed) {
  std::uint32_t drawn = 0;
  ssize_t got;
  do {
    got = ::getrandom(&drawn, sizeof drawn, 0);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(sizeof drawn)) return false;
  seed = drawn;
  return true;
}

}  // namespace zem
