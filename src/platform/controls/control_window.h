#pragma once
// What the standard controls' procedures share.

#include <cstddef>
#include <new>

#include "platform/window.h"

namespace zem::platform {

// Controls' texts are short labels; longer ones are cut.
inline constexpr std::size_t kControlTextSize = 256;

// The window's state record, created at kMsgNcCreate and deleted at
// kMsgNcDestroy by createControlState / forgetControlState.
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

// What the procedure of a control with a state record does first: the
// record is made at kMsgNcCreate and deleted at kMsgNcDestroy; a window
// without one (creation failed, or it is being destroyed) gets the default
// procedure; then commonControlMessage runs. True when the message was
// handled, its answer in `result`; else `state` is the record.
template <typename State>
bool controlPrologue(Window window, std::uint32_t message, WParam wParam, LParam lParam,
                     State*& state, LResult& result) {
  state = controlState<State>(window);
  switch (message) {
    case kMsgNcCreate:
      result = createControlState<State>(window) ? 1 : 0;
      return true;
    case kMsgNcDestroy:
      forgetControlState<State>(window);
      result = 0;
      return true;
    default:
      break;
  }
  if (state == nullptr) {
    result = defaultWindowProc(window, message, wParam, lParam);
    return true;
  }
  return commonControlMessage(window, message, wParam, lParam, result);
}

}  // namespace zem::platform
