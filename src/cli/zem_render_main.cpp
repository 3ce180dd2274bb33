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

// A load or a render is cancelled exactly when one of its progress calls
// says stop; its message is then that of the step it stopped, which may
// read like a failure ("malformed wave file").
struct Watch {
  ProgressBar bar;
  bool stopped = false;
};

bool keepGoing(void* data) {
  auto& watch = *static_cast<Watch*>(data);
  watch.stopped = gInterrupted != 0;
  return !watch.stopped;
}

bool keepLoading(void* data, double) { return keepGoing(data); }

bool keepRendering(void* data, double fraction) {
  if (!keepGoing(data)) return false;
  updateProgressBar(static_cast<Watch*>(data)->bar, fraction);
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
  Watch loading;
  bool loaded = loadSource(*source, options.input, &message, keepLoading, &loading);
  int status = 0;
  if (!loaded) {
    if (loading.stopped) return kExitInterrupted;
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

    char defaultName[260];
    const char* output = options.output;
    if (output == nullptr) {
      defaultOutputName(defaultName, sizeof defaultName);
      output = defaultName;
    }
    if (options.verbose) printSettings(options, snapshot, output);

    Watch rendering;
    if (!options.quiet && ::isatty(STDERR_FILENO)) rendering.bar.out = stderr;
    bool rendered = renderToFile(output, *source, snapshot, &message, keepRendering, &rendering);
    finishProgressBar(rendering.bar);
    setCurrentSource(nullptr);
    if (!rendered) {
      if (rendering.stopped) {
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
