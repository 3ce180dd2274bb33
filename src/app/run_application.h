#pragma once
// The program's shell: a descriptor (app_descriptor.h) becomes a running
// main window. runApplication is startApplication, runMessageLoop and
// finishApplication in a row; a test of the whole program runs the three
// itself so that it can drive the loop with its own clock.
//
// User-interface thread only.

#include <cstdint>

#include "app/app_descriptor.h"

namespace zem {

// The crash reporter, the platform (unless a test started it), onStart, the
// font, the window class, the main window and its icons, shown with
// `showCommand`. True with the window up; false after a failure, with
// `*result` the exit code (1) and everything already undone as
// finishApplication does.
bool startApplication(AppDescriptor& descriptor, std::int32_t showCommand, int* result);

// Fetches and hands on messages until the quit message; returns its code.
int runMessageLoop(AppDescriptor& descriptor);

// onShutdown when asked, the toolkit's shutdown, onExit, and the platform's
// when startApplication started it; returns `result`.
int finishApplication(AppDescriptor& descriptor, bool callShutdown, int result);

int runApplication(AppDescriptor& descriptor, std::int32_t showCommand);

// Ctrl+D's work: the UI scale (1 or 2) and the window's size with it, when
// the larger window fits the desktop.
void changeUiScale(AppDescriptor& descriptor, std::int32_t scale);

}  // namespace zem
