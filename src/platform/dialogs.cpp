/*
 * Runs the backend's dialogs on behalf of the caller: a scoped object keeps the owner disabled
 * while the backend works, and the outcome is then turned into what the caller sees. A chosen path
 * is copied out only when it fits the caller's buffer, and a message that could not be shown goes
 * to stderr.
 */
#include "platform/dialogs.h"

#include <cstdio>
#include <cstring>

#include "platform/dialog_backend.h"

namespace zem::platform {

namespace {

// Disables the owner for the dialog's lifetime, as a modal dialog does, and
// gives it back its former state afterwards.
class OwnerDisabled {
 public:
  explicit OwnerDisabled(Window owner) : owner_(isWindow(owner) ? owner : nullptr) {
    if (owner_ != nullptr) {
      wasDisabled_ = enableWindow(owner_, false);
    }
  }
  ~OwnerDisabled() {
    // The owner may have been destroyed while the dialog ran, so it is tested again; one that was
    // disabled beforehand stays disabled.
    if (owner_ != nullptr && isWindow(owner_) && !wasDisabled_) {
      enableWindow(owner_, true);
    }
  }
  OwnerDisabled(const OwnerDisabled&) = delete;
  OwnerDisabled& operator=(const OwnerDisabled&) = delete;

 private:
  Window owner_;
  bool wasDisabled_ = false;
};

}  // namespace

std::string withDefaultExtension(const std::string& path, const char* extension) {
  if (extension == nullptr || *extension == '\0') {
    return path;
  }
  const std::size_t slash = path.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  // Looks for a dot after the last slash: with "wav", "/a.b/take" becomes "/a.b/take.wav", while
  // "take.mp3" and "/tmp/" stay as they are.
  if (path.find('.', start) != std::string::npos || start == path.size()) {
    return path;
  }
  return path + "." + extension;
}

DialogResult showFileDialog(const FileDialogOptions& options, char* name, std::size_t size) {
  if (name == nullptr || size == 0) {
    return DialogResult::kError;
  }
  std::string chosen;
  DialogResult result;
  {
    OwnerDisabled modal(options.owner);
    result = runFileDialog(options, name, chosen);
  }
  if (result != DialogResult::kOk) {
    return result;
  }
  // Equal size is refused too, since the terminating null needs a place: a buffer of 10 holds 9
  // characters.
  if (chosen.empty() || chosen.size() >= size) {
    return DialogResult::kError;
  }
  std::memcpy(name, chosen.c_str(), chosen.size() + 1);
  return DialogResult::kOk;
}

DialogResult showMessageBox(Window owner, const char* title, const char* text,
                            MessageIcon icon) {
  const char* message = text != nullptr ? text : "";
  DialogResult result;
  {
    OwnerDisabled modal(owner);
    result = runMessageBox(owner, title != nullptr ? title : "", message, icon);
  }
  if (result == DialogResult::kError) {
    // No box could be shown; the message must still reach the user.
    std::fprintf(stderr, "zem: %s\n", message);
  }
  return result;
}

}  // namespace zem::platform
