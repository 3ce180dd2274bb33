#include "audio/render_to_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <dirent.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "audio/grain_engine.h"
#include "audio/source.h"
#include "audio/wave_builder_test_util.h"
#include "platform/file.h"

namespace zem {
namespace {

using test::Bytes;
using test::TempDir;

std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return names;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  closedir(d);
  return names;
}

std::uint32_t u32At(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t u16At(const Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// The fixed 44-byte header, spelled out field by field.
Bytes expectedHeader(std::uint16_t channels, std::uint32_t rate, std::uint32_t frames) {
  Bytes h;
  const std::uint32_t data = channels * frames * 2;
  test::appendId(h, "RIFF");
  test::appendU32(h, data + 36);
  test::appendId(h, "WAVE");
  test::appendId(h, "fmt ");
  test::appendU32(h, 16);
  test::appendU16(h, 1);
  test::appendU16(h, channels);
  test::appendU32(h, rate);
  test::appendU32(h, rate * channels * 2);
  test::appendU16(h, channels * 2);
  test::appendU16(h, 16);
  test::appendId(h, "data");
  test::appendU32(h, data);
  return h;
}

SettingsSnapshot seeded(std::uint32_t seed) {
  SettingsSnapshot snapshot;
  snapshot.seed = seed;
  return snapshot;
}

// A renderer's view of one test: a directory, a loaded source and the
// outcome of renderToFile.
class RenderToFileTest : public ::testing::Test {
 protected:
  void TearDown() override { destroySource(source_); }

  void load(std::uint16_t channels, std::uint32_t rate, std::size_t frames) {
    inputPath_ = dir_.write("in.wav", test::pcm16Wave(channels, rate,
                                                      test::testSignal(frames, channels, rate)));
    ASSERT_TRUE(loadSource(source_, inputPath_.c_str(), nullptr, nullptr, nullptr));
  }

  bool render(const std::string& target, const SettingsSnapshot& snapshot = seeded(7),
              RenderProgressFn progress = nullptr, void* data = nullptr) {
    message_ = "untouched";
    return renderToFile(target.c_str(), source_, snapshot, &message_, progress, data);
  }

  std::string path(const char* name) const { return dir_.path() + "/" + name; }

  // The samples of `frames` frames of `snapshot` by an engine of our own,
  // over a second copy of the source, in one request.
  Bytes engineOutput(const SettingsSnapshot& snapshot, std::int32_t frames) {
    Source again;
    EXPECT_TRUE(loadSource(again, inputPath_.c_str(), nullptr, nullptr, nullptr));
    GrainEngine engine;
    setup(engine, again, snapshot);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * again.channels);
    EXPECT_EQ(zem::render(engine, samples.data(), frames), frames);
    destroySource(again);
    return test::int16Bytes(samples);
  }

  // A target that already holds something, to see whether it survives.
  std::string existingTarget() {
    return dir_.write("target.wav", Bytes{'o', 'l', 'd'});
  }

  void expectTargetKept() {
    EXPECT_EQ(dir_.read("target.wav"), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(entries(dir_.path()), (std::set<std::string>{"in.wav", "target.wav"}));
  }

  TempDir dir_;
  Source source_;
  std::string inputPath_;
  const char* message_ = nullptr;
};

TEST_F(RenderToFileTest, WritesTheHeaderAndTheEnginesSamplesExactly) {
  load(1, 44100, 44100);
  ASSERT_TRUE(render(path("out.wav"))) << message_;
  EXPECT_EQ(message_, nullptr);
  Bytes file = dir_.read("out.wav");
  ASSERT_EQ(file.size(), 44u + 88200u);
  EXPECT_EQ(u32At(file, 4), 88236u);
  EXPECT_EQ(u32At(file, 40), 88200u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 44), expectedHeader(1, 44100, 44100));
  EXPECT_EQ(Bytes(file.begin() + 44, file.end()), engineOutput(seeded(7), 44100));
  EXPECT_EQ(entries(dir_.path()), (std::set<std::string>{"in.wav", "out.wav"}));
}

// Blocks are gathered into larger writes, and long files are synced while
// they are written: neither may drop, repeat or reorder a sample, whether
// the output ends on a write boundary or not.
TEST_F(RenderToFileTest, LongRendersKeepEverySampleInOrder) {
  struct Case {
    std::uint16_t channels;
    std::size_t frames;
    double duration;
  };
  const Case cases[] = {
      {2, 300000, 1.3},             // 390000 frames: many writes, the last one partial
      {1, 16 * 8192, 2.0},          // ends exactly on a write
      {2, 16 * 4096 * 3 + 1, 1.0},  // one frame beyond three writes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    load(c.channels, 44100, c.frames);
    SettingsSnapshot snapshot = seeded(5);
    snapshot.duration = c.duration;
    ASSERT_TRUE(render(path("out.wav"), snapshot)) << message_;
    const Bytes file = dir_.read("out.wav");
    const auto frames = static_cast<std::int32_t>(std::floor(c.duration * c.frames + 0.5));
    ASSERT_EQ(file.size(), 44u + std::size_t{2} * c.channels * frames);
    EXPECT_EQ(Bytes(file.begin() + 44, file.end()), engineOutput(snapshot, frames));
    destroySource(source_);
  }
}

TEST_F(RenderToFileTest, StereoHeaderCarriesTheSourcesRateAndTheOutputLength) {
  load(2, 22050, 1000);
  SettingsSnapshot snapshot = seeded(1);
  snapshot.duration = 2.0;
  snapshot.pitchRatio = 0.5;
  ASSERT_TRUE(render(path("out.wav"), snapshot)) << message_;
  Bytes file = dir_.read("out.wav");
  ASSERT_EQ(file.size(), 44u + 2000u * 4);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 44), expectedHeader(2, 22050, 2000));
  EXPECT_EQ(u16At(file, 32), 4);
  EXPECT_EQ(u32At(file, 28), 88200u);
}

