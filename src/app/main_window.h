#pragma once
// The main window: its procedure turns the panel's commands, dropped files
// and the workers' and the graph's private messages into actions (open, play
// or stop, render, graph options); its loop hooks give the keyboard
// shortcuts. Main thread only.

#include <cstdint>

#include "app/app_descriptor.h"
#include "platform/message_loop.h"
#include "platform/window.h"

namespace zem {

// The message box title of every failure.
inline constexpr const char* kMessageTitle = "zem";
inline constexpr const char* kNoWaveMessage = "open a wav first";

platform::LResult mainWindowProc(platform::Window window, std::uint32_t message,
                                 platform::WParam wParam, platform::LParam lParam);

// Loads a sound as a drop would; a failure shows its message.
void openSoundFile(const char* path);

// The descriptor's hooks: the progress window's dialog keys, the main
// window's shortcuts (Space; Q, W, E while the graph is on), and the graph's
// place after a change of the UI scale.
bool progressKeys(AppDescriptor& descriptor, const platform::Message& message);
bool mainShortcuts(AppDescriptor& descriptor, const platform::Message& message);
void replaceGraph(AppDescriptor& descriptor, platform::Window window);

}  // namespace zem
