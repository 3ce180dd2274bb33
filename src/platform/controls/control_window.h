#pragma once
// What the standard controls' procedures share.

#include <cstddef>
#include <new>

#include "platform/window.h"

namespace zem::platform {

// Controls' texts are short labels; longer ones are cut.
inline constexpr std::size_t kControlTextSize = 256;

// The window's state record, created at kMsgNcCreate and deleted at
// kMsgNcDestroy by controlState / forgetControlState.
template <typename State>
State* controlState(Window window) {
  return reinterpret_cast<State*>(windowUserData(window));
}

template <typename State>
bool createControlState(Window window) {
  State* state = new (std::nothrow) State{};
  setWindowUserData(window, reinterpret_cast<std::intptr_t>(state));
  return state != nullptr;
}

template <typename State>
void forgetControlState(Window window) {
  delete controlState<State>(window);
  setWindowUserData(window, 0);
}

// Runs `paint` (canvas, client rectangle) between beginPaint and endPaint.
template <typename Paint>
void paintControl(Window window, Paint paint) {
  PaintInfo info;
  const Canvas canvas = beginPaint(window, info);
  paint(canvas, clientRect(window));
  endPaint(window, info);
}

// Handles what every control treats alike (text and enabled changes repaint;
// the background is never erased apart from the paint). True when handled.
bool commonControlMessage(Window window, std::uint32_t message, WParam wParam, LParam lParam,
                          LResult& result);

}  // namespace zem::platform
