#pragma once

#include "game/gameScene/setting/InfoScene.h"

namespace game::gameScene::setting {

// The help screen: one panel per entry of the base configuration's "help" list.
class HelpScene : public InfoScene {
public:
    HelpScene() = default;
    PLATFORM_CLASS_NAME("game.gameScene.setting::HelpScene")

protected:
    std::string tabTitle() const override;
    platform::Json panelData() const override;
    platform::Ref<engine::display::Sprite> makePanel(const platform::Json& data) const override;
};

}  // namespace game::gameScene::setting
