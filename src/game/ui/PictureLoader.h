#pragma once

#include <string>

#include "engine/events/EventDispatcher.h"

namespace game::ui {

// A picture loaded by name: `load` dispatches "LOADEDTEXTURE" with the texture as data, at once
// when the picture is cached and later otherwise, or "LOADFAULT" with the name when there is
// none. The base class faults every load on the next turn of the loop.
class PictureLoader : public engine::events::EventDispatcher {
public:
    static constexpr const char* LOADEDTEXTURE = "LOADEDTEXTURE";
    static constexpr const char* LOADFAULT = "LOADFAULT";
    // The picture kind of full backgrounds, kept in the folder "ui/background/".
    static constexpr int BACKGOUND = 100;

    PLATFORM_CLASS_NAME("game.ui::PictureLoader")

    virtual void load(const std::string& name, bool cache, int kind);
};

}  // namespace game::ui
