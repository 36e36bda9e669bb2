/*
 * Translates SDL keycodes into numeric key codes, key locations and character codes, keeping no
 * state. Runs of neighbouring keycodes are mapped by offset and the others one by one, with 0 for
 * a key that has no mapping. The three answers are independent: keypad 1 has key code 97, location
 * 3 and character code 49.
 */
#include "platform/desktop/KeyMap.h"

#include <SDL2/SDL_keycode.h>

namespace platform::desktop {

uint32_t KeyMap::keyCode(int32_t k) {
    // SDL names letter keys by their lowercase character, while the result is the uppercase code:
    // 'c' gives 65 + 2 = 67, whatever the shift state.
    if (k >= SDLK_a && k <= SDLK_z) return 65 + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return 48 + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
    // Keypad 0 has its own case below because SDL numbers it after keypad 9, not before keypad 1.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + (k - SDLK_KP_1);
    switch (k) {
        case SDLK_KP_0:
            return 96;
        case SDLK_KP_MULTIPLY:
            return 106;
        case SDLK_KP_PLUS:
            return 107;
        case SDLK_KP_MINUS:
            return 109;
        case SDLK_KP_PERIOD:
            return 110;
        case SDLK_KP_DIVIDE:
            return 111;
        // Both Enter keys give 13; keyLocation tells them apart, with 3 for the keypad one and 0
        // for the other.
        case SDLK_KP_ENTER:
        case SDLK_RETURN:
            return 13;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_SPACE:
            return 32;
        case SDLK_PAGEUP:
            return 33;
        case SDLK_PAGEDOWN:
            return 34;
        case SDLK_END:
            return 35;
        case SDLK_HOME:
            return 36;
        case SDLK_LEFT:
            return 37;
        case SDLK_UP:
            return 38;
        case SDLK_RIGHT:
            return 39;
        case SDLK_DOWN:
            return 40;
        case SDLK_INSERT:
            return 45;
        case SDLK_DELETE:
            return 46;
        case SDLK_LGUI:
        case SDLK_RGUI:
            return 15;
        // Left and right modifiers share one code, so a caller that needs the side must ask
        // keyLocation.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 17;
        case SDLK_LALT:
        case SDLK_RALT:
            return 18;
        case SDLK_CAPSLOCK:
            return 20;
        case SDLK_SEMICOLON:
            return 186;
        case SDLK_EQUALS:
            return 187;
        case SDLK_COMMA:
            return 188;
        case SDLK_MINUS:
            return 189;
        case SDLK_PERIOD:
            return 190;
        case SDLK_SLASH:
            return 191;
        case SDLK_BACKQUOTE:
            return 192;
        case SDLK_LEFTBRACKET:
            return 219;
        case SDLK_BACKSLASH:
            return 220;
        case SDLK_RIGHTBRACKET:
            return 221;
        case SDLK_QUOTE:
            return 222;
        case SDLK_AC_BACK:
            return 16777238;
        case SDLK_MENU:
            return 16777234;
        default:
            return 0;
    }
}

uint32_t KeyMap::keyLocation(int32_t k) {
    switch (k) {
        case SDLK_LSHIFT:
        case SDLK_LCTRL:
        case SDLK_LALT:
        case SDLK_LGUI:
            return 1;
        case SDLK_RSHIFT:
        case SDLK_RCTRL:
        case SDLK_RALT:
        case SDLK_RGUI:
            return 2;
        default:
            // SDL numbers the keypad from divide to period without gaps, with the operators, Enter
            // and all ten digits in between, so one range test covers them.
            return (k >= SDLK_KP_DIVIDE && k <= SDLK_KP_PERIOD) ? 3 : 0;
    }
}

uint32_t KeyMap::charCode(int32_t k, bool shift) {
    // Shift changes letters only: 'a' gives 97 or, with shift, 65, while the 1 key gives 49 either
    // way.
    if (k >= SDLK_a && k <= SDLK_z) return shift ? 'A' + (k - SDLK_a) : k;
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return '1' + (k - SDLK_KP_1);
    if (k == SDLK_KP_0) return '0';
    if (k == SDLK_KP_ENTER) return 13;
    // Printable ASCII and the control keys that type a character keep their code.
    if ((k >= 32 && k < 127) || k == SDLK_RETURN || k == SDLK_BACKSPACE || k == SDLK_TAB ||
        k == SDLK_ESCAPE)
        return static_cast<uint32_t>(k);
    // Arrows, function keys and modifiers end here, and so does Delete, whose SDL keycode 127 lies
    // just past the printable range.
    return 0;
}

}  // namespace platform::desktop
