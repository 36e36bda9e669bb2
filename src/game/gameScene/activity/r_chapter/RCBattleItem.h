#pragma once

#include <array>
#include <cstdint>

#include "engine/display/Sprite.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace engine::text {
class TextField;
}
namespace game::items {
class CardHeadIcon;
class TextBgItem;
}  // namespace game::items
namespace game::ui::button {
class BlueButton;
}

namespace game::gameScene::activity::r_chapter {

// One rival of the snatching list: name, level, the first three cards of the line-up and the
// snatch button, which calls back with the rival's user id.
class RCBattleItem : public engine::display::Sprite {
public:
    // clickCallBack(userId); loadOverFun() once three card heads have loaded since setData.
    RCBattleItem(platform::Function clickCallBack, platform::Function loadOverFun);
    ~RCBattleItem() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.r_chapter::RCBattleItem")

    // A rival record ("userid", "name", "level", "cardsType"); a card id that the cards table
    // does not know is left out.
    void setData(const platform::Json& data);
    void snatchClick();
    void loadOverFun();

    int32_t userId() const { return _userId; }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    items::TextBgItem* lvItem() const { return _lvItem.get(); }
    ui::button::BlueButton* btn() const { return _btn.get(); }
    items::CardHeadIcon* head(size_t i) const { return _items[i].get(); }

private:
    int32_t _itemIdx = 0;
    int32_t _userId = 0;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<items::TextBgItem> _lvItem;
    platform::Ref<ui::button::BlueButton> _btn;
    std::array<platform::Ref<items::CardHeadIcon>, 3> _items;
    platform::Function _clickCallBack;
    platform::Function _loadOverFun;
};

}  // namespace game::gameScene::activity::r_chapter
