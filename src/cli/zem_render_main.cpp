// zem-render: renders a WAVE file through the grain engine from the command
// line, with the same settings, snapshot and file writing as the program.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "audio/curves.h"
#include "audio/format_fixed.h"
#include "audio/output_name.h"
#include "audio/param_store.h"
#include "audio/render_to_file.h"
#include "audio/settings_snapshot.h"
#include "audio/source.h"
#include "cli/curves_file.h"
#include "cli/live_player.h"
#include "cli/progress_bar.h"
#include "cli/render_options.h"
#include "cli/source_info.h"

namespace zem {
namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

volatile std::sig_atomic_t gInterrupted = 0;

void onInterrupt(int) { gInterrupted = 1; }

// Ctrl+C is turned into a cancel through the progress callbacks, so the
// render removes its temporary file and leaves the target alone.
void catchInterrupt() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

bool keepLoading(void*, double) { return gInterrupted == 0; }

bool keepRendering(void* data, double fraction) {
  if (gInterrupted != 0) return false;
  updateProgressBar(*static_cast<ProgressBar*>(data), fraction);
  return true;
}

void storeOptions(const RenderOptions& options) {
  storeParamDefaults();
  setParamValue(kParamDuration, options.duration);
  setParamValue(kParamPitch, options.pitchCents);
  setParamValue(kParamGrain, options.grainMs);
  setParamValue(kParamSpacing, options.spacing);
  setParamValue(kParamXfade, options.xfade);
  setParamValue(kParamDurRandom, options.durRandom);
  setParamValue(kParamPitchRandom, options.pitchRandom);
  setParamValue(kParamGrainRandom, options.grainRandom);
  setParamValue(kParamInterpolation, options.interpolation ? 1 : 0);
  setParamValue(kParamEqualPower, options.equalPower ? 1 : 0);
  setParamValue(kParamReverseGrains, options.reverse ? 1 : 0);
  setParamValue(kParamGraph, options.curvesPath != nullptr ? 1 : 0);
  setGraphFlag(options.curvesPath != nullptr);
}

// Printed so that the render can be repeated exactly with these options.
void printSettings(const RenderOptions& options, const SettingsSnapshot& snapshot,
                   const char* output) {
  char pitch[32];
  formatFixed(pitch, sizeof pitch, options.pitchCents * 0.01, 2, true, false);
  std::fprintf(stderr,
               "zem-render: settings --duration %d --pitch %s --grain %d --spacing %d"
               " --xfade %d --dur-rnd %d --pitch-rnd %d --grain-rnd %d%s%s%s",
               static_cast<int>(options.duration), pitch, static_cast<int>(options.grainMs),
               static_cast<int>(options.spacing), static_cast<int>(options.xfade),
               static_cast<int>(options.durRandom), static_cast<int>(options.pitchRandom),
               static_cast<int>(options.grainRandom),
               options.interpolation ? "" : " --no-interpolation",
               options.equalPower ? " --equal-power" : "", options.reverse ? " --reverse" : "");
  if (options.curvesPath != nullptr) std::fprintf(stderr, " --curves %s", options.curvesPath);
  std::fprintf(stderr, " --seed %u\n", static_cast<unsigned>(snapshot.seed));
  std::fprintf(stderr, "zem-render: writing %s\n", output);
}

int run(int argc, char** argv) {
  catchInterrupt();
  RenderOptions options;
  char usage[kUsageMessageSize];
  switch (parseRenderOptions(argc, argv, options, usage)) {
    case ParseResult::kHelp:
      std::fputs(kRenderUsage, stdout);
      return 0;
    case ParseResult::kVersion:
      std::printf("zem-render %s\n", ZEM_VERSION);
      return 0;
    case ParseResult::kUsageError:
      std::fprintf(stderr, "zem-render: %s\ntry zem-render --help\n", usage);
      return kExitUsage;
    case ParseResult::kRun:
      break;
  }

  // Read before the sound, which may take a while, so that a typo shows at once.
  auto curves = std::make_unique<CurveSet>();
  resetCurveSet(*curves);
  if (options.curvesPath != nullptr) {
    char problem[kCurvesMessageSize];
    if (!loadCurvesFile(options.curvesPath, *curves, problem)) {
      std::fprintf(stderr, "zem-render: %s: %s\n", options.curvesPath, problem);
      return kExitFailed;
    }
  }

  auto source = std::make_unique<Source>();
  const char* message = nullptr;
  bool loaded = loadSource(*source, options.input, &message, keepLoading, nullptr);
  int status = 0;
  if (!loaded) {
    // A load stopped by Ctrl+C may report a parse failure: it is not one.
    if (gInterrupted != 0) return kExitInterrupted;
    std::fprintf(stderr, "zem-render: %s\n", message);
    return kExitFailed;
  }

  if (options.info) {
    printSourceInfo(stdout, *source);
  } else {
    setSourceName(options.input);
    storeOptions(options);
    editingCurves() = *curves;
    setCurrentSource(source.get());
    SettingsSnapshot snapshot = buildSnapshot();
    if (options.hasSeed) snapshot.seed = options.seed;
    if (options.play) {
      std::FILE* status = !options.quiet && ::isatty(STDERR_FILENO) ? stderr : nullptr;
      const int played = playLive(*source, snapshot, status);
      setCurrentSource(nullptr);
      destroySource(*source);
      return played;
    }

    char defaultName[260];
    const char* output = options.output;
    if (output == nullptr) {
      defaultOutputName(defaultName, sizeof defaultName);
      output = defaultName;
    }
    if (options.verbose) printSettings(options, snapshot, output);

    ProgressBar bar;
    if (!options.quiet && ::isatty(STDERR_FILENO)) bar.out = stderr;
    bool rendered = renderToFile(output, *source, snapshot, &message, keepRendering, &bar);
    finishProgressBar(bar);
    setCurrentSource(nullptr);
    if (!rendered) {
      if (gInterrupted != 0 && std::strcmp(message, "cancelled") == 0) {
        status = kExitInterrupted;
      } else {
        std::fprintf(stderr, "zem-render: %s\n", message);
        status = kExitFailed;
      }
    }
  }
  destroySource(*source);
  return status;
}

}  // namespace
}  // namespace zem

int main(int argc, char** argv) { return zem::run(argc, argv); }
