#pragma once
// Translation of SDL keyboard events into the classic virtual-key codes and
// key-message parameters that the toolkit and the application compute with.

#include <cstdint>

#include <SDL2/SDL_keyboard.h>

namespace zem::platform {

// The virtual-key code of an SDL key, 0 when the key has none. Letters and
// digits follow the keyboard layout (SDL's keycode), as virtual keys do.
std::uint32_t virtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

// The lParam of a key message: repeat count 1, SDL's (USB) scan code, the "previous
// state" bit 30 for auto-repeats and releases, the transition bit 31 for
// releases, the context bit 29 while Alt is held.
std::intptr_t keyMessageParam(SDL_Scancode scancode, bool repeat, bool released, bool alt);

}  // namespace zem::platform
