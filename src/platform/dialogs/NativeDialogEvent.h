#pragma once

#include <string>

#include "platform/events/Event.h"

namespace platform::dialogs {

// A native dialog closed; `index` is the pressed button's number as text ("0" for the first).
class NativeDialogEvent : public events::Event {
public:
    static constexpr const char* CLOSED = "nativeDialog_closed";

    NativeDialogEvent(std::string type, std::string index)
        : Event(std::move(type), false, true), index(std::move(index)) {}
    PLATFORM_CLASS_NAME("platform.dialogs::NativeDialogEvent")

    const std::string index;
};

}  // namespace platform::dialogs
