#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/gameScene/activity/Activity.h"
#include "game/gameScene/activity/lottery/LotteryGiftItem.h"

namespace engine::display {
class Image;
}
namespace engine::text {
class TextField;
}
namespace game::tools {
class BaseButton;
}
namespace game::ui::button {
class GreenButton;
}

namespace game::gameScene::activity::lottery {

// The turntable's display: the background, the top bar (free draws, silver held, free
// refreshes and the refresh button), twelve reward cells on the border of a 4 x 4 square, the
// lucky and luxury tabs, the two draw buttons with the price line and the my-prizes button.
// The buttons call the hooks, which do nothing here, through the instance when tapped, so a
// subclass's overrides answer them. A tap on a skill or equipment cell opens its detail window
// at level 1.
class LotteryUI : public Activity {
public:
    static constexpr int32_t CELLS = 12;
    // Cell positions in the ring's space (scaled 0.8), clockwise from the top-left corner.
    static constexpr std::array<std::array<int32_t, 2>, CELLS> itemsPos{{{0, 0},
                                                                         {120, 0},
                                                                         {240, 0},
                                                                         {360, 0},
                                                                         {360, 120},
                                                                         {360, 240},
                                                                         {360, 360},
                                                                         {240, 360},
                                                                         {120, 360},
                                                                         {0, 360},
                                                                         {0, 240},
                                                                         {0, 120}}};
    // The cells' kinds.
    static constexpr int32_t EQUIPMENT_CELL = 2;
    static constexpr int32_t SKILL_CELL = 3;
    static constexpr int32_t ITEM_CELL = 8;

    LotteryUI();
    ~LotteryUI() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.lottery::LotteryUI")

    virtual void onSelfGiftClick() {}
    virtual void onOneTimeClick() {}
    virtual void onTenTimeClick() {}
    virtual void onCommClick() {}
    virtual void onHighClick() {}
    virtual void onRefreshClick() {}

    // A cell's tap: the skill or equipment detail window of the cell's id; nothing for items.
    void clickItemFun(int32_t imgId, int32_t idx);
    void onWindowClose();
    void dispose() override;

    LotteryGiftItem* cell(size_t i) const {
        return i < _itemArr.size() ? _itemArr[i].get() : nullptr;
    }
    engine::display::Sprite* ring() const { return _ring.get(); }
    engine::text::TextField* priceTf() const { return _priceTf.get(); }
    engine::text::TextField* freeTf() const { return _freeTf.get(); }
    engine::text::TextField* moneyTf() const { return _moneyTf.get(); }
    engine::text::TextField* freeRTf() const { return _freeRTf.get(); }
    tools::BaseButton* commBtn() const { return _commBtn.get(); }
    tools::BaseButton* highBtn() const { return _highBtn.get(); }
    tools::BaseButton* selfGiftBtn() const { return _selfGiftBtn.get(); }
    tools::BaseButton* oneTimeBtn() const { return _oneTimeBtn.get(); }
    tools::BaseButton* tenTimeBtn() const { return _tenTimeBtn.get(); }
    ui::button::GreenButton* refreshBtn() const { return _refreshBtn.get(); }

protected:
    void addBg();
    void addTopInfo();

    int32_t _leng = CELLS;
    std::vector<platform::Ref<LotteryGiftItem>> _itemArr;
    platform::Ref<engine::display::Image> _lineImg;
    platform::Ref<engine::display::Sprite> _bgSpr;
    platform::Ref<engine::display::Sprite> _topSpr;
    platform::Ref<engine::display::Sprite> _ring;
    platform::Ref<engine::text::TextField> _priceTf;
    platform::Ref<tools::BaseButton> _commBtn;
    platform::Ref<tools::BaseButton> _highBtn;
    platform::Ref<tools::BaseButton> _selfGiftBtn;
    platform::Ref<tools::BaseButton> _oneTimeBtn;
    platform::Ref<tools::BaseButton> _tenTimeBtn;
    platform::Ref<engine::text::TextField> _freeTInfo;
    platform::Ref<engine::text::TextField> _freeTf;
    platform::Ref<engine::text::TextField> _moneyInfo;
    platform::Ref<engine::text::TextField> _moneyTf;
    platform::Ref<engine::text::TextField> _freeRInfo;
    platform::Ref<engine::text::TextField> _freeRTf;
    platform::Ref<ui::button::GreenButton> _refreshBtn;
};

}  // namespace game::gameScene::activity::lottery
