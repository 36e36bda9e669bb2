#pragma once

#include "game/gameScene/setting/InfoScene.h"

namespace game::gameScene::setting {

// The about screen: one built-in panel with the game's support contact and its icon.
class AboutScene : public InfoScene {
public:
    AboutScene() = default;
    PLATFORM_CLASS_NAME("game.gameScene.setting::AboutScene")

protected:
    std::string tabTitle() const override;
    platform::Json panelData() const override;
    platform::Ref<engine::display::Sprite> makePanel(const platform::Json& data) const override;
};

}  // namespace game::gameScene::setting
