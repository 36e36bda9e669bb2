#pragma once

#include "engine/display/Sprite.h"

namespace engine::display {
class Button;
}

namespace app {

// A small scene for checking input by hand or from a script: one button in the middle of the
// stage that writes "triggered" to the trace output when tapped.
class ButtonDemo : public engine::display::Sprite {
public:
    ButtonDemo();
    ~ButtonDemo() override;
    PLATFORM_CLASS_NAME("app::ButtonDemo")

private:
    void onTriggered();

    platform::Ref<engine::display::Button> mButton;
};

}  // namespace app
