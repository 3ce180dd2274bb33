#include "platform/headless/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless/headless.h"
#include "platform/message_loop.h"

namespace zem::platform {
namespace {

constexpr std::uint32_t kPing = kMsgApp + 9;

struct Probe {
  int pings = 0;
};
Probe probe;

LResult ownerProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == kPing) {
    probe.pings += 1;
    return 0;
  }
  return defaultWindowProc(window, message, wParam, lParam);
}

DialogAnswer reply(DialogResult result, std::string name = {},
                   void (*whileOpen)(void*) = nullptr, void* context = nullptr) {
  DialogAnswer answer;
  answer.result = result;
  answer.name = std::move(name);
  answer.whileOpen = whileOpen;
  answer.context = context;
  return answer;
}

const FileFilter kFilters[] = {{"wave audio (*.wav)", "*.wav"}, {"all files", "*.*"}};

class ScriptedDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startPlatform());
    WindowClass ownerClass;
    ownerClass.name = "zemDialogOwner";
    ownerClass.procedure = ownerProc;
    ASSERT_TRUE(registerClass(ownerClass));
    owner = createWindow(0, "zemDialogOwner", "ZEM", kStyleCaption | kStyleVisible, 0, 0, 182,
                         350, nullptr, 0, nullptr);
    ASSERT_NE(owner, nullptr);
    headless::pump();
    clearDialogScript();
    probe = Probe{};
  }
  void TearDown() override {
    clearDialogScript();
    shutdownPlatform();
  }
  FileDialogOptions options(bool save) const {
    FileDialogOptions o;
    o.owner = owner;
    o.title = save ? "save" : "open";
    o.filters = kFilters;
    o.filterCount = 2;
    o.defaultExtension = "wav";
    o.save = save;
    o.confirmOverwrite = save;
    return o;
  }

  Window owner = nullptr;
};

TEST_F(ScriptedDialogs, FileDialogShowsWhatItWasGivenAndReturnsTheAnswer) {
  scriptDialogAnswer(reply(DialogResult::kOk, "/music/drums.wav"));
  char name[260] = "";
  ASSERT_EQ(showFileDialog(options(false), name, sizeof name), DialogResult::kOk);
  EXPECT_STREQ(name, "/music/drums.wav");

  ASSERT_EQ(shownDialogs().size(), 1u);
  const ShownDialog& shown = shownDialogs()[0];
  EXPECT_EQ(shown.kind, DialogKind::kOpen);
  EXPECT_EQ(shown.owner, owner);
  EXPECT_EQ(shown.title, "open");
  ASSERT_EQ(shown.filters.size(), 2u);
  EXPECT_EQ(shown.filters[0].first, "wave audio (*.wav)");
  EXPECT_EQ(shown.filters[0].second, "*.wav");
  EXPECT_EQ(shown.filters[1].first, "all files");
  EXPECT_EQ(shown.filters[1].second, "*.*");
  EXPECT_EQ(shown.defaultExtension, "wav");
  EXPECT_EQ(shown.initialName, "");
  EXPECT_FALSE(shown.confirmOverwrite);
}

TEST_F(ScriptedDialogs, SaveGivesNamesWithoutExtensionTheDefaultOne) {
  struct Case {
    const char* typed;
    const char* chosen;
  };
  const Case cases[] = {
      {"/music/out", "/music/out.wav"},
      {"/music/out.wav", "/music/out.wav"},
      {"/music/OUT.WAV", "/music/OUT.WAV"},
      {"/music/take.five", "/music/take.five"},
      {"/music.d/out", "/music.d/out.wav"},  // a dot in a folder name is no extension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    clearDialogScript();
    scriptDialogAnswer(reply(DialogResult::kOk, c.typed));
    char name[260] = "drums_100-0-3528.wav";
    ASSERT_EQ(showFileDialog(options(true), name, sizeof name), DialogResult::kOk);
    EXPECT_STREQ(name, c.chosen);
    ASSERT_EQ(shownDialogs().size(), 1u);
    EXPECT_EQ(shownDialogs()[0].kind, DialogKind::kSave);
    EXPECT_EQ(shownDialogs()[0].initialName, "drums_100-0-3528.wav");
    EXPECT_TRUE(shownDialogs()[0].confirmOverwrite);
  }
  // An open dialog takes the name as it is.
  scriptDialogAnswer(reply(DialogResult::kOk, "/music/readme"));
  char name[260] = "";
  ASSERT_EQ(showFileDialog(options(false), name, sizeof name), DialogResult::kOk);
  EXPECT_STREQ(name, "/music/readme");
}

