#pragma once

#include "engine/display/Sprite.h"

namespace game::gameScene::novice {

// What the main page asks of the new-player tutorial: put its overlay on the system layer (the
// tutorial then runs from the player's tutorial value). The wiring installs the tutorial
// (NoviceControl); until one is installed a stand-in writes a trace line and puts nothing up,
// so the player lands on the home page.
class INoviceControl {
public:
    virtual ~INoviceControl() = default;
    virtual void addTo(engine::display::Sprite* systemLayer) = 0;

    // The installed tutorial, or the stand-in.
    static INoviceControl& gi();
    // The caller keeps tutorial alive until it installs another one or nullptr.
    static void install(INoviceControl* tutorial);
    // Whether a tutorial is installed (else the stand-in answers).
    static bool installed();
};

}  // namespace game::gameScene::novice
