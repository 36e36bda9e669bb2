#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/items/CardHeadItem.h"
#include "game/model/CardVo.h"
#include "platform/Function.h"

namespace game::gameScene::practice {

// One row of a practice list: up to two card heads side by side (130 apart, so that with their
// rarity banners and count plates both fit in the list's 265 width). The row reports
// itself to loadOver once every head has shown its picture; a head whose picture is served at
// once counts too, and the report comes only after the row is built.
class PCardList : public engine::display::Sprite {
public:
    using LoadOver = std::function<void(PCardList*)>;
    static constexpr double HEAD_SPACING = 130;

    PCardList(const std::vector<platform::Ref<model::CardVo>>& data, int32_t type,
              const platform::Function& clickHead, LoadOver loadOver);
    ~PCardList() override;
    PLATFORM_CLASS_NAME("game.gameScene.practice::PCardList")

    // A head's picture has loaded.
    void loadOverFun();
    void dispose() override;

    const std::vector<platform::Ref<items::CardHeadItem>>& heads() const { return _heads; }
    bool loaded() const { return _len > 0 && _itemIdx >= _len; }

private:
    LoadOver _loadOver;
    int32_t _len = 0;
    int32_t _itemIdx = 0;
    bool _built = false;
    bool _reported = false;
    std::vector<platform::Ref<items::CardHeadItem>> _heads;

    void report();
};

}  // namespace game::gameScene::practice
