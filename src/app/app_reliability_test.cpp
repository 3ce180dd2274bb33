// Many play and stop cycles and many loads and renders in one run: nothing
// hangs, nothing leaks (the sanitizer build checks), every render completes.
#include "app/app_test_fixture.h"
#include "audio/player.h"
#include "audio/render_job.h"

namespace zem::test {
namespace {

using ReliabilityTest = AppTest;

TEST_F(ReliabilityTest, AThousandPlayAndStopCycles) {
  openByDialog(writeWave("tone.wav", 22050));
  for (int i = 0; i < 1000; ++i) {
    press(pf::kKeySpace);
    ASSERT_TRUE(isPlaying()) << "cycle " << i;
    // Ten of the cycles, 0, 100 and so on to 900, first run the loop until the fake device has
    // played data; the others stop straight after starting.
    if (i % 100 == 0) runUntil([] { return !pf::fakeAudioPlayed().empty(); });
    press(pf::kKeySpace);
    ASSERT_FALSE(isPlaying()) << "cycle " << i;
  }
  EXPECT_FALSE(pf::fakeAudioState().open);
  // Equal totals show that every start opened the device once and every stop closed it again.
  EXPECT_EQ(pf::fakeAudioState().opens, 1000u);
  EXPECT_EQ(pf::fakeAudioState().closes, 1000u);
  EXPECT_TRUE(control(kCmdPlay)->flags & ui::kFlagPlayGlyph);
  EXPECT_TRUE(messages().empty());
}

TEST_F(ReliabilityTest, AHundredLoadsAndRenders) {
  const std::string sounds[] = {writeWave("a.wav", 5000), writeWave("b.wav", 7000)};
  const std::string target = dir_.file("out.wav");
  for (int i = 0; i < 100; ++i) {
    drop({sounds[i % 2]});
    // The two files differ in length, so a drop that left the previous sound loaded is noticed in
    // the next cycle.
    ASSERT_EQ(appState().source.sampleCount, i % 2 ? 7000 : 5000) << "cycle " << i;
    pf::scriptDialogAnswer({pf::DialogResult::kOk, target});
    clickControl(kCmdRender);
    ASSERT_TRUE(runUntil([] { return !isRendering(renderJob()); })) << "cycle " << i;
    // The streamed text is evaluated only when the assertion fails, so messages()[0] is not read
    // from an empty list.
    ASSERT_TRUE(messages().empty()) << "cycle " << i << ": " << messages()[0];
    ASSERT_GT(std::filesystem::file_size(target), 44u);
  }
  EXPECT_EQ(dialogsOf(pf::DialogKind::kSave).size(), 100u);
}

}  // namespace
}  // namespace zem::test
