#pragma once
// The procedures of the standard control classes (controls.h registers them).

#include "platform/window.h"

namespace zem::platform {

LResult staticTextProc(Window window, std::uint32_t message, WParam wParam, LParam lParam);
LResult progressBarProc(Window window, std::uint32_t message, WParam wParam, LParam lParam);
LResult pushButtonProc(Window window, std::uint32_t message, WParam wParam, LParam lParam);
LResult tooltipProc(Window window, std::uint32_t message, WParam wParam, LParam lParam);

}  // namespace zem::platform
