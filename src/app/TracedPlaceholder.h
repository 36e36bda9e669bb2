#pragma once

#include <string>

#include "game/gameScene/PlaceholderScene.h"

namespace app {

// A placeholder scene that writes "scene NAME" to the trace output each time it is shown; the
// window tests follow the scene switches by these lines.
class TracedPlaceholder : public game::gameScene::PlaceholderScene {
public:
    using PlaceholderScene::PlaceholderScene;
    PLATFORM_CLASS_NAME("app::TracedPlaceholder")

    void switchIn() override;

    // Registers a traced placeholder as the factory of every slot of the controller that has no
    // screen of the game's own; those write "scene NAME" each time they are ready.
    static void registerForAllSlots();
};

}  // namespace app
