/*
 * Draws a strip of card heads between two arrow pictures and keeps one selection box on it. A tap
 * runs through selectRole and then out through the callback, while a selection from outside goes
 * to selectRole directly and never reaches the callback, so an owner can answer a tap without a
 * loop. addViewData fills the strip from a pool that grows but does not shrink.
 */
#include "game/gameScene/cardInfo/RolePan.h"

#include <cmath>

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/model/CardInfoVo.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"

namespace game::gameScene::cardInfo {

RolePan::RolePan(platform::Function clickCallBack, bool showBg)
    : _clickCallBack(std::move(clickCallBack)) {
    using items::ItemArt;
    if (showBg && !_rolePan) {
        _rolePan = ItemArt::image(game::ui::WidgetAssets::getBgUI("u_cardbox"), "u_cardbox");
        addChild(_rolePan.get());
    }
    const auto arrow = game::ui::MainPage::getMainTexture("u_arrowbutton");
    _leftImg = ItemArt::image(arrow, "u_arrowbutton");
    _leftImg->setX(15);
    _leftImg->setY(50);
    addChild(_leftImg.get());
    _rightImg = ItemArt::image(arrow, "u_arrowbutton");
    // The same picture serves both sides: the negative scale mirrors it to point the other way.
    _rightImg->setScaleX(-1);
    _rightImg->setX(Global::stageWidth - 80);
    _rightImg->setY(_leftImg->y());
    addChild(_rightImg.get());
    roleList();
}

void RolePan::addHeadData() {
    addRoleHead();
    addListData();
}

void RolePan::onListItemClick(int32_t index) {
    selectRole(index, false);
    if (_clickCallBack) _clickCallBack(index);
}

void RolePan::selectRole(int32_t index, bool isScroll) {
    items::CardHeadIcon* head = getCurrHead(index);
    if (!head) return;
    // The old box goes off before the new one comes on, so choosing the head that already has it
    // leaves it on.
    if (_tempHead) _tempHead->setSelectBox(false);
    head->setSelectBox(true);
    _tempHead = head;
    if (isScroll) setListPos(index);
}

void RolePan::setListPos(int32_t idx) {
    iconList->scrollToDisplayIndex(idx, 1.0);
}

void RolePan::changeCardHead(const platform::Ref<model::CardVo>& cvo, int32_t index) {
    items::CardHeadIcon* head = getCurrHead(index);
    if (!head || !cvo) return;
    head->setVo(cvo);
    head->loadIcon(true);
}

void RolePan::addViewData(const std::vector<int32_t>& headData) {
    _totalCard = static_cast<int32_t>(headData.size());
    _headArr.clear();
    // The pool keeps surplus heads: after five ids and then three, _hArr still holds five and
    // _headArr lists the first three. Keeping them also keeps _tempHead valid when it points at a
    // pooled head.
    while (_hArr.size() < headData.size())
        _hArr.push_back(headItem(platform::make<items::CardHeadIcon>(false, true, false)));
    for (size_t i = 0; i < headData.size(); ++i) {
        _headArr.push_back(_hArr[i]);
        items::CardHeadIcon* head = headOf(_hArr[i]);
        head->setCardId(headData[i]);
        head->setBoxIcon(platform::make<model::CardInfoVo>(headData[i])->rarity.value_or(""));
        head->loadIcon(true);
    }
    addListData();
}

}  // namespace game::gameScene::cardInfo
