#pragma once
// Translation of SDL keys into the classic virtual-key codes that the
// toolkit and the application compute with.

#include <cstdint>

#include <SDL2/SDL_keyboard.h>

namespace zem::platform {

// The virtual-key code of an SDL key, 0 when the key has none. Letters and
// digits follow the keyboard layout (SDL's keycode), as virtual keys do.
std::uint32_t virtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

}  // namespace zem::platform
