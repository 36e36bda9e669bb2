#include "game/gameScene/battle/BattleBg.h"

#include "engine/textures/Texture.h"
#include "game/managers/NAssetManager.h"
#include "platform/Trace.h"

namespace game::gameScene::battle {

BattleBg::BattleBg() {
    showPicture();
}

void BattleBg::showPicture() {
    if (_bgImg) return;
    if (auto bitmap = managers::NAssetManager::getBitmapFromLib(sceneBg)) {
        auto texture = engine::textures::Texture::fromBitmap(bitmap.get(), false, false, 1, "bgra");
        _bgImg = platform::make<engine::display::Image>(texture.get());
        addChild(_bgImg.get());
        // Drawn as one compiled batch, compiled at the next render.
        flatten();
    } else {
        platform::trace(std::string("BattleBg: the picture ") + sceneBg + " is missing");
    }
}

void BattleBg::releasePicture() {
    if (!_bgImg) return;
    // The compiled batch holds the texture too.
    unflatten();
    _bgImg->removeFromParent(false);
    if (auto* texture = _bgImg->texture()) texture->dispose();
    _bgImg = nullptr;
}

}  // namespace game::gameScene::battle
