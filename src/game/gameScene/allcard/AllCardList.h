#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Sprite.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene::allcard {

// One row of the handbook: up to five items, 124 apart. The row reports to its owner once every
// item has its picture (a placeholder at once).
class AllCardList : public engine::display::Sprite {
public:
    explicit AllCardList(platform::Function loadOverFun);
    PLATFORM_CLASS_NAME("game.gameScene.allcard::AllCardList")

    // ids of kind type (1 cards, 2 equipment, 3 skills); userCards maps the held ids to
    // {"status"}.
    void addListData(const std::vector<int32_t>& data, const platform::Json& userCards,
                     int32_t type);
    void loadOver();

private:
    platform::Function _loadOverFun;
    int32_t _len = 0;
    int32_t _itemIdx = 0;
};

}  // namespace game::gameScene::allcard
