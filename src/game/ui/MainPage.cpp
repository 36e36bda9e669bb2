#include "game/ui/MainPage.h"

namespace game::ui {

platform::Ref<engine::textures::Texture> MainPage::getMainTexture(const std::string& name) {
    return UItextureAtlas ? UItextureAtlas->getTexture(name) : nullptr;
}

}  // namespace game::ui
