#pragma once

#include <cstdint>

namespace platform::desktop {

// Window key symbols (SDL key codes) to the runtime's key codes, key locations and character
// codes, as keyboard events carry them.
class KeyMap {
public:
    KeyMap() = delete;
    // 0 for keys the runtime has no code for.
    static uint32_t keyCode(int32_t sdlKey);
    // 0 standard, 1 left, 2 right, 3 numeric keypad.
    static uint32_t keyLocation(int32_t sdlKey);
    // The character the key types (0 for none); letters are upper case with shift.
    static uint32_t charCode(int32_t sdlKey, bool shift);
};

}  // namespace platform::desktop
