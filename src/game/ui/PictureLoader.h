#pragma once

#include <string>

#include "engine/events/EventDispatcher.h"
#include "game/tools/TextureLoader.h"

namespace game::ui {

// A picture loaded by name: `load` dispatches "LOADEDTEXTURE" with the texture as data, at once
// when the picture is cached and later otherwise, or "LOADFAULT" when there is none. The base
// class passes the game's picture loader (tools::TextureLoader) on; tests put doubles in its
// place.
class PictureLoader : public engine::events::EventDispatcher {
public:
    static constexpr const char* LOADEDTEXTURE = tools::TextureLoader::LOADEDTEXTURE;
    static constexpr const char* LOADFAULT = tools::TextureLoader::LOADFAULT;
    // The picture kind of full backgrounds, kept in the folder "ui/background/".
    static constexpr int BACKGOUND = tools::TextureLoader::BACKGOUND;

    ~PictureLoader() override;
    PLATFORM_CLASS_NAME("game.ui::PictureLoader")

    virtual void load(const std::string& name, bool cache, int kind);
    // Stops a load in flight: nothing is delivered or cached after it.
    virtual void cancel();

private:
    void relay(engine::events::Event* event);

    platform::Ref<tools::TextureLoader> mLoader;
};

}  // namespace game::ui