TEST_F(ScriptedDialogs, CancelErrorAndOverlongNamesLeaveTheBufferAlone) {
  const std::string overlong = "/" + std::string(259, 'a');  // 260 characters
  struct Case {
    const char* what;
    DialogAnswer answer;
    DialogResult expected;
  };
  const Case cases[] = {
      {"cancel", reply(DialogResult::kCancel, "/music/x.wav"), DialogResult::kCancel},
      {"no dialog", reply(DialogResult::kError, ""), DialogResult::kError},
      {"260 characters", reply(DialogResult::kOk, overlong), DialogResult::kError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scriptDialogAnswer(c.answer);
    char name[260] = "proposed.wav";
    EXPECT_EQ(showFileDialog(options(true), name, sizeof name), c.expected);
    EXPECT_STREQ(name, "proposed.wav");
  }
  // 259 characters fit the 260-byte buffer.
  scriptDialogAnswer(reply(DialogResult::kOk, overlong.substr(0, 255) + ".wav"));
  char name[260] = "";
  EXPECT_EQ(showFileDialog(options(true), name, sizeof name), DialogResult::kOk);
  EXPECT_EQ(std::strlen(name), 259u);
  // Without an answer the user is taken to have cancelled; it is still shown.
  clearDialogScript();
  EXPECT_EQ(showFileDialog(options(false), name, sizeof name), DialogResult::kCancel);
  EXPECT_EQ(shownDialogs().size(), 1u);
}

TEST_F(ScriptedDialogs, MessageBoxIsRecordedWithTitleTextAndIcon) {
  scriptDialogAnswer(reply(DialogResult::kOk, ""));
  EXPECT_EQ(showMessageBox(owner, "zem", "malformed wave file", MessageIcon::kError),
            DialogResult::kOk);
  ASSERT_EQ(shownDialogs().size(), 1u);
  const ShownDialog& shown = shownDialogs()[0];
  EXPECT_EQ(shown.kind, DialogKind::kMessage);
  EXPECT_EQ(shown.owner, owner);
  EXPECT_EQ(shown.title, "zem");
  EXPECT_EQ(shown.text, "malformed wave file");
  EXPECT_EQ(shown.icon, MessageIcon::kError);
}

void postFromInside(void* context) {
  postMessage(static_cast<Window>(context), kPing, 0, 0);
  dispatchPendingMessages();
}

TEST_F(ScriptedDialogs, OwnerIsDisabledOnlyWhileOpenAndMessagesKeepArriving) {
  for (bool message : {false, true}) {
    SCOPED_TRACE(message ? "message box" : "file dialog");
    clearDialogScript();
    probe = Probe{};
    postMessage(owner, kPing, 0, 0);
    scriptDialogAnswer(reply(DialogResult::kOk, "/a.wav", postFromInside, owner));
    char name[260] = "";
    if (message) {
      showMessageBox(owner, "zem", "x", MessageIcon::kError);
    } else {
      showFileDialog(options(false), name, sizeof name);
    }
    ASSERT_EQ(shownDialogs().size(), 1u);
    EXPECT_FALSE(shownDialogs()[0].ownerEnabled);
    EXPECT_EQ(probe.pings, 2) << "the message posted before and the one posted while open";
    EXPECT_TRUE(isWindowEnabled(owner));
  }
  // An owner that was disabled before stays disabled.
  enableWindow(owner, false);
  showMessageBox(owner, "zem", "x", MessageIcon::kError);
  EXPECT_FALSE(isWindowEnabled(owner));
}

}  // namespace
}  // namespace zem::platform
