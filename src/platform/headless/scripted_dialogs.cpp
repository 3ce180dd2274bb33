#include "platform/headless/scripted_dialogs.h"

#include <deque>

#include "platform/dialog_backend.h"
#include "platform/message_loop.h"

namespace zem::platform {

namespace {

struct Script {
  std::deque<DialogAnswer> answers;
  std::vector<ShownDialog> shown;
};

Script& script() {
  static Script instance;
  return instance;
}

std::string text(const char* value) {
  return value != nullptr ? value : "";
}

// Records the dialog, keeps the loop going once and hands out the next answer.
DialogAnswer answer(ShownDialog shown) {
  Script& s = script();
  shown.ownerEnabled = shown.owner != nullptr && isWindowEnabled(shown.owner);
  s.shown.push_back(std::move(shown));
  DialogAnswer next;
  if (!s.answers.empty()) {
    next = s.answers.front();
    s.answers.pop_front();
  }
  dispatchPendingMessages();
  if (next.whileOpen != nullptr) {
    next.whileOpen(next.context);
  }
  return next;
}

}  // namespace

void scriptDialogAnswer(const DialogAnswer& answer) {
  script().answers.push_back(answer);
}

const std::vector<ShownDialog>& shownDialogs() {
  return script().shown;
}

void clearDialogScript() {
  script().answers.clear();
  script().shown.clear();
}

DialogResult runFileDialog(const FileDialogOptions& options, const char* initialName,
                           std::string& chosen) {
  ShownDialog shown;
  shown.kind = options.save ? DialogKind::kSave : DialogKind::kOpen;
  shown.owner = options.owner;
  shown.title = text(options.title);
  for (std::size_t i = 0; i < options.filterCount; ++i) {
    shown.filters.emplace_back(text(options.filters[i].name), text(options.filters[i].pattern));
  }
  shown.defaultExtension = text(options.defaultExtension);
  shown.initialName = text(initialName);
  shown.confirmOverwrite = options.confirmOverwrite;
  const DialogAnswer given = answer(std::move(shown));
  if (given.result == DialogResult::kOk) {
    chosen = options.save ? withDefaultExtension(given.name, options.defaultExtension)
                          : given.name;
  }
  return given.result;
}

DialogResult runMessageBox(Window owner, const char* title, const char* message,
                           MessageIcon icon) {
  ShownDialog shown;
  shown.kind = DialogKind::kMessage;
  shown.owner = owner;
  shown.title = text(title);
  shown.text = text(message);
  shown.icon = icon;
  return answer(std::move(shown)).result;
}

}  // namespace zem::platform
