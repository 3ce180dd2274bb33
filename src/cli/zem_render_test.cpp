// zem-render end to end: the real binary, run on fixtures in a temporary
// directory, with its exit status, its output and the files it leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "audio/curves.h"
#include "audio/param_store.h"
#include "audio/render_to_file.h"
#include "audio/settings_snapshot.h"
#include "audio/source.h"
#include "audio/wave_builder_test_util.h"
#include "cli/curves_file.h"

namespace zem {
namespace {

using test::Bytes;
using test::TempDir;

constexpr int kBarWidth = 40;

struct Outcome {
  int status = -1000;  // exit status, or minus the signal that killed it
  std::string out;
  std::string err;
};

std::string slurp(const std::string& path) {
  std::string text;
  if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
    std::fclose(in);
  }
  return text;
}

const char* binary() {
  const char* path = std::getenv("ZEM_RENDER");
  return path != nullptr ? path : "zem-render";
}

// Starts zem-render in `dir` with stdout and stderr going to files there, or
// stderr to the terminal `terminal` when one is named.
pid_t start(const TempDir& dir, const std::vector<std::string>& args,
            const char* terminal = nullptr) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    int out = ::open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = terminal != nullptr ? ::open(terminal, O_WRONLY | O_NOCTTY)
                                  : ::open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

Outcome finish(const TempDir& dir, pid_t pid) {
  Outcome outcome;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid) {
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  outcome.out = slurp(dir.path() + "/.stdout");
  outcome.err = slurp(dir.path() + "/.stderr");
  unlink((dir.path() + "/.stdout").c_str());
  unlink((dir.path() + "/.stderr").c_str());
  return outcome;
}

Outcome run(const TempDir& dir, const std::vector<std::string>& args) {
  return finish(dir, start(dir, args));
}

std::vector<std::string> files(const TempDir& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.path().c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name[0] != '.') names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ZemRender : public ::testing::Test {
 protected:
  void SetUp() override {
    input_ = dir_.write("Loop.WAV", test::pcm16Wave(2, 44100, test::testSignal(30000, 2)));
  }
  TempDir dir_;
  std::string input_;
};

TEST_F(ZemRender, HelpAndVersionGoToStdout) {
  Outcome help = run(dir_, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: zem-render [options] input [output]\n", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  Outcome version = run(dir_, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("zem-render ", 0), 0u);
}

TEST_F(ZemRender, BadUsageExitsWithTwoAndNamesTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* firstLine;
  };
  const Case cases[] = {
      {{"--duration", "2000", "Loop.WAV"},
       "zem-render: --duration takes a whole number from 25 to 1000"},
      {{"--pitch", "30", "Loop.WAV"}, "zem-render: --pitch takes semitones from -24 to 24"},
      {{"--bogus", "Loop.WAV"}, "zem-render: unknown option --bogus"},
      {{}, "zem-render: no input file given"},
  };
  for (const Case& c : cases) {
    Outcome o = run(dir_, c.args);
    EXPECT_EQ(o.status, 2) << c.firstLine;
    EXPECT_EQ(o.err, std::string(c.firstLine) + "\ntry zem-render --help\n");
    EXPECT_EQ(o.out, "");
  }
  EXPECT_EQ(files(dir_), (std::vector<std::string>{"Loop.WAV"}));
}

TEST_F(ZemRender, LoadFailuresExitWithOneAndTheLoadersMessage) {
  dir_.write("junk.wav", Bytes(100, 'j'));
  test::FmtFields three = test::pcmFmt(3, 16);
  dir_.write("three.wav", test::WaveBuilder().fmt(three).data(Bytes(60, 0)).bytes());
  struct Case {
    const char* input;
    const char* err;
  };
  const Case cases[] = {
      {"missing.wav", "zem-render: cannot open file\n"},
      {"junk.wav", "zem-render: malformed wave file\n"},
      {"three.wav", "zem-render: unsupported wave file\n"},
  };
  for (const Case& c : cases) {
    Outcome o = run(dir_, {c.input, "out.wav"});
    EXPECT_EQ(o.status, 1) << c.input;
    EXPECT_EQ(o.err, c.err);
  }
  Outcome info = run(dir_, {"--info", "junk.wav"});
  EXPECT_EQ(info.status, 1);
  EXPECT_EQ(info.out, "");
  EXPECT_EQ(files(dir_), (std::vector<std::string>{"Loop.WAV", "junk.wav", "three.wav"}));
}

TEST_F(ZemRender, InfoDescribesTheLoadedSource) {
  dir_.write("mono24.wav", test::WaveBuilder()
                               .fmt(test::pcmFmt(1, 24, 48000))
                               .data(Bytes(3 * 12345, 1))
                               .bytes());
  const std::uint16_t blockAlign = 256;
  dir_.write("ima.wav", test::WaveBuilder()
                            .fmt(test::adpcmFmt(17, 1, blockAlign, 22050))
                            .data(test::adpcmBlocks(17, 1, blockAlign, 4))
                            .bytes());
  struct Case {
    const char* input;
    const char* out;
  };
  const Case cases[] = {
      {"Loop.WAV",
       "format: pcm16\nchannels: 2\nrate: 44100\nframes: 30000\nseconds: 0.680\nmode: streaming\n"},
      {"mono24.wav",
       "format: pcm24\nchannels: 1\nrate: 48000\nframes: 12345\nseconds: 0.257\nmode: streaming\n"},
      // 4 blocks of (256 - 4) * 2 + 1 frames.
      {"ima.wav",
       "format: ima-adpcm\nchannels: 1\nrate: 22050\nframes: 2020\nseconds: 0.092\nmode: memory\n"},
  };
  for (const Case& c : cases) {
    Outcome o = run(dir_, {"--info", c.input});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.out) << c.input;
    EXPECT_EQ(o.err, "");
  }
}