TEST_F(RenderToFileTest, AnEmptyOutputIsTooLargeAndCreatesNothing) {
  // Nothing loaded: the engine has no frames to stretch.
  EXPECT_FALSE(render(path("out.wav")));
  EXPECT_STREQ(message_, "output too large");
  EXPECT_TRUE(entries(dir_.path()).empty());
}

// Stereo data above 4294967259 bytes cannot be described by a RIFF size. The
// input is a sparse file of nearly 2 GB, so it costs no disk space.
TEST_F(RenderToFileTest, AnOutputBeyondTheRiffSizeIsRefusedBeforeAnyFile) {
  const std::uint32_t dataBytes = 2000000000u;
  Bytes header =
      test::WaveBuilder().fmt(test::pcmFmt(2, 16)).chunkSized("data", dataBytes, {}).bytes();
  const std::string input = dir_.write("in.wav", header);
  ASSERT_EQ(truncate(input.c_str(), static_cast<off_t>(header.size() + dataBytes)), 0);
  ASSERT_TRUE(loadSource(source_, input.c_str(), nullptr, nullptr, nullptr));
  ASSERT_EQ(source_.sampleCount, 1000000000);

  SettingsSnapshot snapshot = seeded(1);
  snapshot.duration = 2.2;  // 1.1e9 frames: fits in 32 bits, its bytes do not
  EXPECT_FALSE(render(path("out.wav"), snapshot));
  EXPECT_STREQ(message_, "output too large");
  EXPECT_EQ(entries(dir_.path()), (std::set<std::string>{"in.wav"}));
}

