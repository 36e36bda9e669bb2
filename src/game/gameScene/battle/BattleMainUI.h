#pragma once

#include <string>

#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "game/gameScene/Scene.h"
#include "platform/Object.h"

namespace game::gameScene::battle {

// The base of the battle screen, and the owner of the battle atlas: one texture atlas built into
// the application with every picture of the battle screens. The atlas is built the first time a
// battle picture is needed and kept for the application's life.
class BattleMainUI : public Scene {
public:
    // The embedded assets of the atlas: its compressed texture and its atlas XML.
    static constexpr const char* battleCTF = "battleUI_ctf";
    static constexpr const char* battleXML = "battleUI_xml";
    // Null until first built.
    static inline platform::Ref<engine::textures::TextureAtlas> battleTextureAtlas;

    // Builds the atlas (scale 1, with mip maps) unless it exists.
    static void initBattleTexture();
    // The region of that name, from the shared texture cache when it holds the name (region
    // names share the cache's one name space), else from the atlas, then cached. A name the
    // atlas lacks gives null and leaves no entry.
    static platform::Ref<engine::textures::Texture> getBattleTexture(const std::string& name);

    // Drops the atlas (tests; the application keeps it to its end).
    static void resetForTesting();

protected:
    BattleMainUI();
};

}  // namespace game::gameScene::battle
