#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/items/TextBgItem.h"
#include "game/tools/DrawRectangle.h"
#include "game/ui/button/GreenBigButton.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene::activity::dash {

// The climb's buff offer: the stage, the stars gathered and left, and three offered buffs, each
// with its attribute icon, rate, price in stars and a choose button usable while the stars left
// cover the price. The chosen kind goes to the callback given at construction.
class DashAddtionPan : public engine::display::Sprite {
public:
    explicit DashAddtionPan(platform::Function addCallBack);
    ~DashAddtionPan() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.dash::DashAddtionPan")

    // data: the whole climb record. Slots whose kind the offer lacks (a "type" list shorter
    // than three, or none) are hidden.
    void setData(const platform::Json& data);
    void clickCallBack(const std::string& type);
    void setItemData() {}

    // The icon of a buff kind ("pra_xue", ...), or empty for another kind.
    static std::string iconOf(const std::string& kind);

    engine::text::TextField* topInfo1() const { return _topInfo1.get(); }
    engine::text::TextField* topInfo2() const { return _topInfo2.get(); }
    engine::text::TextField* topInfo3() const { return _topInfo3.get(); }
    // Item k (0 to 2): the whole item, its icon, rate, price, button and kind.
    engine::display::Sprite* item(int k) const;
    engine::display::Image* itemIcon(int k) const;
    items::TextBgItem* itemRate(int k) const;
    items::TextBgItem* itemPrice(int k) const;
    ui::button::GreenBigButton* itemButton(int k) const;
    std::string itemType(int k) const;

private:
    class AddtionItem;

    platform::Ref<tools::DrawRectangle> _bbg1;
    platform::Ref<engine::text::TextField> _topInfo1, _topInfo2, _topInfo3;
    platform::Ref<tools::DrawRectangle> _bbg2;
    platform::Ref<engine::text::TextField> _info;
    platform::Ref<AddtionItem> _item1, _item2, _item3;
    platform::Function _addCallBack;
};

}  // namespace game::gameScene::activity::dash
