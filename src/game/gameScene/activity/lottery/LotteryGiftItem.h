#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "game/items/OtherItem.h"
#include "platform/Function.h"

namespace game::gameScene::activity::lottery {

// One cell of the turntable: the reward icon with a selection frame on top, which the
// highlight switches on and off. A cell without an entry shows its frame and nothing else.
class LotteryGiftItem : public items::OtherItem {
public:
    LotteryGiftItem(platform::Function clickCallBack, int32_t type);
    PLATFORM_CLASS_NAME("game.gameScene.activity.lottery::LotteryGiftItem")

    void setSelectBox(bool value);
    bool selectBoxShown() const { return _selBox && _selBox->visible(); }
    engine::display::Image* selBox() const { return _selBox.get(); }

    // Shows a reward: its kind, picture and id; the count is set apart.
    void showReward(int32_t kind, const std::string& key, int32_t id);
    // No entry for the cell: no picture, kind, id or count.
    void setEmpty();
    bool empty() const { return _empty; }

private:
    void onIconShown();

    platform::Ref<engine::display::Image> _selBox;
    bool _empty = true;
};

}  // namespace game::gameScene::activity::lottery
