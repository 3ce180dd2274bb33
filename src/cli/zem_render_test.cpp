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
#include <set>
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

// Where the program's standard streams go: by default stdin is the test's,
// stdout and stderr are files in the directory.
struct Streams {
  const char* terminal = nullptr;  // stderr to this terminal
  int in = -1;                     // stdin from this descriptor
  const char* out = nullptr;       // stdout to this file; "" closes it
  const char* tmpdir = nullptr;    // TMPDIR for the program
};

// Starts zem-render in `dir`.
pid_t start(const TempDir& dir, const std::vector<std::string>& args, const Streams& streams = {}) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    if (streams.in >= 0) dup2(streams.in, 0);
    int err = streams.terminal != nullptr ? ::open(streams.terminal, O_WRONLY | O_NOCTTY)
                                          : ::open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    if (streams.out != nullptr && streams.out[0] == '\0') {
      ::close(1);
    } else {
      int out = ::open(streams.out != nullptr ? streams.out : ".stdout",
                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
    }
    if (streams.tmpdir != nullptr) setenv("TMPDIR", streams.tmpdir, 1);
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

Outcome run(const TempDir& dir, const std::vector<std::string>& args, const Streams& streams = {}) {
  return finish(dir, start(dir, args, streams));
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
      {{"--curves", "c.txt", "--pitch", "2", "Loop.WAV"},
       "zem-render: --curves and --pitch cannot be combined: the pitch curve replaces it"},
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
      {"missing.wav", "zem-render: missing.wav: cannot open file (No such file or directory)\n"},
      {"junk.wav", "zem-render: junk.wav: malformed wave file\n"},
      {"three.wav", "zem-render: three.wav: unsupported wave file\n"},
      {".", "zem-render: .: cannot open file (Is a directory)\n"},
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
  EXPECT_EQ(missing.err, "zem-render: nope.txt: cannot open file (No such file or directory)\n");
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
  EXPECT_EQ(o.err, "zem-render: missing/out.wav: cannot write file (No such file or directory)\n");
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
  Streams streams;
  streams.terminal = ptsname(master);
  pid_t pid = start(dir, args, streams);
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
// enough to be stopped while its temporary file is open. Ctrl+C, `timeout`
// (SIGTERM) and a closed terminal (SIGHUP) all cancel the same way.
TEST_F(ZemRender, StopSignalsCancelAndLeaveTheTargetAlone) {
  const std::uint32_t dataBytes = 1000000000u;
  Bytes header =
      test::WaveBuilder().fmt(test::pcmFmt(1, 16)).chunkSized("data", dataBytes, {}).bytes();
  const std::string big = dir_.write("big.wav", header);
  ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(header.size() + dataBytes)), 0);
  dir_.write("target.wav", Bytes{'o', 'l', 'd'});

  struct Case {
    int signal;
    int status;
  };
  for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGHUP, 129}}) {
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
    EXPECT_TRUE(writing) << c.signal;
    kill(pid, c.signal);
    Outcome o = finish(dir_, pid);
    EXPECT_EQ(o.status, c.status) << c.signal;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(files(dir_), (std::vector<std::string>{"Loop.WAV", "big.wav", "target.wav"}));
    EXPECT_EQ(dir_.read("target.wav"), (Bytes{'o', 'l', 'd'}));
  }
}

// True once `pid` has its stop-signal handlers and sleeps, which after that
// point can only be the wait the test wants it in.
bool waitsWithHandlers(pid_t pid) {
  const std::string status = slurp("/proc/" + std::to_string(pid) + "/status");
  const std::size_t caught = status.find("SigCgt:\t");
  const std::size_t state = status.find("State:\t");
  if (caught == std::string::npos || state == std::string::npos) return false;
  const unsigned long long mask = std::strtoull(status.c_str() + caught + 8, nullptr, 16);
  const unsigned long long wanted =
      (1ULL << (SIGINT - 1)) | (1ULL << (SIGTERM - 1)) | (1ULL << (SIGHUP - 1));
  return (mask & wanted) == wanted && status[state + 7] == 'S';
}

