#pragma once

#include "vex/VexRootClass.h"

namespace engine::display {
class Button;
}
namespace vex::anim::display {
class AnimMovieClip;
}

namespace app {

// The game's media on one screen: a line in each of the four bitmap fonts and in the native
// "CharcoalCY", the login music (paused while the application is in the background), and, once
// the animations have loaded, a button that plays the button effect and shows the clip
// "skill_1002". Writes "fonts registered", "music playing", "animations loaded" and, per tap,
// "button effect and clip skill_1002" to the trace output, and where the music pauses and
// resumes when the application leaves and comes back to the foreground.
class MediaDemo : public vex::VexRootClass {
public:
    MediaDemo();
    ~MediaDemo() override;
    PLATFORM_CLASS_NAME("app::MediaDemo")

    void onLoadOver() override;

private:
    void onTriggered();
    void onDeactivate();
    void onActivate();

    platform::Ref<engine::display::Button> mButton;
    vex::anim::display::AnimMovieClip* mClip = nullptr;
};

}  // namespace app
