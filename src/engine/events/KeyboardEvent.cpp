/*
 * Fixes bubbling to false and hands the key code to the base event as its data, besides keeping it
 * in a field.
 */
#include "engine/events/KeyboardEvent.h"

namespace engine::events {

KeyboardEvent::KeyboardEvent(std::string type, uint32_t charCode, uint32_t keyCode,
                             uint32_t keyLocation, bool ctrlKey, bool altKey, bool shiftKey)
    : Event(std::move(type), false, keyCode),
      mCharCode(charCode),
      mKeyCode(keyCode),
      mKeyLocation(keyLocation),
      mAltKey(altKey),
      mCtrlKey(ctrlKey),
      mShiftKey(shiftKey) {}

}  // namespace engine::events