// The exit of `pid` within ten seconds, or a failure and a kill.
Outcome finishSoon(const TempDir& dir, pid_t pid) {
  for (int i = 0; i < 2000; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      Outcome outcome;
      outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      outcome.err = slurp(dir.path() + "/.stderr");
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ADD_FAILURE() << "still waiting after ten seconds";
  kill(pid, SIGKILL);
  return finish(dir, pid);
}

// A named pipe that nobody writes to keeps an open waiting forever, and a
// standard input that stays silent keeps a read waiting; a stop signal must
// end either wait, for the input as for the curves file.
TEST_F(ZemRender, AStopSignalEndsTheWaitForAPipe) {
  ASSERT_EQ(mkfifo((dir_.path() + "/pipe").c_str(), 0600), 0);
  int silent[2];  // a pipe whose writer never writes nor closes
  ASSERT_EQ(pipe2(silent, O_CLOEXEC), 0);
  struct Case {
    std::vector<std::string> args;
    int signal;
  };
  const Case cases[] = {
      {{"pipe", "out.wav"}, SIGINT},
      {{"--info", "pipe"}, SIGTERM},
      {{"--curves", "pipe", "Loop.WAV", "out.wav"}, SIGINT},
      {{"-", "out.wav"}, SIGHUP},
      {{"--curves", "-", "Loop.WAV", "out.wav"}, SIGTERM},
  };
  for (const Case& c : cases) {
    Streams streams;
    streams.in = silent[0];
    pid_t pid = start(dir_, c.args, streams);
    bool waiting = false;
    for (int i = 0; i < 2000 && !waiting; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      waiting = waitsWithHandlers(pid);
    }
    EXPECT_TRUE(waiting) << c.args[0];
    kill(pid, c.signal);
    Outcome o = finishSoon(dir_, pid);
    EXPECT_EQ(o.status, 128 + c.signal) << c.args[0];
    EXPECT_EQ(o.err, "") << c.args[0];
  }
  ::close(silent[0]);
  ::close(silent[1]);
  EXPECT_EQ(files(dir_), (std::vector<std::string>{"Loop.WAV", "pipe"}));
}

// Feeds `bytes` into a pipe from a thread of its own and gives the reading
// end to the program, as a shell's pipeline would.
class Feeder {
 public:
  explicit Feeder(Bytes bytes) : bytes_(std::move(bytes)) {
    // Close-on-exec: a program that inherited the writing end would wait
    // for its own end of the stream forever.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) ADD_FAILURE() << "no pipe";
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    thread_ = std::thread([this] {
      std::size_t done = 0;
      while (done < bytes_.size()) {
        ssize_t n = write(writeEnd_, bytes_.data() + done, bytes_.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::close(writeEnd_);
    });
  }
  ~Feeder() {
    closeReadEnd();
    thread_.join();
  }
  int readEnd() const { return readEnd_; }
  // The test's copy; the program has its own as stdin.
  void closeReadEnd() {
    if (readEnd_ >= 0) ::close(readEnd_);
    readEnd_ = -1;
  }

 private:
  Bytes bytes_;
  int readEnd_ = -1;
  int writeEnd_ = -1;
  std::thread thread_;
};

// A pipe cannot seek: it is copied aside first, and renders exactly like the
// file it came from. The copy has no name, so nothing of it stays behind.
TEST_F(ZemRender, AnInputFromAPipeRendersLikeTheFile) {
  ASSERT_EQ(run(dir_, {"--seed", "5", "--pitch-rnd", "40", "Loop.WAV", "file.wav"}).status, 0);
  const std::string spool = dir_.path() + "/spool";
  ASSERT_EQ(mkdir(spool.c_str(), 0700), 0);
  const Bytes input = dir_.read("Loop.WAV");
  struct Case {
    std::vector<std::string> args;  // with {} for the pipe's name, as <(...) gives
    const char* output;
  };
  const Case cases[] = {
      {{"--seed", "5", "--pitch-rnd", "40", "-", "stdin.wav"}, "stdin.wav"},
      {{"--seed", "5", "--pitch-rnd", "40", "{}", "named.wav"}, "named.wav"},
  };
  for (const Case& c : cases) {
    Feeder feeder(input);
    std::vector<std::string> args = c.args;
    for (std::string& a : args) {
      if (a == "{}") a = "/dev/fd/0";
    }
    Streams streams;
    streams.in = feeder.readEnd();
    streams.tmpdir = spool.c_str();
    pid_t pid = start(dir_, args, streams);
    feeder.closeReadEnd();
    Outcome o = finish(dir_, pid);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(dir_.read(c.output) == dir_.read("file.wav")) << c.output;
    DIR* d = opendir(spool.c_str());
    int entries = 0;
    while (dirent* e = readdir(d)) entries += e->d_name[0] != '.';
    closedir(d);
    EXPECT_EQ(entries, 0) << c.output;
  }
  // The standard input has no file name to take a default name from.
  Feeder feeder(input);
  Streams streams;
  streams.in = feeder.readEnd();
  pid_t pid = start(dir_, {"-q", "-"}, streams);
  feeder.closeReadEnd();
  ASSERT_EQ(finish(dir_, pid).status, 0);
  EXPECT_EQ(dir_.read("audio_100-0-3528.wav").size(), 44u + 30000u * 4);

  // A file given as the standard input ("- < file") seeks as it is.
  const int file = ::open(input_.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(file, 0);
  Streams redirected;
  redirected.in = file;
  redirected.tmpdir = spool.c_str();
  Outcome o = run(dir_, {"--seed", "5", "--pitch-rnd", "40", "-", "redirected.wav"}, redirected);
  ::close(file);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(dir_.read("redirected.wav") == dir_.read("file.wav"));

  // Where the copy cannot be made, the folder it was to go to is at fault,
  // not the input. A few bytes fit the pipe, so the feeder never waits for
  // a reader that is gone.
  const std::string missing = dir_.path() + "/no-such-folder";
  Feeder few(Bytes(64, 0));
  Streams nowhere;
  nowhere.in = few.readEnd();
  nowhere.tmpdir = missing.c_str();
  pid = start(dir_, {"-", "nowhere.wav"}, nowhere);
  few.closeReadEnd();
  o = finish(dir_, pid);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "zem-render: " + missing + ": cannot write file (No such file or directory)\n");
  EXPECT_TRUE(dir_.read("nowhere.wav").empty());
}

TEST_F(ZemRender, InfoReadsAPipeAndReportsAFailedStdout) {
  Feeder feeder(dir_.read("Loop.WAV"));
  Streams streams;
  streams.in = feeder.readEnd();
  pid_t pid = start(dir_, {"--info", "/dev/stdin"}, streams);
  feeder.closeReadEnd();
  Outcome o = finish(dir_, pid);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out.rfind("format: pcm16\nchannels: 2\nrate: 44100\nframes: 30000\n", 0), 0u)
      << o.out;

  struct Case {
    std::vector<std::string> args;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {{"--info", "Loop.WAV"},
       "/dev/full",
       "zem-render: standard output: cannot write file (No space left on device)\n"},
      {{"--help"},
       "/dev/full",
       "zem-render: standard output: cannot write file (No space left on device)\n"},
      {{"--info", "Loop.WAV"},
       "",
       "zem-render: standard output: cannot write file (Bad file descriptor)\n"},
  };
  for (const Case& c : cases) {
    Streams to;
    to.out = c.out;
    Outcome failed = run(dir_, c.args, to);
    EXPECT_EQ(failed.status, 1) << c.args[0] << " > " << c.out;
    EXPECT_EQ(failed.err, c.err) << c.args[0] << " > " << c.out;
  }
}

// Curves arrive through a pipe as well as from a file, <(...) included.
TEST_F(ZemRender, CurvesFromAPipeAreReadWhole) {
  const std::string text = "pitch 0 -0.25 smooth\npitch 1 0.25 linear\n";
  dir_.write("curves.txt", Bytes(text.begin(), text.end()));
  ASSERT_EQ(run(dir_, {"--curves", "curves.txt", "--seed", "9", "Loop.WAV", "file.wav"}).status, 0);
  for (const std::string name : {"-", "/dev/fd/0"}) {
    Feeder feeder(Bytes(text.begin(), text.end()));
    Streams streams;
    streams.in = feeder.readEnd();
    pid_t pid = start(dir_, {"--curves", name, "--seed", "9", "Loop.WAV", "pipe.wav"}, streams);
    feeder.closeReadEnd();
    Outcome o = finish(dir_, pid);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(dir_.read("pipe.wav") == dir_.read("file.wav")) << name;
  }
}

// Without OUTPUT the name is made up, and two inputs (or an input and its
// own render) can make up the same one: nothing existing is replaced then.
TEST_F(ZemRender, TheDefaultNameNeverReplacesAFileUnlessForced) {
  ASSERT_EQ(run(dir_, {"-q", "--pitch-rnd", "50", "--seed", "1", "Loop.WAV"}).status, 0);
  const Bytes first = dir_.read("loop_100-0-3528.wav");
  Outcome again = run(dir_, {"-q", "--pitch-rnd", "50", "--seed", "2", "Loop.WAV"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "zem-render: loop_100-0-3528.wav: file exists (give -f to replace it)\n");
  EXPECT_TRUE(dir_.read("loop_100-0-3528.wav") == first);

  Outcome forced = run(dir_, {"-q", "--pitch-rnd", "50", "-f", "--seed", "2", "Loop.WAV"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_FALSE(dir_.read("loop_100-0-3528.wav") == first);

  // The first 16 characters of this input's name make its own default name.
  const std::string self = "interview_take_0_200-0-3528.wav";
  dir_.write(self, dir_.read("Loop.WAV"));
  Outcome own = run(dir_, {"-q", "--duration", "200", self});
  EXPECT_EQ(own.status, 1);
  EXPECT_EQ(own.err, "zem-render: " + self + ": file exists (give -f to replace it)\n");
  EXPECT_TRUE(dir_.read(self) == dir_.read("Loop.WAV"));

  // A name the user gives replaces as asked.
  Outcome given = run(dir_, {"-q", "--seed", "3", "Loop.WAV", "loop_100-0-3528.wav"});
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(files(dir_), (std::vector<std::string>{"Loop.WAV", self, "loop_100-0-3528.wav"}));
}

TEST_F(ZemRender, APipeAsOutputIsRefusedAndLeftAlone) {
  const std::string pipePath = dir_.path() + "/pipe";
  ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
  Outcome o = run(dir_, {"-q", "Loop.WAV", "pipe"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "zem-render: pipe: cannot write file\n");
  struct stat info;
  ASSERT_EQ(lstat(pipePath.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(files(dir_), (std::vector<std::string>{"Loop.WAV", "pipe"}));
}

// Renders started together used to share a seed taken from the clock.
TEST_F(ZemRender, RendersStartedTogetherGetTheirOwnSeeds) {
  constexpr int kRenders = 8;
  std::vector<std::unique_ptr<TempDir>> dirs;
  std::vector<pid_t> pids;
  for (int i = 0; i < kRenders; ++i) {
    dirs.push_back(std::make_unique<TempDir>());
    pids.push_back(start(*dirs.back(), {"-v", "--pitch-rnd", "50", input_, "out.wav"}));
  }
  std::set<std::string> seeds;
  for (int i = 0; i < kRenders; ++i) {
    Outcome o = finish(*dirs[i], pids[i]);
    ASSERT_EQ(o.status, 0) << o.err;
    const std::size_t at = o.err.find(" --seed ");
    ASSERT_NE(at, std::string::npos) << o.err;
    seeds.insert(o.err.substr(at + 8, o.err.find('\n', at) - at - 8));
  }
  EXPECT_EQ(seeds.size(), static_cast<std::size_t>(kRenders));
}

// -v prints a line to paste back: names are quoted for the shell, and with
// curves it leaves out what the curves replace.
TEST_F(ZemRender, VerboseQuotesNamesAndShowsWhatTheCurvesReplace) {
  const std::string text = "grain 0 0.5 linear\ngrain 1 0.5 linear\n";
  dir_.write("my curves.txt", Bytes(text.begin(), text.end()));
  Outcome o = run(dir_, {"-v", "--seed", "4", "--curves", "my curves.txt", "Loop.WAV", "it's.wav"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err,
            "zem-render: settings --spacing 0 --xfade 100 --dur-rnd 0 --pitch-rnd 0 --grain-rnd 0"
            " --curves 'my curves.txt' --seed 4\n"
            "zem-render: writing 'it'\\''s.wav'\n");
  // The default name says that curves made the render.
  Outcome named = run(dir_, {"-q", "--curves", "my curves.txt", "Loop.WAV"});
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(files(dir_),
            (std::vector<std::string>{"Loop.WAV", "it's.wav", "loop_curves.wav", "my curves.txt"}));
}

// The deep folder's paths are far beyond the 260 bytes a fixed buffer once
// held; a path beyond the system's own limit fails and is never cut.
TEST_F(ZemRender, DeepPathsWorkAndTooLongOnesFailCleanly) {
  std::string deep = dir_.path();
  while (deep.size() < 400) {
    deep += "/" + std::string(50, 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  }
  dir_.write(deep.substr(dir_.path().size() + 1) + "/in.wav", dir_.read("Loop.WAV"));
  Outcome o = run(dir_, {"-q", "--seed", "3", deep + "/in.wav", deep + "/out.wav"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(dir_.read(deep.substr(dir_.path().size() + 1) + "/out.wav").size(), 44u + 30000u * 4);

  const std::string tooLong = deep + "/" + std::string(4096, 'x') + ".wav";
  Outcome in = run(dir_, {"-q", tooLong, "out.wav"});
  EXPECT_EQ(in.status, 1);
  EXPECT_EQ(in.err, "zem-render: " + tooLong + ": cannot open file (File name too long)\n");
  Outcome out = run(dir_, {"-q", "Loop.WAV", tooLong});
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.err, "zem-render: " + tooLong + ": cannot write file (File name too long)\n");
  EXPECT_EQ(files(dir_), (std::vector<std::string>{"Loop.WAV", std::string(50, 'd')}));
}

}  // namespace
}  // namespace zem
