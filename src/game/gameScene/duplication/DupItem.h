#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Sprite.h"
#include "game/model/DuplicateVO.h"
#include "platform/Object.h"

namespace game::gameScene::duplication {

// The common base of the stages list's rows: show a mission, show a text. Both do nothing here.
class DupItem : public engine::display::Sprite {
public:
    DupItem();
    PLATFORM_CLASS_NAME("game.gameScene.duplication::DupItem")

    virtual void setDupData(const platform::Ref<model::DuplicateVO>& dupVO, int32_t index = 0);
    virtual void setDepictInfo(const std::string& depict);
};

}  // namespace game::gameScene::duplication
