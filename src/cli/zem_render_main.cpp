// zem-render: renders a WAVE file through the grain engine from the command
// line, with the same settings, snapshot and file writing as the program.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "audio/curves.h"
#include "audio/format_fixed.h"
#include "audio/output_name.h"
#include "audio/param_store.h"
#include "audio/render_to_file.h"
#include "audio/settings_snapshot.h"
#include "audio/source.h"
#include "cli/curves_file.h"
#include "cli/fresh_seed.h"
#include "cli/input_stream.h"
#include "cli/live_player.h"
#include "cli/progress_bar.h"
#include "cli/render_options.h"
#include "cli/shell_word.h"
#include "cli/source_info.h"
#include "cli/stop_signals.h"
#include "platform/file.h"

namespace zem {
namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr const char* kStdoutName = "standard output";
// The loader refuses files this large: a longer stream is not copied further.
constexpr unsigned long long kSpoolLimit = 2147483648ULL;

int stoppedStatus() { return 128 + stopSignal(); }

// Failures of the system, as opposed to what the file holds, carry its reason.
bool hasSystemReason(const char* message) {
  for (const char* text :
       {"cannot open file", "cannot read file", "cannot write file", "source read failed"}) {
    if (std::strcmp(message, text) == 0) return true;
  }
  return false;
}

// "zem-render: FILE: MESSAGE (REASON)"; `error` is the errno of the failure,
// 0 when the system gave none.
void printFailure(const char* file, const char* message, int error) {
  if (error != 0 && hasSystemReason(message)) {
    std::fprintf(stderr, "zem-render: %s: %s (%s)\n", file, message, std::strerror(error));
  } else {
    std::fprintf(stderr, "zem-render: %s: %s\n", file, message);
  }
}

// What was written to stdout must have arrived: a full disk or a closed
// stdout is a failure, not a success.
int finishStdout(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    printFailure(kStdoutName, "cannot write file", errno);
    return kExitFailed;
  }
  return status;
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
  watch.stopped = stopSignal() != 0;
  return !watch.stopped;
}

bool keepLoading(void* data, double) { return keepGoing(data); }

bool keepRendering(void* data, double fraction) {
  if (!keepGoing(data)) return false;
  updateProgressBar(static_cast<Watch*>(data)->bar, fraction);
  return true;
}

// Loads INPUT. A regular file is loaded from its name, so that it streams;
// anything else (the standard input, a pipe, a terminal) is first copied into
// an unnamed temporary file, because a source seeks. Reports its own
// failures, except those a stop signal caused.
bool loadInput(Source& source, const char* input, const char* shownName) {
  const int fd = openInput(input);
  if (fd < 0) {
    if (stopSignal() == 0) printFailure(shownName, "cannot open file", errno);
    return false;
  }
  struct stat info;
  const bool examined = ::fstat(fd, &info) == 0;
  if (!examined || S_ISDIR(info.st_mode)) {
    const int error = examined ? EISDIR : errno;
    if (fd != STDIN_FILENO) ::close(fd);
    printFailure(shownName, "cannot open file", error);
    return false;
  }
  int spooled = -1;
  char path[platform::kPathSize];
  if (S_ISREG(info.st_mode) && fd != STDIN_FILENO) {
    ::close(fd);
    std::snprintf(path, sizeof path, "%s", input);
  } else {
    int from = fd;
    if (!S_ISREG(info.st_mode)) {
      const char* message = nullptr;
      const bool copied = spoolInput(fd, kSpoolLimit, spooled, message);
      const int error = errno;
      if (fd != STDIN_FILENO) ::close(fd);
      if (!copied) {
        if (stopSignal() == 0) {
          const bool ownFault = std::strcmp(message, "cannot write file") == 0;
          printFailure(ownFault ? spoolDirectory() : shownName, message, error);
        }
        return false;
      }
      from = spooled;
    }
    // The descriptor's own name reopens the same file, even one without a
    // name of its own.
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", from);
  }
  const char* message = nullptr;
  Watch loading;
  errno = 0;
  const bool loaded = loadSource(source, path, &message, keepLoading, &loading);
  const int error = errno;
  if (spooled >= 0) ::close(spooled);
  if (!loaded && !loading.stopped) printFailure(shownName, message, error);
  return loaded;
}

void storeOptions(const RenderOptions& options) {
  storeParamDefaults();
  for (int row = 0; row < kParamDefCount; ++row) {
    setParamValue(kParamDefs[row].id, options.params[row]);
  }
  setParamValue(kParamInterpolation, options.interpolation ? 1 : 0);
  setParamValue(kParamEqualPower, options.equalPower ? 1 : 0);
  setParamValue(kParamReverseGrains, options.reverse ? 1 : 0);
  setParamValue(kParamGraph, options.curvesPath != nullptr ? 1 : 0);
  setGraphFlag(options.curvesPath != nullptr);
}

