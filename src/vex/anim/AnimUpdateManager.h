#pragma once

#include <vector>

#include "platform/Object.h"

namespace platform::display {
class Stage;
}
namespace platform::events {
class Event;
}

namespace vex::anim::display {
class AnimMovieClip;
}

namespace vex::anim {

// The frame driver of the movie clips: on every frame event of the native stage it advances
// each playing clip by one frame, in the order they were registered. It listens to the native
// stage only while its list is not empty. Class-level only.
class AnimUpdateManager {
public:
    AnimUpdateManager() = delete;

    // Stores the native stage and starts with an empty list.
    static void init(platform::display::Stage* stage);
    // Appends a clip not yet listed; the first one adds the native listener. Error before init.
    static void addAnimMovieClip(display::AnimMovieClip* movieClip);
    // Removes the clip if listed; an empty list then drops the native listener.
    static void removeAnimMovieClip(display::AnimMovieClip* movieClip);
    // One pass: the list's length is read afresh at every step, so a clip added during the pass
    // is updated in it, and the clip behind one that leaves misses this pass.
    static void enterFrame(platform::events::Event* e);

    static const std::vector<platform::Ref<display::AnimMovieClip>>& movieClips();
    static bool isListening();
    // Drops the list, the listener and the stage.
    static void resetForTesting();
};

}  // namespace vex::anim
