#pragma once

#include "engine/display/Sprite.h"

namespace app {

// The application's root until the game exists: the stage shows only its colour.
class AppRoot : public engine::display::Sprite {
public:
    PLATFORM_CLASS_NAME("app::AppRoot")
};

}  // namespace app
