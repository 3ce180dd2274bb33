#pragma once
// The command line of zem-render.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "audio/param_table.h"

namespace zem {

struct RenderOptions {
  // The eight numeric parameters, by their row in kParamDefs and in the value
  // store's units (pitch in cents); the rows' defaults unless given.
  std::int32_t params[kParamDefCount] = {};
  bool given[kParamDefCount] = {};  // named on the command line
  bool interpolation = true;
  bool equalPower = false;
  bool reverse = false;
  const char* curvesPath = nullptr;  // null: curves off
  bool hasSeed = false;
  std::uint32_t seed = 0;
  bool quiet = false;
  bool verbose = false;
  bool info = false;
  bool play = false;             // play live instead of writing a file
  bool force = false;            // the default name may replace a file
  const char* input = nullptr;   // "-": the standard input
  const char* output = nullptr;  // null: the default name in the current directory
};

// The value of the parameter with command id `id` (a kParamDefs row).
std::int32_t paramOption(const RenderOptions& options, std::int32_t id);

enum class ParseResult {
  kRun,         // `options` describe a render or --info
  kHelp,        // print the usage text
  kVersion,     // print the version
  kUsageError,  // `message` says what is wrong
};

inline constexpr std::size_t kUsageMessageSize = 160;

// Reads argv[1..argc-1] into `options`, which start from the defaults. A
// usage error names the option and what it accepts in `message`
// (kUsageMessageSize bytes).
ParseResult parseRenderOptions(int argc, const char* const* argv, RenderOptions& options,
                               char* message);

// Writes the text --help prints, with the ranges and defaults of kParamDefs.
void printRenderUsage(std::FILE* out);

}  // namespace zem