// What the program itself would write for the same values and seed.
Bytes renderThroughTheLibrary(const TempDir& dir, const std::string& input,
                              const std::vector<std::pair<std::int32_t, std::int32_t>>& values,
                              std::uint32_t seed, const CurveSet* curves) {
  auto source = std::make_unique<Source>();
  EXPECT_TRUE(loadSource(*source, input.c_str(), nullptr, nullptr, nullptr));
  // The row defaults leave the options alone; a fresh process has them at 0.
  storeParamDefaults();
  setParamValue(kParamEqualPower, 0);
  setParamValue(kParamReverseGrains, 0);
  for (const auto& [id, value] : values) setParamValue(id, value);
  setGraphFlag(curves != nullptr);
  if (curves != nullptr) {
    editingCurves() = *curves;
  } else {
    resetCurveSet(editingCurves());
  }
  setCurrentSource(source.get());
  SettingsSnapshot snapshot = buildSnapshot();
  setCurrentSource(nullptr);
  snapshot.seed = seed;
  const std::string target = dir.path() + "/library.wav";
  const char* message = nullptr;
  EXPECT_TRUE(renderToFile(target.c_str(), *source, snapshot, &message, nullptr, nullptr));
  destroySource(*source);
  Bytes bytes = dir.read("library.wav");
  unlink(target.c_str());
  return bytes;
}

