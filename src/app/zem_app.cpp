/*
 * Fills the descriptor that the application is started from: window styles, icons, font, key
 * filters and the two lifetime hooks. The start hook reports whether both sources got their
 * caches, and the exit hook tears down the player and then those same two sources, which live in
 * the shared app state.
 */
#include "app/zem_app.h"

#include "app/app_state.h"
#include "app/main_window.h"
#include "app/param_panel.h"
#include "audio/player.h"
#include "audio/source.h"
#include "ui/builtin_font.h"

namespace zem {

namespace {

// Both readers' caches up front, so that opening a sound later never fails
// for memory.
bool allocateBuffers(AppDescriptor&) {
  AppState& app = appState();
  return ensureSourceCache(app.source) && ensureSourceCache(app.loadingSource);
}

void freeBuffers(AppDescriptor&) {
  AppState& app = appState();
  // The player goes first, so that it is already shut down when the sources are destroyed.
  shutdownPlayer();
  destroySource(app.source);
  destroySource(app.loadingSource);
}

}  // namespace

void initZemDescriptor(AppDescriptor& d) {
  initAppDescriptor(d, "zem", mainWindowProc, kClientWidthOff, kClientHeightOff);
  d.title = "ZEM";
  d.className = "ZEMWindow";
  d.style = platform::kStyleClipChildren | platform::kStyleCaption | platform::kStyleSysMenu;
  d.classStyle = 0;
  d.bigIconId = 1;
  d.smallIconId = 2;
  d.installCrashHandler = true;
  d.onStart = allocateBuffers;
  d.onExit = freeBuffers;
  d.bitmapFont = &ui::builtInFont();
  d.keyboardNavigation = true;
  d.filterEarly = progressKeys;
  d.filterLate = mainShortcuts;
  d.zoomKey = true;
  d.onScaleChanged = replaceGraph;
}

}  // namespace zem
