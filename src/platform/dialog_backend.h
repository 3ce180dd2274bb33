#pragma once
// What each dialog backend provides beneath dialogs.cpp, which keeps the
// owner disabled around them and hands the chosen name back.

#include <string>

#include "platform/dialogs.h"

namespace zem::platform {

// Runs the file dialog; on kOk `chosen` is the absolute path, default
// extension included, and the user has agreed to replace it when asked to.
DialogResult runFileDialog(const FileDialogOptions& options, const char* initialName,
                           std::string& chosen);
DialogResult runMessageBox(Window owner, const char* title, const char* text, MessageIcon icon);

// `path` with "." and the extension appended when its last part has none
// (and an extension is given).
std::string withDefaultExtension(const std::string& path, const char* extension);

}  // namespace zem::platform
