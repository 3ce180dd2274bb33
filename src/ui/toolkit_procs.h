#pragma once
// The window procedures of the toolkit's classes, for their registration.

#include "platform/window.h"

namespace zem::ui {

platform::LResult panelProcedure(platform::Window window, std::uint32_t message,
                                 platform::WParam wParam, platform::LParam lParam);
platform::LResult listProcedure(platform::Window window, std::uint32_t message,
                                platform::WParam wParam, platform::LParam lParam);

}  // namespace zem::ui
