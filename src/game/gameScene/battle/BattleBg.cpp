#include "game/gameScene/battle/BattleBg.h"

#include "engine/textures/Texture.h"
#include "game/managers/NAssetManager.h"
#include "platform/Trace.h"

namespace game::gameScene::battle {

BattleBg::BattleBg() {
    if (auto bitmap = managers::NAssetManager::getBitmapFromLib(sceneBg)) {
        auto texture = engine::textures::Texture::fromBitmap(bitmap.get(), false, false, 1, "bgra");
        _bgImg = platform::make<engine::display::Image>(texture.get());
        addChild(_bgImg.get());
    } else {
        platform::trace(std::string("BattleBg: the picture ") + sceneBg + " is missing");
    }
}

}  // namespace game::gameScene::battle
