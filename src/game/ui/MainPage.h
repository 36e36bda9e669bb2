#pragma once

#include <string>

#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"

namespace game::ui {

// The main page's texture atlas, as the shared widgets need it: set when the main page builds
// its interface, null before.
class MainPage {
public:
    MainPage() = delete;

    static inline platform::Ref<engine::textures::TextureAtlas> UItextureAtlas;

    // The atlas's texture of that name; null while there is no atlas or no such texture.
    static platform::Ref<engine::textures::Texture> getMainTexture(const std::string& name);
};

}  // namespace game::ui
