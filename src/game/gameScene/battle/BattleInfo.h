#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"

namespace game::gameScene::battle {

// A side's name bar: the name in plain text (the force is not shown).
class BattleInfo : public engine::display::Sprite {
public:
    BattleInfo();
    PLATFORM_CLASS_NAME("game.gameScene.battle::BattleInfo")

    virtual void setUI();
    // A missing name shows nothing.
    virtual void setData(int32_t force, const std::optional<std::string>& name);

    engine::text::TextField* nameTf() const { return _nameTf.get(); }

private:
    platform::Ref<engine::display::Sprite> _infoSpr;
    platform::Ref<engine::text::TextField> _nameTf;
};

}  // namespace game::gameScene::battle
