#pragma once

#include <cstdint>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/items/TextBgItem.h"
#include "platform/Object.h"

namespace game::gameScene::activity::dash {

// The daily climb's panel of the result screen: a headline (won or lost), the round count, the
// climb's stars times its star rate and, after a victory, notes on the buff and reward stages.
// The climb's values come from the reply's "bloodwar_result" as numbers or texts; a missing
// result or value, or one of another kind, leaves its plate or note empty.
class DashBattleResult : public engine::display::Sprite {
public:
    DashBattleResult();
    PLATFORM_CLASS_NAME("game.gameScene.activity.dash::DashBattleResult")

    void setMainUI();
    // Uses rounds and win; the climb's values come from `DuplicateManager::battleData`.
    void setData(int32_t rounds, int32_t exp, int32_t coin, int32_t star, bool win);
    void dispose() override;

    engine::text::TextField* info() const { return _info.get(); }
    items::TextBgItem* infoItem1() const { return _infoItem1.get(); }
    items::TextBgItem* infoItem2() const { return _infoItem2.get(); }
    engine::text::TextField* info3() const { return _info3.get(); }
    engine::text::TextField* info4() const { return _info4.get(); }

private:
    platform::Ref<engine::text::TextField> _info;
    platform::Ref<engine::text::TextField> _info1;
    platform::Ref<items::TextBgItem> _infoItem1;
    platform::Ref<engine::text::TextField> _info2;
    platform::Ref<items::TextBgItem> _infoItem2;
    platform::Ref<engine::text::TextField> _info3;
    platform::Ref<engine::text::TextField> _info4;
};

}  // namespace game::gameScene::activity::dash
