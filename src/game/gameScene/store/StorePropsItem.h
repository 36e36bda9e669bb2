#pragma once

#include <cstdint>
#include <functional>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/model/ItemVo.h"
#include "game/ui/button/GreenButton.h"
#include "platform/Function.h"

namespace game::gameScene::store {

// The text-and-button part of one row of the shared item list: name, description and price with
// a buy button in the shop; the held count with a use button in the bag, and for the two items
// of a box pair an open button plus a second one that opens many at once; the regular and the
// special price of a gift pack. A press reports (the item, the row index, a count).
class StorePropsItem : public engine::display::Sprite {
public:
    static constexpr int32_t STORE = 1;
    static constexpr int32_t BAG = 2;
    static constexpr int32_t GIFT = 3;
    // Rows open at least this many at once before the multi-open button shows.
    static constexpr int32_t MULTI_OPEN = 10;

    using CallFun = std::function<void(const platform::Ref<model::ItemVo>&, int32_t, int32_t)>;

    StorePropsItem(CallFun callFun, platform::Function loadOverFun);
    PLATFORM_CLASS_NAME("game.gameScene.store::StorePropsItem")

    // Fills the row for one item in one mode; every fill rewrites captions, label, texts and the
    // visibility of the optional parts.
    void setItemData(const platform::Ref<model::ItemVo>& vo, int32_t type);
    // Looks up the player's own record of the item; rows other than shop rows show its count.
    void setItemNum(int32_t id);
    int32_t itemNum() const { return _tvo ? _tvo->num : 0; }
    void setBuyBtnVisible(bool value);
    void onByClick();
    void onOpenClick();
    void loadOver();

    int32_t index = 0;

    int32_t type() const { return _type; }
    int32_t openNum() const { return _openNum; }
    model::ItemVo* itemVO() const { return _itemVO.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::text::TextField* infoTf() const { return _infoTf.get(); }
    engine::text::TextField* priceInfo() const { return _priceInfo.get(); }
    engine::text::TextField* priceTf() const { return _priceTf.get(); }
    engine::text::TextField* spTf() const { return _spTf.get(); }
    engine::display::Image* moneyImg() const { return _moneyImg.get(); }
    engine::display::Sprite* giftSpr() const { return _giftSpr.get(); }
    ui::button::GreenButton* buyBtn() const { return _buyBtn.get(); }
    ui::button::GreenButton* openBtn() const { return _openBtn.get(); }

private:
    void setItemUI();

    int32_t _type = 0;
    int32_t _openNum = 0;
    CallFun _callFun;
    platform::Ref<model::ItemVo> _itemVO;
    platform::Function _loadOverFun;
    platform::Ref<engine::display::Sprite> _inner;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::text::TextField> _infoTf;
    platform::Ref<engine::text::TextField> _priceInfo;
    platform::Ref<engine::text::TextField> _priceTf;
    platform::Ref<engine::text::TextField> _spTf;
    platform::Ref<engine::display::Image> _moneyImg;
    platform::Ref<engine::display::Sprite> _giftSpr;
    platform::Ref<ui::button::GreenButton> _buyBtn;
    platform::Ref<ui::button::GreenButton> _openBtn;
    platform::Ref<model::ItemVo> _tvo;
};

}  // namespace game::gameScene::store
