#pragma once

#include <string>

#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"

namespace game::ui {

// The main page's texture atlas: the pictures of the frame (header, side buttons, footer, tips
// strip, home scene) and of the shared items and windows, built from the embedded assets
// "mainScene_ctf" and "mainScene_xml". Any part of the game may take a picture of it by name
// without the main page having been built.
class MainPage {
public:
    MainPage() = delete;

    static constexpr const char* TACTF = "mainScene_ctf";
    static constexpr const char* TAXML = "mainScene_xml";

    // Read directly by the parts that bypass the texture cache; null until initUI.
    static inline platform::Ref<engine::textures::TextureAtlas> UItextureAtlas;
    static inline bool isUIinit = false;

    // Builds the atlas once; later calls do nothing.
    static void initUI();
    // The texture of that name through the shared texture cache: a name another atlas cached is
    // served from the cache; a name the atlas lacks gives null and caches nothing.
    static platform::Ref<engine::textures::Texture> getMainTexture(const std::string& name);
    // Releases the atlas; textures already cached stay cached.
    static void disposeUI();
};

}  // namespace game::ui