// Printed so that the render can be repeated exactly by pasting the options
// back into a shell. With curves, duration, pitch and grain come from them.
// `output` is null when the sound is played instead.
void printSettings(const RenderOptions& options, const SettingsSnapshot& snapshot,
                   const char* output) {
  std::fputs("zem-render: settings", stderr);
  if (options.curvesPath == nullptr) {
    char pitch[32];
    formatFixed(pitch, sizeof pitch, paramOption(options, kParamPitch) * 0.01, 2, true, false);
    std::fprintf(stderr, " --duration %d --pitch %s --grain %d",
                 static_cast<int>(paramOption(options, kParamDuration)), pitch,
                 static_cast<int>(paramOption(options, kParamGrain)));
  }
  std::fprintf(stderr, " --spacing %d --xfade %d --dur-rnd %d --pitch-rnd %d --grain-rnd %d%s%s%s",
               static_cast<int>(paramOption(options, kParamSpacing)),
               static_cast<int>(paramOption(options, kParamXfade)),
               static_cast<int>(paramOption(options, kParamDurRandom)),
               static_cast<int>(paramOption(options, kParamPitchRandom)),
               static_cast<int>(paramOption(options, kParamGrainRandom)),
               options.interpolation ? "" : " --no-interpolation",
               options.equalPower ? " --equal-power" : "", options.reverse ? " --reverse" : "");
  if (options.curvesPath != nullptr) {
    std::fputs(" --curves ", stderr);
    printShellWord(stderr, options.curvesPath);
  }
  std::fprintf(stderr, " --seed %u\n", static_cast<unsigned>(snapshot.seed));
  if (output == nullptr) return;
  std::fputs("zem-render: writing ", stderr);
  printShellWord(stderr, output);
  std::fputc('\n', stderr);
}

// The name of a render without OUTPUT. With curves the sliders' values in
// the usual name would not be what the render used.
void outputNameFor(const RenderOptions& options, char* name, std::size_t size) {
  if (options.curvesPath != nullptr) {
    std::snprintf(name, size, "%s_curves.wav", sourceName());
  } else {
    defaultOutputName(name, size);
  }
}

int render(const RenderOptions& options, Source& source, const CurveSet& curves) {
  if (std::strcmp(options.input, "-") != 0) setSourceName(options.input);
  storeOptions(options);
  editingCurves() = curves;
  setCurrentSource(&source);
  SettingsSnapshot snapshot = buildSnapshot();
  setCurrentSource(nullptr);
  if (options.hasSeed) {
    snapshot.seed = options.seed;
  } else {
    freshSeed(snapshot.seed);  // else the snapshot's own seed stands
  }
  if (options.play) {
    if (options.verbose) printSettings(options, snapshot, nullptr);
    std::FILE* status = !options.quiet && ::isatty(STDERR_FILENO) ? stderr : nullptr;
    return playLive(source, snapshot, status);
  }

  char defaultName[platform::kPathSize];
  const char* output = options.output;
  if (output == nullptr) {
    outputNameFor(options, defaultName, sizeof defaultName);
    output = defaultName;
  }
  if (options.verbose) printSettings(options, snapshot, output);

  // A name the user did not choose never replaces a file, unless asked to.
  const bool mayReplace = options.output != nullptr || options.force;
  Watch rendering;
  if (!options.quiet && ::isatty(STDERR_FILENO)) rendering.bar.out = stderr;
  const char* message = nullptr;
  errno = 0;
  const bool rendered = (mayReplace ? renderToFile : renderToNewFile)(
      output, source, snapshot, &message, keepRendering, &rendering);
  const int error = errno;
  finishProgressBar(rendering.bar);
  if (rendered) return 0;
  if (rendering.stopped) return stoppedStatus();
  if (!mayReplace && error == EEXIST) {
    std::fprintf(stderr, "zem-render: %s: file exists (give -f to replace it)\n", output);
  } else {
    printFailure(output, message, error);
  }
  return kExitFailed;
}

int run(int argc, char** argv) {
  catchStopSignals();
  RenderOptions options;
  char usage[kUsageMessageSize];
  switch (parseRenderOptions(argc, argv, options, usage)) {
    case ParseResult::kHelp:
      printRenderUsage(stdout);
      return finishStdout(0);
    case ParseResult::kVersion:
      std::printf("zem-render %s\n", ZEM_VERSION);
      return finishStdout(0);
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
      if (stopSignal() != 0) return stoppedStatus();
      const bool isStdin = std::strcmp(options.curvesPath, "-") == 0;
      std::fprintf(stderr, "zem-render: %s: %s\n", isStdin ? kStdinName : options.curvesPath,
                   problem);
      return kExitFailed;
    }
  }

  const char* shownInput = std::strcmp(options.input, "-") == 0 ? kStdinName : options.input;
  auto source = std::make_unique<Source>();
  if (!loadInput(*source, options.input, shownInput)) {
    return stopSignal() != 0 ? stoppedStatus() : kExitFailed;
  }
  int status = 0;
  if (options.info) {
    printSourceInfo(stdout, *source);
    status = finishStdout(0);
  } else {
    status = render(options, *source, *curves);
  }
  destroySource(*source);
  return status;
}

}  // namespace
}  // namespace zem

int main(int argc, char** argv) { return zem::run(argc, argv); }
