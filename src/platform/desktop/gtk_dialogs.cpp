// The desktop's dialogs: GTK's native file chooser (through the desktop
// portal where there is one) and GTK message boxes, with SDL's message box
// when GTK cannot open a display. The GTK dialogs run their own main loop
// iterations while ours keeps dispatching, so the program's windows go on
// painting and posted messages go on arriving.

#include <SDL.h>
#include <SDL_syswm.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <clocale>
#include <cstring>
#include <string>

#include "platform/desktop/sdl_backend.h"
#include "platform/desktop/desktop_dialogs.h"
#include "platform/dialog_backend.h"
#include "platform/file.h"
#include "platform/message_loop.h"

namespace zem::platform {

namespace {

// How often our loop gets its turn while a GTK dialog is open: often enough
// for our timers and for input to our other windows to feel immediate.
constexpr guint kNestedLoopPeriodMs = 15;

struct Modal {
  bool done = false;
  gint response = GTK_RESPONSE_NONE;
  // A box of ours and the disabled window it belongs to, when both are known.
  GtkWindow* box = nullptr;
  SDL_Window* owner = nullptr;
};

void onResponse(GtkWidget*, gint response, gpointer data) {
  Modal* modal = static_cast<Modal*>(data);
  modal->done = true;
  modal->response = response;
}

void onNativeResponse(GtkNativeDialog*, gint response, gpointer data) {
  onResponse(nullptr, response, data);
}

void wakeGtk() {
  g_main_context_wakeup(nullptr);
}

gboolean keepLoopGoing(gpointer) {
  return G_SOURCE_CONTINUE;
}

// Alternates GTK's iterations with our loop's ready work until the dialog
// answers. A quit request stays queued for our own loop to see afterwards.
// A dialog opened by a message dispatched here nests; the wake hook stays
// until the outermost one ends.
void runNested(Modal& modal) {
  static int depth = 0;
  depth += 1;
  setWakeHook(wakeGtk);
  const guint tick = g_timeout_add(kNestedLoopPeriodMs, keepLoopGoing, nullptr);
  while (!modal.done) {
    g_main_context_iteration(nullptr, TRUE);
    dispatchPendingMessages();
    // A window manager may still hand the focus to the disabled owner; the
    // box takes it back, or its keys would go nowhere.
    if (modal.box != nullptr && modal.owner != nullptr && SDL_GetKeyboardFocus() == modal.owner &&
        !gtk_window_is_active(modal.box)) {
      gtk_window_present(modal.box);
    }
  }
  g_source_remove(tick);
  depth -= 1;
  if (depth == 0) {
    setWakeHook(nullptr);
  }
}

// Lets a closed dialog leave the screen before the caller goes on.
void settle() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

GtkMessageType messageType(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kInformation:
      return GTK_MESSAGE_INFO;
    case MessageIcon::kWarning:
      return GTK_MESSAGE_WARNING;
    case MessageIcon::kError:
      return GTK_MESSAGE_ERROR;
    case MessageIcon::kNone:
      break;
  }
  return GTK_MESSAGE_OTHER;
}

// Tells the window manager that the dialog belongs to the owner's window, so
// that it stays above it and is placed over it. Only on X11, where both
// toolkits can name the same native window.
void makeTransientFor(GtkWidget* dialog, Window owner) {
  SDL_Window* native = sdlWindowOf(owner);
  GdkDisplay* display = gdk_display_get_default();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (native == nullptr || !GDK_IS_X11_DISPLAY(display) ||
      SDL_GetWindowWMInfo(native, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  GdkWindow* parent = gdk_x11_window_foreign_new_for_display(display, info.info.x11.window);
  if (parent == nullptr) {
    return;
  }
  gtk_widget_realize(dialog);
  gdk_window_set_transient_for(gtk_widget_get_window(dialog), parent);
  g_object_unref(parent);
}

gint runGtkMessage(Window owner, const char* title, const char* text, GtkMessageType type,
                   GtkButtonsType buttons) {
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, buttons, "%s", text);
  gtk_window_set_title(GTK_WINDOW(dialog), title);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  makeTransientFor(dialog, owner);
  Modal modal;
  modal.box = GTK_WINDOW(dialog);
  modal.owner = sdlWindowOf(owner);
  g_signal_connect(dialog, "response", G_CALLBACK(onResponse), &modal);
  gtk_widget_show(dialog);
  gtk_window_present(GTK_WINDOW(dialog));
  runNested(modal);
  gtk_widget_destroy(dialog);
  settle();
  return modal.response;
}

// A glob that matches its extension in any letter case ("*.wav" also takes
// "TAKE.WAV", as users of other systems expect); "*.*" means every file.
std::string filePattern(const std::string& pattern) {
  if (pattern == "*.*" || pattern == "*") {
    return "*";
  }
  std::string glob;
  for (char c : pattern) {
    const char lower = g_ascii_tolower(c);
    const char upper = g_ascii_toupper(c);
    if (lower != upper) {
      glob += '[';
      glob += lower;
      glob += upper;
      glob += ']';
    } else {
      glob += c;
    }
  }
  return glob;
}

void addFilters(GtkFileChooser* chooser, const FileDialogOptions& options) {
  for (std::size_t i = 0; i < options.filterCount; ++i) {
    const FileFilter& given = options.filters[i];
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, given.name != nullptr ? given.name : "");
    const std::string patterns = given.pattern != nullptr ? given.pattern : "*";
    std::size_t start = 0;
    while (start <= patterns.size()) {
      std::size_t end = patterns.find(';', start);
      if (end == std::string::npos) {
        end = patterns.size();
      }
      if (end > start) {
        const std::string glob = filePattern(patterns.substr(start, end - start));
        gtk_file_filter_add_pattern(filter, glob.c_str());
      }
      start = end + 1;
    }
    gtk_file_chooser_add_filter(chooser, filter);
    if (i == 0) {
      gtk_file_chooser_set_filter(chooser, filter);
    }
  }
}

// One round of the chooser: kOk with the chosen local path in `chosen`.
DialogResult runChooser(const FileDialogOptions& options, const std::string& initialName,
                        std::string& chosen) {
  GtkFileChooserNative* native = gtk_file_chooser_native_new(
      options.title, nullptr,
      options.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
      options.save ? "_Save" : "_Open", "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  addFilters(chooser, options);
  if (options.save) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, options.confirmOverwrite);
    if (initialName.find('/') != std::string::npos) {
      gtk_file_chooser_set_filename(chooser, initialName.c_str());
    } else if (!initialName.empty()) {
      gtk_file_chooser_set_current_name(chooser, initialName.c_str());
    }
  }
  Modal modal;
  g_signal_connect(native, "response", G_CALLBACK(onNativeResponse), &modal);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
  runNested(modal);
  DialogResult result = DialogResult::kCancel;
  if (modal.response == GTK_RESPONSE_ACCEPT) {
    gchar* path = gtk_file_chooser_get_filename(chooser);
    result = path != nullptr ? DialogResult::kOk : DialogResult::kError;
    if (path != nullptr) {
      chosen = path;
      g_free(path);
    }
  }
  g_object_unref(native);
  settle();
  return result;
}

