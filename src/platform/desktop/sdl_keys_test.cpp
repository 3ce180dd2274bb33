/*
 * Checks virtualKeyFromSdl against fixed expected codes. One test runs a table of keys whose
 * keycode and scancode name the same key; the other sets the two at odds, to show which of them
 * decides the result.
 */
#include "platform/desktop/sdl_keys.h"

#include <gtest/gtest.h>

namespace zem::platform {
namespace {

struct KeyCase {
  SDL_Keycode key;
  SDL_Scancode scancode;
  std::uint32_t virtualKey;
};

TEST(SdlKeys, KeysThePartsUseHaveTheirClassicCodes) {
  // Several keys may share a code: both Enter keys give 0x0D and both Shift keys 0x10. The
  // keypad's 0 has its own code, 0x60 against 0x30 for the digit row. Letters give their capital's
  // ASCII code, so SDLK_d, which is 0x64, must become 0x44.
  const KeyCase cases[] = {
      {SDLK_SPACE, SDL_SCANCODE_SPACE, 0x20},     {SDLK_LEFT, SDL_SCANCODE_LEFT, 0x25},
      {SDLK_UP, SDL_SCANCODE_UP, 0x26},           {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0x27},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, 0x28},       {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0x21},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0x22}, {SDLK_END, SDL_SCANCODE_END, 0x23},
      {SDLK_HOME, SDL_SCANCODE_HOME, 0x24},       {SDLK_DELETE, SDL_SCANCODE_DELETE, 0x2E},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0x08}, {SDLK_TAB, SDL_SCANCODE_TAB, 0x09},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},   {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0x0D},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B},   {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0x10},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0x10},   {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0x11},
      {SDLK_RALT, SDL_SCANCODE_RALT, 0x12},       {SDLK_d, SDL_SCANCODE_D, 0x44},
      {SDLK_q, SDL_SCANCODE_Q, 0x51},             {SDLK_a, SDL_SCANCODE_A, 0x41},
      {SDLK_z, SDL_SCANCODE_Z, 0x5A},             {SDLK_0, SDL_SCANCODE_0, 0x30},
      {SDLK_4, SDL_SCANCODE_4, 0x34},             {SDLK_F1, SDL_SCANCODE_F1, 0x70},
      {SDLK_F12, SDL_SCANCODE_F12, 0x7B},         {SDLK_F13, SDL_SCANCODE_F13, 0x7C},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60},       {SDLK_KP_9, SDL_SCANCODE_KP_9, 0x69},
      {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0x6B}, {SDLK_MINUS, SDL_SCANCODE_MINUS, 0xBD},
  };
  for (const KeyCase& c : cases) {
    // EXPECT lets the rest of the table run after a mismatch, and the key's name tells which row
    // failed.
    EXPECT_EQ(virtualKeyFromSdl(c.key, c.scancode), c.virtualKey) << SDL_GetKeyName(c.key);
  }
}

TEST(SdlKeys, LettersFollowTheLayoutAndFallBackToTheirPosition) {
  // On an AZERTY layout the key in the Q position produces "a".
  EXPECT_EQ(virtualKeyFromSdl(SDLK_a, SDL_SCANCODE_Q), 0x41u);
  // A Cyrillic letter has no Latin keycode: the position's letter is used.
  EXPECT_EQ(virtualKeyFromSdl(0x0444, SDL_SCANCODE_A), 0x41u);
  // With neither a usable keycode nor a position there is nothing to fall back on, so the result
  // is 0.
  EXPECT_EQ(virtualKeyFromSdl(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN), 0u);
}

}  // namespace
}  // namespace zem::platform
