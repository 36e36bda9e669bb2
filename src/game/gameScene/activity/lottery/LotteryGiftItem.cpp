/*
 * Keeps a reward cell's icon in step with an empty flag. showReward and setEmpty set the flag
 * together with the base item's fields, and onIconShown, also hooked to loadOverFun, applies the
 * flag to the icon.
 */
#include "game/gameScene/activity/lottery/LotteryGiftItem.h"

#include "game/ui/MainPage.h"
#include "platform/Trace.h"

namespace game::gameScene::activity::lottery {

LotteryGiftItem::LotteryGiftItem(platform::Function clickCallBack, int32_t type)
    : OtherItem(std::move(clickCallBack), type) {
    loadOverFun = platform::Function::weak(this, &LotteryGiftItem::onIconShown);
    if (auto frame = ui::MainPage::getMainTexture("u_icoframe02")) {
        _selBox = platform::make<engine::display::Image>(frame.get());
        _selBox->setWidth(104);
        _selBox->setHeight(104);
        addChild(_selBox.get());
    } else {
        platform::trace("[LotteryGiftItem] no picture u_icoframe02 for the selection frame");
    }
    setSelectBox(false);
}

void LotteryGiftItem::setSelectBox(bool value) {
    // Without the frame picture there is no _selBox, and the call does nothing.
    if (_selBox) _selBox->setVisible(value);
}

void LotteryGiftItem::showReward(int32_t kind, const std::string& key, int32_t id) {
    // Cleared before onIconShown reads it; otherwise a cell reused after setEmpty would keep its
    // icon hidden.
    _empty = false;
    setItemType(kind);
    setImgId(id);
    setImgKey(key);
    onIconShown();
}

void LotteryGiftItem::setEmpty() {
    _empty = true;
    setItemType(0);
    setImgId(0);
    setNum(0);
    if (icon()) icon()->setVisible(false);
}

void LotteryGiftItem::onIconShown() {
    // A picture that arrives after the cell lost its entry stays hidden.
    if (icon()) icon()->setVisible(!_empty);
}

}  // namespace game::gameScene::activity::lottery
