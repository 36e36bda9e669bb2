/*
 * Gives the controls' event names one spelling for the code that dispatches them and the code that
 * listens. The members are static compile-time constants, so no instance is needed. They are plain
 * character pointers: == between two such pointers compares addresses, so compare the text through
 * a string or string_view instead.
 */
#pragma once

namespace toolkit::events {

// The events the UI controls dispatch beyond the engine's own.
class ToolkitEventType {
public:
    static constexpr const char* INITIALIZE = "initialize";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* ENTER = "enter";
    static constexpr const char* CLEAR = "clear";
    static constexpr const char* SCROLL_START = "scrollStart";
    static constexpr const char* SCROLL_COMPLETE = "scrollComplete";
    static constexpr const char* BEGIN_INTERACTION = "beginInteraction";
    static constexpr const char* END_INTERACTION = "endInteraction";
    static constexpr const char* TRANSITION_START = "transitionStart";
    static constexpr const char* TRANSITION_COMPLETE = "transitionComplete";
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";
    static constexpr const char* RENDERER_ADD = "rendererAdd";
    static constexpr const char* RENDERER_REMOVE = "rendererRemove";
    static constexpr const char* ERROR = "error";
    static constexpr const char* LAYOUT_DATA_CHANGE = "layoutDataChange";
};

}  // namespace toolkit::events
