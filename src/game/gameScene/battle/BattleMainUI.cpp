#include "game/gameScene/battle/BattleMainUI.h"

#include "game/managers/NAssetManager.h"
#include "game/tools/TextureCache.h"

namespace game::gameScene::battle {

BattleMainUI::BattleMainUI() {
    initBattleTexture();
}

void BattleMainUI::initBattleTexture() {
    if (battleTextureAtlas) return;
    battleTextureAtlas = managers::NAssetManager::makeTextureAtlasFromCTF(battleCTF, battleXML);
}

platform::Ref<engine::textures::Texture> BattleMainUI::getBattleTexture(const std::string& name) {
    initBattleTexture();
    auto* cache = tools::TextureCache::gi();
    if (auto* cached = cache->getTexture(name)) return cached;
    auto texture = battleTextureAtlas->getTexture(name);
    if (texture) cache->cacheTexture(name, texture.get());
    return texture;
}

void BattleMainUI::resetForTesting() {
    if (battleTextureAtlas) battleTextureAtlas->dispose();
    battleTextureAtlas = nullptr;
}

}  // namespace game::gameScene::battle