bool fileExists(const std::string& path) {
  std::uint32_t attributes = 0;
  return fileAttributes(path.c_str(), attributes);
}

}  // namespace

bool nativeDialogsAvailable() {
  // GTK can be started only once per process; a failure stays a failure.
  // It must not take the user's number format: the program formats and
  // parses numbers with "." whatever the language. Its texts and file names
  // still follow the user's settings.
  static const bool available = [] {
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    gtk_disable_setlocale();
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  return available;
}

bool desktopFontName(char* out, std::size_t size) {
  if (out == nullptr || size == 0 || !nativeDialogsAvailable()) {
    return false;
  }
  gchar* name = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-font-name", &name, nullptr);
  const bool fits = name != nullptr && std::strlen(name) < size;
  if (fits) {
    std::memcpy(out, name, std::strlen(name) + 1);
  }
  g_free(name);
  return fits;
}

DialogResult runFileDialog(const FileDialogOptions& options, const char* initialName,
                           std::string& chosen) {
  if (!nativeDialogsAvailable()) {
    return DialogResult::kError;
  }
  std::string proposed = initialName != nullptr ? initialName : "";
  for (;;) {
    std::string picked;
    const DialogResult result = runChooser(options, proposed, picked);
    if (result != DialogResult::kOk || !options.save) {
      chosen = picked;
      return result;
    }
    chosen = withDefaultExtension(picked, options.defaultExtension);
    // GTK asked about the name as typed; a name that only now got its
    // extension may still replace a file unasked.
    if (chosen == picked || !options.confirmOverwrite || !fileExists(chosen)) {
      return DialogResult::kOk;
    }
    const std::string question =
        "\"" + chosen.substr(chosen.rfind('/') + 1) + "\" already exists. replace it?";
    const char* title = options.title != nullptr ? options.title : "";
    if (runGtkMessage(options.owner, title, question.c_str(), GTK_MESSAGE_QUESTION,
                      GTK_BUTTONS_YES_NO) == GTK_RESPONSE_YES) {
      return DialogResult::kOk;
    }
    proposed = chosen;
  }
}

DialogResult runMessageBox(Window owner, const char* title, const char* text, MessageIcon icon) {
  if (nativeDialogsAvailable()) {
    const gint response =
        runGtkMessage(owner, title, text, messageType(icon), GTK_BUTTONS_OK);
    return response == GTK_RESPONSE_NONE ? DialogResult::kError : DialogResult::kOk;
  }
  Uint32 flags = 0;
  switch (icon) {
    case MessageIcon::kError:
      flags = SDL_MESSAGEBOX_ERROR;
      break;
    case MessageIcon::kWarning:
      flags = SDL_MESSAGEBOX_WARNING;
      break;
    case MessageIcon::kInformation:
    case MessageIcon::kNone:
      flags = SDL_MESSAGEBOX_INFORMATION;
      break;
  }
  // SDL's box blocks in its own loop: the fallback keeps the message, not
  // the painting of our windows.
  return SDL_ShowSimpleMessageBox(flags, title, text, sdlWindowOf(owner)) == 0
             ? DialogResult::kOk
             : DialogResult::kError;
}

}  // namespace zem::platform