TEST_F(ZemRender, ARenderMatchesTheProgramsOwnForTheSameSeed) {
  Outcome o = run(dir_, {"--duration", "150", "--pitch", "-3.5", "--grain", "50", "--spacing",
                         "10", "--xfade", "60", "--dur-rnd", "30", "--pitch-rnd", "20",
                         "--grain-rnd", "40", "--no-interpolation", "--equal-power",
                         "--reverse", "--seed", "123456789", "Loop.WAV", "out.wav"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");  // no terminal, so no progress bar
  Bytes cli = dir_.read("out.wav");
  Bytes library = renderThroughTheLibrary(
      dir_, input_,
      {{kParamDuration, 150}, {kParamPitch, -350}, {kParamGrain, 50}, {kParamSpacing, 10},
       {kParamXfade, 60}, {kParamDurRandom, 30}, {kParamPitchRandom, 20},
       {kParamGrainRandom, 40}, {kParamInterpolation, 0}, {kParamEqualPower, 1},
       {kParamReverseGrains, 1}},
      123456789u, nullptr);
  ASSERT_EQ(cli.size(), 44u + 45000u * 4);
  EXPECT_TRUE(cli == library);
}

TEST_F(ZemRender, CurvesFromAFileDriveTheRender) {
  const std::string text =
      "pitch 0 -0.25 smooth\npitch 1 0.25 linear\n"
      "duration 0 0.3 exp\nduration 0.5 -0.2 log\nduration 1 0 linear\n";
  dir_.write("curves.txt", Bytes(text.begin(), text.end()));
  Outcome o = run(dir_, {"--curves", "curves.txt", "--seed", "5", "Loop.WAV", "out.wav"});
  ASSERT_EQ(o.status, 0) << o.err;
  auto curves = std::make_unique<CurveSet>();
  char message[kCurvesMessageSize];
  ASSERT_TRUE(parseCurvesText(text.data(), text.size(), *curves, message)) << message;
  Bytes library = renderThroughTheLibrary(dir_, input_, {}, 5u, curves.get());
  Bytes cli = dir_.read("out.wav");
  ASSERT_GT(cli.size(), 44u);
  ASSERT_EQ(cli.size(), library.size());
  EXPECT_TRUE(cli == library);
  // The curves change the length: the flat default would give 30000 frames.
  EXPECT_NE(cli.size(), 44u + 30000u * 4);
}

TEST_F(ZemRender, ABadCurvesFileIsRefusedWithItsLineNumber) {
  const std::string text = "# curves\npitch 0 0 linear\npitch 1 0 wobbly\n";
  dir_.write("curves.txt", Bytes(text.begin(), text.end()));
  Outcome o = run(dir_, {"--curves", "curves.txt", "Loop.WAV", "out.wav"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "zem-render: curves.txt: line 3: unknown shape \"wobbly\" (linear, log, exp or "
            "smooth)\n");
  Outcome missing = run(dir_, {"--curves", "nope.txt", "Loop.WAV", "out.wav"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "zem-render: nope.txt: cannot open file\n");
  EXPECT_EQ(files(dir_), (std::vector<std::string>{"Loop.WAV", "curves.txt"}));
}

TEST_F(ZemRender, TheVerboseSeedRepeatsARender) {
  Outcome first = run(dir_, {"-v", "--duration", "120", "--pitch-rnd", "50", "Loop.WAV", "a.wav"});
  ASSERT_EQ(first.status, 0) << first.err;
  const std::size_t at = first.err.find(" --seed ");
  ASSERT_NE(at, std::string::npos) << first.err;
  const std::string seed = first.err.substr(at + 8, first.err.find('\n', at) - at - 8);
  EXPECT_NE(first.err.find("zem-render: settings --duration 120 --pitch 0 --grain 80"),
            std::string::npos)
      << first.err;
  Outcome again = run(dir_, {"--duration", "120", "--pitch-rnd", "50", "--seed", seed,
                             "Loop.WAV", "b.wav"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(dir_.read("a.wav") == dir_.read("b.wav"));
}

TEST_F(ZemRender, WithoutAnOutputTheDefaultNameIsUsedInTheCurrentDirectory) {
  Outcome o = run(dir_, {"--duration", "200", "--pitch", "-3.5", "-q", "Loop.WAV"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(files(dir_), (std::vector<std::string>{"Loop.WAV", "loop_200--3.5-3528.wav"}));
  EXPECT_EQ(dir_.read("loop_200--3.5-3528.wav").size(), 44u + 60000u * 4);
}

TEST_F(ZemRender, ARenderFailureExitsWithOne) {
  Outcome o = run(dir_, {"Loop.WAV", "missing/out.wav"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "zem-render: cannot write file\n");
  EXPECT_EQ(files(dir_), (std::vector<std::string>{"Loop.WAV"}));
}

// Everything the program writes to a terminal on its stderr.
std::string runOnTerminal(const TempDir& dir, const std::vector<std::string>& args,
                          int& status) {
  std::string text;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return text;
  }
  pid_t pid = start(dir, args, ptsname(master));
  // Read while it runs: a full terminal buffer would block the program.
  char buffer[4096];
  for (;;) {
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the program has closed the terminal
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(master);
  status = finish(dir, pid).status;
  return text;
}

TEST_F(ZemRender, DrawsAProgressBarOnlyOnATerminalAndNotWhenQuiet) {
  int status = -1;
  const std::string bar = runOnTerminal(dir_, {"Loop.WAV", "out.wav"}, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(bar.rfind("\r[" + std::string(kBarWidth, '.') + "]   0%", 0), 0u) << bar;
  const std::string full = "\r[" + std::string(kBarWidth, '#') + "] 100%";
  EXPECT_NE(bar.find(full), std::string::npos) << bar;
  // The terminal turns the final newline into CR LF.
  EXPECT_EQ(bar.substr(bar.size() - 2), "\r\n");

  const std::string quiet = runOnTerminal(dir_, {"-q", "Loop.WAV", "out.wav"}, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(quiet, "");
}

// A silent input of about 1 GB, sparse on disk, takes the renderer long
// enough to be interrupted while its temporary file is open.
TEST_F(ZemRender, CtrlCCancelsAndLeavesTheTargetAlone) {
  const std::uint32_t dataBytes = 1000000000u;
  Bytes header =
      test::WaveBuilder().fmt(test::pcmFmt(1, 16)).chunkSized("data", dataBytes, {}).bytes();
  const std::string big = dir_.write("big.wav", header);
  ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(header.size() + dataBytes)), 0);
  dir_.write("target.wav", Bytes{'o', 'l', 'd'});

  pid_t pid = start(dir_, {"big.wav", "target.wav"});
  // Wait until the temporary file exists and is being written.
  bool writing = false;
  for (int i = 0; i < 2000 && !writing; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (const std::string& name : files(dir_)) {
      struct stat info;
      if (name.rfind("ZME", 0) == 0 && stat((dir_.path() + "/" + name).c_str(), &info) == 0 &&
          info.st_size > 0) {
        writing = true;
      }
    }
  }
  EXPECT_TRUE(writing);
  kill(pid, SIGINT);
  Outcome o = finish(dir_, pid);
  EXPECT_EQ(o.status, 130);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(files(dir_), (std::vector<std::string>{"Loop.WAV", "big.wav", "target.wav"}));
  EXPECT_EQ(dir_.read("target.wav"), (Bytes{'o', 'l', 'd'}));
}

}  // namespace
}  // namespace zem
