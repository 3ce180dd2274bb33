#pragma once
// Test controls of the headless dialogs. Each dialog that the program opens
// takes the next scripted answer and is recorded with what it showed. While
// "open" it runs the loop's ready work once (so posted messages arrive, as on
// the desktop) and then the answer's hook. Without an answer left a dialog is
// cancelled. User-interface thread only.

#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs.h"

namespace zem::platform {

struct DialogAnswer {
  DialogResult result = DialogResult::kCancel;
  // The name the user picks or types (before the default extension), for a
  // file dialog answered with kOk.
  std::string name;
  // Runs while the dialog is open, after the loop's ready work.
  void (*whileOpen)(void* context) = nullptr;
  void* context = nullptr;
};

void scriptDialogAnswer(const DialogAnswer& answer);

enum class DialogKind { kOpen, kSave, kMessage };

struct ShownDialog {
  DialogKind kind = DialogKind::kMessage;
  Window owner = nullptr;
  bool ownerEnabled = false;  // the owner's state while the dialog was open
  std::string title;
  // File dialogs.
  std::vector<std::pair<std::string, std::string>> filters;  // name, pattern
  std::string defaultExtension;
  std::string initialName;
  bool confirmOverwrite = false;
  // Message boxes.
  std::string text;
  MessageIcon icon = MessageIcon::kNone;
};

// Every dialog shown since the last clear, oldest first.
const std::vector<ShownDialog>& shownDialogs();
// Forgets the record and the answers not yet used.
void clearDialogScript();

}  // namespace zem::platform