TEST_F(RenderToFileTest, TargetsThatCannotBeWrittenCreateNothing) {
  load(1, 44100, 100);
  ASSERT_EQ(mkdir(path("sub").c_str(), 0755), 0);
  const std::string tooLong = dir_.path() + "/" + std::string(260, 'a') + ".wav";
  struct Case {
    std::string target;
    const char* why;
  };
  const Case cases[] = {
      {tooLong, "260 characters or more"},
      {path("missing/out.wav"), "the directory does not exist"},
      {path("sub/"), "names a directory, not a file"},
      {"", "an empty path"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(render(c.target)) << c.why;
    EXPECT_STREQ(message_, "cannot write file") << c.why;
    EXPECT_EQ(entries(dir_.path()), (std::set<std::string>{"in.wav", "sub"})) << c.why;
    EXPECT_TRUE(entries(path("sub")).empty()) << c.why;
  }
}

// rename cannot put a file in place of a non-empty directory, not even for
// root: the final step fails and the temporary file must go.
TEST_F(RenderToFileTest, AFailedFinalRenameLeavesTheTargetAndNoTemporaryFile) {
  load(1, 44100, 100);
  ASSERT_EQ(mkdir(path("target.wav").c_str(), 0755), 0);
  dir_.write("target.wav/inside", Bytes{'x'});
  EXPECT_FALSE(render(path("target.wav")));
  EXPECT_STREQ(message_, "cannot write file");
  EXPECT_EQ(entries(dir_.path()), (std::set<std::string>{"in.wav", "target.wav"}));
  EXPECT_EQ(entries(path("target.wav")), (std::set<std::string>{"inside"}));
}

struct CancelAt {
  int call;  // the progress call that answers false
  std::vector<double> fractions;
};

bool cancelAt(void* data, double fraction) {
  auto* cancel = static_cast<CancelAt*>(data);
  cancel->fractions.push_back(fraction);
  return static_cast<int>(cancel->fractions.size()) - 1 != cancel->call;
}

TEST_F(RenderToFileTest, ProgressRunsFromZeroToOneOncePerBlock) {
  load(2, 44100, 10000);
  CancelAt never{-1, {}};
  ASSERT_TRUE(render(path("out.wav"), seeded(3), cancelAt, &never)) << message_;
  // 10000 stereo frames in blocks of 4096 frames: three blocks, then 1.0.
  EXPECT_EQ(never.fractions, (std::vector<double>{0.0, 4096 / 10000.0, 8192 / 10000.0, 1.0}));
}

TEST_F(RenderToFileTest, ACancelAtAnyPointLeavesTheTargetAlone) {
  load(2, 44100, 10000);
  // The first call, one in the middle, and the final call after the last
  // block, when the complete file is already written.
  for (int call : {0, 2, 3}) {
    const std::string target = existingTarget();
    CancelAt cancel{call, {}};
    EXPECT_FALSE(render(target, seeded(3), cancelAt, &cancel)) << "call " << call;
    EXPECT_STREQ(message_, "cancelled");
    EXPECT_EQ(static_cast<int>(cancel.fractions.size()), call + 1);
    expectTargetKept();
  }
}

// A streaming source whose file shrinks after the load cannot be read.
TEST_F(RenderToFileTest, ASourceReadFailureLeavesTheTargetAlone) {
  load(2, 44100, 10000);
  ASSERT_FALSE(sourceInMemory(source_));
  ASSERT_EQ(truncate(inputPath_.c_str(), 44), 0);
  const std::string target = existingTarget();
  EXPECT_FALSE(render(target));
  EXPECT_STREQ(message_, "source read failed");
  expectTargetKept();
}

// A file size limit makes writes fail for every user, root included.
TEST_F(RenderToFileTest, AFailedWriteLeavesTheTargetAlone) {
  load(2, 44100, 44100);
  const std::string target = existingTarget();
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 50000;
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool rendered = render(target);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(rendered);
  EXPECT_STREQ(message_, "cannot write file");
  expectTargetKept();
}

// A replaced file keeps who may read it, and its owner may write the new
// one; a new file gets what the user's umask gives.
TEST_F(RenderToFileTest, AReplacedTargetKeepsItsReadersAndANewOneFollowsTheUmask) {
  load(1, 44100, 1000);
  struct Case {
    mode_t before;  // 0: no target yet
    mode_t after;
  };
  const Case cases[] = {
      {0600, 0600}, {0640, 0640}, {0604, 0604}, {0444, 0644}, {0400, 0600}, {0, 0640},
  };
  for (const Case& c : cases) {
    const std::string target = path("target.wav");
    unlink(target.c_str());
    if (c.before != 0) {
      existingTarget();
      ASSERT_EQ(chmod(target.c_str(), c.before), 0);
    }
    // An unusual umask shows where a mode comes from.
    const mode_t savedMask = umask(027);
    const bool rendered = render(target);
    umask(savedMask);
    ASSERT_TRUE(rendered) << message_;
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.after) << std::oct << c.before;
    EXPECT_EQ(info.st_size, 44 + 2000);
    EXPECT_EQ(entries(dir_.path()), (std::set<std::string>{"in.wav", "target.wav"}));
  }
}

