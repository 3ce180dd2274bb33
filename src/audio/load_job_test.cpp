/*
 * Runs loadFile on generated wave files over a headless desktop and checks what is left behind:
 * the sound, the source name, the message and the owner's state. SetUp loads a first sound, which
 * failed and cancelled loads must leave in place. Tests that need to act or look in the middle of
 * a load install watchLoad as the peek hook; it runs from the load's own pump and leaves its
 * findings in the global watch.
 */
#include "audio/load_job.h"

#include <gtest/gtest.h>

#include "audio/job_test_util.h"
#include "audio/output_name.h"
#include "audio/source.h"
#include "audio/wave_builder_test_util.h"
#include "platform/keys.h"

namespace zem {
namespace {

namespace pf = platform;

// Acts inside a load, each time its pump looks at the queue: moves the test
// clock 5 ms, so that a load of a few hundred progress calls lasts long enough
// to show the window, notes what the desktop shows, and can press Escape once
// the window is up.
struct LoadWatch {
  pf::Window owner = nullptr;
  bool pressEscape = false;
  bool shown = false;
  // Latched: set if the owner was found enabled at any peek while the popup existed.
  bool ownerEnabled = false;
};
LoadWatch watch;

void watchLoad(void*) {
  // At 5 ms a peek, the popup's 350 ms delay is reached after 70 peeks.
  pf::headless::advanceClock(5);
  const JobProgress& job = jobProgress();
  if (job.popup == nullptr) return;
  if (pf::isWindowEnabled(watch.owner)) watch.ownerEnabled = true;
  // Testing shown first limits Escape to a single press, made only once the popup is really on
  // screen.
  if (pf::headless::nativeWindowShown(job.popup) && !watch.shown) {
    watch.shown = true;
    if (watch.pressEscape) pf::headless::keyDown(pf::kKeyEscape);
  }
}

class LoadJobTest : public test::JobDesktop {
 protected:
  void SetUp() override {
    JobDesktop::SetUp();
    // The watch is global, so results from an earlier test have to be wiped.
    watch = LoadWatch{};
    watch.owner = owner_;
    first_ = write("first.wav", 1, 20000);
    const char* message = nullptr;
    ASSERT_TRUE(load(first_, &message));
  }
  void TearDown() override {
    // Removed here too, since a failed assertion can leave a test before it takes its hook out.
    pf::headless::setPeekHook(nullptr, nullptr);
    destroySource(current_);
    destroySource(loading_);
    JobDesktop::TearDown();
  }

  std::string write(const char* name, std::uint16_t channels, std::size_t frames) {
    return dir_.write(name, test::pcm16Wave(channels, 44100, test::testSignal(frames, channels)));
  }
  // The preset text proves that loadFile writes the message itself: a null result cannot just be
  // left over from the caller.
  bool load(const std::string& path, const char** message) {
    *message = "untouched";
    return loadFile(jobProgress(), owner_, current_, loading_, path.c_str(), message);
  }
  // The current sound is the first file, as loaded in SetUp.
  void expectFirstStillCurrent() {
    // sampleCount counts samples over all channels: 20000 frames of one channel here.
    EXPECT_EQ(current_.sampleCount, 20000);
    EXPECT_EQ(current_.channels, 1);
    EXPECT_EQ(sourceSample(current_, 1234), sourceSample(firstAgain(), 1234));
    EXPECT_EQ(loading_.sampleCount, 0);
    EXPECT_STREQ(sourceName(), "first");
  }
  // Loads the first file once, on demand, as a reference. It calls loadSource directly without a
  // progress callback, so it opens no window and does not set the source name.
  Source& firstAgain() {
    if (reference_.sampleCount == 0) {
      EXPECT_TRUE(loadSource(reference_, first_.c_str(), nullptr, nullptr, nullptr));
    }
    return reference_;
  }

