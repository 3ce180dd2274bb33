#pragma once
// The command line of zem-render.

#include <cstddef>
#include <cstdint>

namespace zem {

struct RenderOptions {
  std::int32_t duration = 100;  // percent
  std::int32_t pitchCents = 0;
  std::int32_t grainMs = 80;
  std::int32_t spacing = 0;  // percent, like the rest
  std::int32_t xfade = 100;
  std::int32_t durRandom = 0;
  std::int32_t pitchRandom = 0;
  std::int32_t grainRandom = 0;
  bool interpolation = true;
  bool equalPower = false;
  bool reverse = false;
  const char* curvesPath = nullptr;  // null: curves off
  bool hasSeed = false;
  std::uint32_t seed = 0;
  bool quiet = false;
  bool verbose = false;
  bool info = false;
  bool play = false;  // play live instead of writing a file
  const char* input = nullptr;
  const char* output = nullptr;  // null: the default name in the current directory
};

enum class ParseResult {
  kRun,         // `options` describe a render or --info
  kHelp,        // print the usage text
  kVersion,     // print the version
  kUsageError,  // `message` says what is wrong
};

inline constexpr std::size_t kUsageMessageSize = 160;

// Reads argv[1..argc-1] into `options`. A usage error names the option and
// what it accepts in `message` (kUsageMessageSize bytes).
ParseResult parseRenderOptions(int argc, const char* const* argv, RenderOptions& options,
                               char* message);

// The text --help prints.
extern const char* const kRenderUsage;

}  // namespace zem