// The link stays a link, and the file it names, in another folder, is the
// one replaced, with its own permissions.
TEST_F(RenderToFileTest, ALinkedTargetReplacesTheFileTheLinkNames) {
  load(1, 44100, 1000);
  ASSERT_EQ(mkdir(path("real").c_str(), 0755), 0);
  dir_.write("real/take.wav", Bytes{'o', 'l', 'd'});
  ASSERT_EQ(chmod(path("real/take.wav").c_str(), 0600), 0);
  ASSERT_EQ(symlink("real/take.wav", path("link.wav").c_str()), 0);
  ASSERT_TRUE(render(path("link.wav"))) << message_;
  struct stat info;
  ASSERT_EQ(lstat(path("link.wav").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(stat(path("real/take.wav").c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 44 + 2000);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(entries(path("real")), (std::set<std::string>{"take.wav"}));
}

// A pipe or a folder as target is never turned into a regular file: a
// reader of the pipe would wait forever and the folder's files would be lost.
TEST_F(RenderToFileTest, ATargetThatIsNoRegularFileIsRefusedUntouched) {
  load(1, 44100, 1000);
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("pipe", path("to-pipe").c_str()), 0);
  ASSERT_EQ(mkdir(path("folder").c_str(), 0755), 0);
  for (const char* name : {"pipe", "to-pipe", "folder"}) {
    EXPECT_FALSE(render(path(name))) << name;
    EXPECT_STREQ(message_, "cannot write file") << name;
  }
  struct stat info;
  ASSERT_EQ(lstat(path("pipe").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  ASSERT_EQ(lstat(path("folder").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(entries(dir_.path()), (std::set<std::string>{"folder", "in.wav", "pipe", "to-pipe"}));
}

TEST_F(RenderToFileTest, ANewFileRenderNeverReplacesOne) {
  load(1, 44100, 1000);
  const std::string target = existingTarget();
  errno = 0;
  EXPECT_FALSE(renderToNewFile(target.c_str(), source_, seeded(7), &message_, nullptr, nullptr));
  EXPECT_STREQ(message_, "cannot write file");
  EXPECT_EQ(errno, EEXIST);
  expectTargetKept();

  // A file that appears while the render runs is not replaced either.
  const std::string late = path("late.wav");
  auto appear = [](void* data, double fraction) {
    if (fraction == 1.0) {
      std::FILE* f = std::fopen(static_cast<const std::string*>(data)->c_str(), "wb");
      if (f != nullptr) std::fclose(f);
    }
    return true;
  };
  std::string lateCopy = late;
  EXPECT_FALSE(renderToNewFile(late.c_str(), source_, seeded(7), &message_, appear, &lateCopy));
  EXPECT_EQ(errno, EEXIST);
  struct stat info;
  ASSERT_EQ(stat(late.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 0);
  EXPECT_EQ(entries(dir_.path()), (std::set<std::string>{"in.wav", "late.wav", "target.wav"}));

  EXPECT_TRUE(
      renderToNewFile(path("new.wav").c_str(), source_, seeded(7), &message_, nullptr, nullptr))
      << message_;
  EXPECT_EQ(dir_.read("new.wav").size(), 44u + 2000u);
}

// Paths are as long as the system allows; one longer fails before any file
// is made rather than being cut to name some other place.
TEST_F(RenderToFileTest, DeepPathsWorkAndTooLongOnesFailCleanly) {
  load(1, 44100, 1000);
  std::string deep = dir_.path();
  while (deep.size() < 600) {
    deep += "/" + std::string(60, 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  }
  const std::string target = deep + "/out.wav";
  ASSERT_TRUE(render(target)) << message_;
  EXPECT_EQ(dir_.read(target.substr(dir_.path().size() + 1)).size(), 44u + 2000u);

  const std::string tooLong = deep + "/" + std::string(platform::kPathSize, 'x') + ".wav";
  EXPECT_FALSE(render(tooLong));
  EXPECT_STREQ(message_, "cannot write file");
  EXPECT_EQ(entries(deep), (std::set<std::string>{"out.wav"}));
}

// The directory of "/x.wav" is "/" itself. Only a user who may write there
// can see it work.
TEST_F(RenderToFileTest, AFileAtTheRootIsWrittenInTheRoot) {
  if (access("/", W_OK) != 0) GTEST_SKIP() << "needs write access to /";
  load(1, 44100, 1000);
  const std::string target = "/zem_render_test_" + std::to_string(getpid()) + ".wav";
  const bool rendered = render(target);
  struct stat info;
  const bool found = stat(target.c_str(), &info) == 0;
  unlink(target.c_str());
  ASSERT_TRUE(rendered) << message_;
  ASSERT_TRUE(found);
  EXPECT_EQ(info.st_size, 44 + 2000);
}

TEST_F(RenderToFileTest, ARelativeTargetIsWrittenInTheCurrentDirectory) {
  load(1, 44100, 1000);
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  const bool rendered = render("relative.wav");
  ASSERT_EQ(chdir(saved), 0);
  ASSERT_TRUE(rendered) << message_;
  EXPECT_EQ(dir_.read("relative.wav").size(), 44u + 2000u);
}

}  // namespace
}  // namespace zem