  test::TempDir dir_;
  std::string first_;
  Source current_;
  Source loading_;
  Source reference_;
};

TEST_F(LoadJobTest, ASuccessfulLoadReplacesTheSoundAndNamesTheOutput) {
  struct Case {
    const char* file;
    const char* name;
  };
  // The cases show the name rule: only the part after the last dot is cut, letters become lower
  // case, and at most 16 characters stay, as in "a very long reco".
  const Case cases[] = {
      {"Take.Five.WAV", "take.five"},
      {"A Very Long Recording.wav", "a very long reco"},
      {"NoDotAtAllInThisName", "nodotatallinthis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = write(c.file, 2, 30000);
    const char* message = nullptr;
    ASSERT_TRUE(load(path, &message));
    EXPECT_EQ(message, nullptr);
    EXPECT_EQ(current_.sampleCount, 60000);
    EXPECT_EQ(current_.channels, 2);
    EXPECT_EQ(loading_.sampleCount, 0) << "the loading source is left empty";
    EXPECT_STREQ(sourceName(), c.name);
    EXPECT_TRUE(pf::isWindowEnabled(owner_));
    EXPECT_EQ(jobProgress().popup, nullptr);
  }
  destroySource(reference_);
}

TEST_F(LoadJobTest, AFailedLoadLeavesTheCurrentSoundAndNameAlone) {
  struct Case {
    const char* file;
    test::Bytes bytes;
    const char* message;
  };
  // The first file has a RIFF header with JUNK where the form type WAVE belongs. The second has no
  // bytes, which marks a file that is never written.
  const Case cases[] = {
      {"broken.wav", test::Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'J', 'U', 'N', 'K'},
       "malformed wave file"},
      {"missing.wav", {}, "cannot open file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path =
        c.bytes.empty() ? dir_.path() + "/" + c.file : dir_.write(c.file, c.bytes);
    const char* message = nullptr;
    EXPECT_FALSE(load(path, &message));
    EXPECT_STREQ(message, c.message);
    expectFirstStillCurrent();
  }
  destroySource(reference_);
}

// Escape, for whichever window, and a quit request both cancel; a cancel
// shows nothing, and the quit request is there again for the main loop.
TEST_F(LoadJobTest, EscapeOrQuitCancelsTheLoadWithoutAMessage) {
  // 200000 frames give enough progress calls for the popup to appear before the load would finish.
  const std::string second = write("second.wav", 2, 200000);
  {
    watch.pressEscape = true;
    pf::headless::setPeekHook(watchLoad, nullptr);
    const char* message = nullptr;
    EXPECT_FALSE(load(second, &message));
    pf::headless::setPeekHook(nullptr, nullptr);
    // Shows that the cancel came from the Escape pressed by the hook, which waits for the popup.
    EXPECT_TRUE(watch.shown);
    EXPECT_EQ(message, nullptr);
    expectFirstStillCurrent();
    EXPECT_FALSE(test::JobDesktop::ownerGot(pf::kMsgKeyDown)) << "Escape was the pump's";
  }
  {
    // Already queued when the load starts, so the pump meets it without help from the hook.
    pf::postQuitMessage(3);
    const char* message = nullptr;
    EXPECT_FALSE(load(second, &message));
    EXPECT_EQ(message, nullptr);
    expectFirstStillCurrent();
    pf::Message m;
    // The pump took the request out and posted it again; the exit code 3 must survive that.
    ASSERT_TRUE(pf::peekMessage(m, true));
    EXPECT_EQ(m.message, pf::kMsgQuit);
    EXPECT_EQ(m.wParam, 3u);
  }
  destroySource(reference_);
}

// While the load pumps, nothing aimed at the owner that could start another
// job gets through; everything else is handled as usual.
TEST_F(LoadJobTest, ThePumpDropsCommandsAndInputForTheOwner) {
  const std::string second = write("second.wav", 2, 200000);
  // Outside the command, close, key and mouse messages, yet recorded by ownerProc, so it shows
  // that the filter lets other messages through.
  constexpr std::uint32_t kOther = pf::kMsgApp + 7;
  pf::postMessage(owner_, pf::kMsgCommand, 101, 0);
  // Aimed at the child, to cover the filter's isChild half.
  pf::postMessage(child_, pf::kMsgCommand, 101, 0);
  pf::postMessage(owner_, pf::kMsgClose, 0, 0);
  pf::postMessage(owner_, pf::kMsgKeyDown, pf::kKeySpace, 0);
  pf::postMessage(owner_, pf::kMsgLButtonDown, 0, 0);
  pf::postMessage(owner_, kOther, 5, 0);
  pf::headless::requestClose(owner_);
  pf::headless::click(pf::clientToScreen(owner_, {30, 30}));
  const char* message = nullptr;
  ASSERT_TRUE(load(second, &message)) << message;
  // One entry means that all the rest was dropped. The load still succeeded, so a close request
  // for the owner does not cancel it either.
  ASSERT_EQ(test::ownerReceived().size(), 1u);
  EXPECT_EQ(test::ownerReceived()[0].message, kOther);
  EXPECT_EQ(current_.sampleCount, 400000);
}

TEST_F(LoadJobTest, ALongLoadShowsTheWindowOverTheDisabledOwner) {
  const std::string second = write("second.wav", 2, 200000);
  pf::headless::setPeekHook(watchLoad, nullptr);
  const char* message = nullptr;
  ASSERT_TRUE(load(second, &message)) << message;
  pf::headless::setPeekHook(nullptr, nullptr);
  EXPECT_TRUE(watch.shown);
  EXPECT_FALSE(watch.ownerEnabled);
  EXPECT_TRUE(pf::isWindowEnabled(owner_));
  // The popup's cancel button took the focus when it appeared; closing must return it to the child
  // focused in SetUp.
  EXPECT_EQ(pf::focusWindow(), child_);
}

}  // namespace
}  // namespace zem
