#include "game/ui/MainPage.h"

#include "game/managers/NAssetManager.h"
#include "game/tools/TextureCache.h"

namespace game::ui {

void MainPage::initUI() {
    if (isUIinit) return;
    isUIinit = true;
    UItextureAtlas = managers::NAssetManager::makeTextureAtlasFromCTF(TACTF, TAXML);
}

platform::Ref<engine::textures::Texture> MainPage::getMainTexture(const std::string& name) {
    auto* cache = tools::TextureCache::gi();
    if (auto* cached = cache->getTexture(name)) return cached;
    if (!UItextureAtlas) return nullptr;
    auto texture = UItextureAtlas->getTexture(name);
    // A name the atlas lacks leaves no entry: a later call asks the atlas again.
    if (texture) cache->cacheTexture(name, texture.get());
    return texture;
}

void MainPage::disposeUI() {
    isUIinit = false;
    if (UItextureAtlas) {
        UItextureAtlas->dispose();
        UItextureAtlas = nullptr;
    }
}

}  // namespace game::ui
