// zem-render --play end to end: the real binary playing through SDL's disk
// audio driver, whose file records every sample the device was given.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "audio/wave_builder_test_util.h"

namespace zem {
namespace {

using test::Bytes;

struct Outcome {
  int status = -1000;  // exit status, or minus the signal that killed it
  std::string err;
};

// Starts zem-render in `dir` with the environment `env` added; stderr goes to
// a file there, or to the terminal `terminal` when one is named.
pid_t start(const test::TempDir& dir, const std::vector<std::string>& args,
            const std::vector<std::string>& env, const char* terminal = nullptr) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    const int err = terminal != nullptr ? ::open(terminal, O_WRONLY | O_NOCTTY)
                                        : ::open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    const char* binary = std::getenv("ZEM_RENDER");
    std::vector<char*> argv{const_cast<char*>(binary)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// SDL's disk driver announces itself on stderr each time a device opens.
std::string withoutSdlNotices(const std::string& text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    if (text.compare(at, 10, "CRITICAL: ") != 0) out.append(text, at, end - at);
    at = end;
  }
  return out;
}

// The samples from the first frame that is not silent on.
Bytes fromFirstSound(const Bytes& samples, std::size_t frameBytes) {
  std::size_t at = 0;
  while (at + frameBytes <= samples.size() &&
         std::all_of(samples.begin() + at, samples.begin() + at + frameBytes,
                     [](std::uint8_t b) { return b == 0; })) {
    at += frameBytes;
  }
  return Bytes(samples.begin() + at, samples.end());
}

Outcome finish(const test::TempDir& dir, pid_t pid) {
  Outcome outcome;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid) {
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  const Bytes err = dir.read(".stderr");
  outcome.err = withoutSdlNotices(std::string(err.begin(), err.end()));
  return outcome;
}

class ZemRenderPlay : public ::testing::Test {
 protected:
  // SDL's disk driver, paced 1 ms per device buffer so that tests run fast.
  std::vector<std::string> diskAudio(const char* delayMs = "1") const {
    return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + dir_.path() + "/played.raw",
            std::string("SDL_DISKAUDIODELAY=") + delayMs};
  }
  Outcome run(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return finish(dir_, start(dir_, args, env));
  }
  test::TempDir dir_;
};

// What the device was given equals the render's data, then only the silence
// SDL pads its last device buffer with. SDL's audio thread also writes
// silence while the device waits, paused, for its first buffer; that leading
// silence is skipped on both sides.
TEST_F(ZemRenderPlay, PlaysExactlyWhatARenderWrites) {
  struct Case {
    std::uint16_t channels;
    std::uint32_t rate;
  };
  const Case cases[] = {{2, 44100}, {1, 22050}};
  const std::vector<std::string> options = {"--seed",        "77",         "--dur-rnd",   "50",
                                            "--pitch-rnd",   "50",         "--grain-rnd", "50",
                                            "--equal-power", "--duration", "150"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    dir_.write("in.wav",
               test::pcm16Wave(c.channels, c.rate, test::testSignal(40000, c.channels, c.rate)));
    std::vector<std::string> render = options;
    render.insert(render.end(), {"-q", "in.wav", "out.wav"});
    ASSERT_EQ(run(render, {}).status, 0);
    std::vector<std::string> play = options;
    play.insert(play.end(), {"--play", "in.wav"});
    const Outcome o = run(play, diskAudio());
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");

    const Bytes wave = dir_.read("out.wav");
    ASSERT_GT(wave.size(), 44u);
    const std::size_t frameBytes = 2u * c.channels;
    const Bytes expected = fromFirstSound(Bytes(wave.begin() + 44, wave.end()), frameBytes);
    const Bytes played = fromFirstSound(dir_.read("played.raw"), frameBytes);
    ASSERT_GE(played.size(), expected.size());
    EXPECT_EQ(Bytes(played.begin(), played.begin() + expected.size()), expected);
    // How much silence follows depends on how fast the driver runs (1 ms a
    // period here) against the threads that end the playback.
    for (std::size_t i = expected.size(); i < played.size(); ++i) {
      ASSERT_EQ(played[i], 0) << "at byte " << i << " of the padding";
    }
  }
}

TEST_F(ZemRenderPlay, FailsWithoutAnAudioDeviceAndRefusesAnOutput) {
  dir_.write("in.wav", test::pcm16Wave(2, 44100, test::testSignal(4000, 2)));
  const Outcome none = run({"--play", "in.wav"}, {"SDL_AUDIODRIVER=no-such-driver"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "zem-render: unsupported audio format\n");

  const Outcome usage = run({"--play", "in.wav", "out.wav"}, diskAudio());
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err.rfind("zem-render: --play takes an input file and no output\n", 0), 0u)
      << usage.err;
}

// At the pace of a real device a long output is cut short by any stop
// signal, long before its end.
TEST_F(ZemRenderPlay, AStopSignalStopsAtOnce) {
  dir_.write("in.wav", test::pcm16Wave(2, 44100, test::testSignal(441000, 2)));
  struct Case {
    int signal;
    int status;
  };
  for (const Case& c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGHUP, 129}}) {
    SCOPED_TRACE(c.signal);
    unlink((dir_.path() + "/played.raw").c_str());
    const pid_t pid = start(dir_, {"--play", "in.wav"}, diskAudio("46"));
    struct stat info {};
    for (int i = 0; i < 1000; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (stat((dir_.path() + "/played.raw").c_str(), &info) == 0 && info.st_size > 0) break;
    }
    ASSERT_GT(info.st_size, 0) << "playback started";
    kill(pid, c.signal);
    const Outcome o = finish(dir_, pid);
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_LT(dir_.read("played.raw").size(), 441000u * 4 / 2) << "stopped before the end";
  }
}

// On a terminal the position line counts up to the length and ends its line.
TEST_F(ZemRenderPlay, ShowsThePositionOnATerminal) {
  dir_.write("in.wav", test::pcm16Wave(2, 44100, test::testSignal(44100, 2)));
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const pid_t pid = start(dir_, {"--play", "in.wav"}, diskAudio(), ptsname(master));
  std::string text;
  char buffer[256];
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the program has closed the terminal
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(master);
  EXPECT_EQ(finish(dir_, pid).status, 0);
  std::size_t notice;
  while ((notice = text.find("CRITICAL: ")) != std::string::npos) {
    text.erase(notice, text.find("\r\n", notice) + 2 - notice);
  }
  EXPECT_EQ(text.rfind("\r0:00.0 / 0:01.0", 0), 0u) << text;
  // The last line shows the whole length; the terminal turns "\n" into CR LF.
  EXPECT_NE(text.find("\r0:01.0 / 0:01.0\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace zem
