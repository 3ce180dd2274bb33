#pragma once
// The desktop's own dialogs: choosing a file to open or a name to save under,
// and message boxes. They are modal: the owner is disabled while one is open,
// yet the program's windows keep painting and posted messages keep arriving.
// User-interface thread only.

#include <cstddef>

#include "platform/window.h"

namespace zem::platform {

// "No dialog" (none could be shown, or the name did not fit) is told apart
// from the user's own cancel.
enum class DialogResult { kError = -1, kCancel = 0, kOk = 1 };

// A name shown to the user and its patterns: "*.wav", "*.*" for every file,
// several separated by ";". Extensions match in any letter case.
struct FileFilter {
  const char* name = nullptr;
  const char* pattern = nullptr;
};

struct FileDialogOptions {
  Window owner = nullptr;  // disabled while the dialog is open
  const char* title = nullptr;
  const FileFilter* filters = nullptr;  // the first is selected
  std::size_t filterCount = 0;
  // Without the dot; given to a saved name whose last part has no extension.
  const char* defaultExtension = nullptr;
  bool save = false;
  bool confirmOverwrite = false;  // save: ask before an existing file is chosen
};

// `name` holds the initial name on entry (empty for none; a save dialog
// proposes it in the folder the dialog opens in) and the chosen absolute path
// on kOk. An open dialog only accepts an existing file, a save dialog only a
// name in an existing folder. kError, `name` unchanged, when the path needs
// `size` characters or more.
DialogResult showFileDialog(const FileDialogOptions& options, char* name, std::size_t size);

enum class MessageIcon { kNone, kInformation, kWarning, kError };

// A message with one "OK" button. kOk once the user closed it. When no box
// can be shown (kError) the text goes to stderr as "zem: <text>".
DialogResult showMessageBox(Window owner, const char* title, const char* text, MessageIcon icon);

}  // namespace zem::platform
