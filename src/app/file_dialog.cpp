/*
 * Fills in the options for the sound file chooser and reports whether the user confirmed a path.
 */
#include "app/file_dialog.h"

#include "app/app_state.h"
#include "audio/output_name.h"
#include "platform/dialogs.h"

namespace zem {

namespace {

constexpr platform::FileFilter kWaveFilters[] = {
    {"wave audio (*.wav)", "*.wav"},
    {"all files", "*.*"},
};

}  // namespace

bool fileDialog(char* name, std::size_t size, bool save) {
  // Both branches below write to the buffer, so it needs room for at least the terminator.
  if (size == 0) return false;
  platform::FileDialogOptions options;
  options.owner = appState().mainWindow;
  options.title = save ? "save" : "open";
  options.filters = kWaveFilters;
  options.filterCount = std::size(kWaveFilters);
  options.defaultExtension = "wav";
  options.save = save;
  options.confirmOverwrite = save;
  if (save) {
    // The buffer goes in as the suggestion and comes back as the answer, so it must hold a
    // terminated string before the call.
    defaultOutputName(name, size);
  } else {
    name[0] = '\0';
  }
  return platform::showFileDialog(options, name, size) == platform::DialogResult::kOk;
}

}  // namespace zem
