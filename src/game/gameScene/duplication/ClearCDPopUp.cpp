/*
 * Asks whether to pay for clearing the battle cool-down and runs the opener's handler if the
 * player agrees. gi() builds the one popup on demand, openWindow stores the handler and sets the
 * title, and the two buttons end in onLeftClick or onRightClick. Both close the popup, but only
 * the second calls the handler. destory forgets the shared instance, so a popup taken from gi()
 * should not be kept across a close.
 */
#include "game/gameScene/duplication/ClearCDPopUp.h"

#include <string>

#include "game/Const.h"
#include "game/Global.h"
#include "game/managers/ItemManager.h"
#include "game/tools/Lang.h"
#include "game/ui/windows/placeTwoButtons.h"

namespace game::gameScene::duplication {

using tools::Lang;

namespace {

platform::Ref<engine::text::TextField> clearCdText(int32_t width, int32_t height,
                                                   const std::string& text, int32_t size,
                                                   uint32_t color) {
    auto field = platform::make<engine::text::TextField>(width, height, text, Global::BASEFONT,
                                                         size, color, true);
    field->setHAlign("left");
    return field;
}

// The texts start this far right of their pictures: past the silver item's count plate, which
// it hides here but which still widens it to 123 (the name at 114 lay inside it).
constexpr double TEXT_AFTER_ICON = 130;

}  // namespace

ClearCDPopUp::ClearCDPopUp() : BasePopUp("", BIG) {}

ClearCDPopUp* ClearCDPopUp::gi() {
    if (!instance) instance = create<ClearCDPopUp>();
    return instance.get();
}

// A reset destroys an open popup without running its handler, as destory never calls _clickFun.
const RunState::Entry ClearCDPopUp::runState{RunState::Part::Screens, [] {
                                                 if (instance) instance->destory(true);
                                                 instance = nullptr;
                                             }};

// Positions are chained from the portrait, so moving it moves the texts, the item and the price
// with it. With the portrait at 60, 150 the item sits at y 290, the texts at x 190, the cost at y
// 336 and the price row at y 380. The two buttons hang on the content height instead.
void ClearCDPopUp::initPopUpUI() {
    BasePopUp::initPopUpUI();
    _cardHead = platform::make<items::CardHeadIcon>(false, true, false);
    _cardHead->setX(60);
    _cardHead->setY(150);
    _cardHead->setCardId(Const::leader_head_ID);
    _cardHead->loadIcon(true);
    _popUp->addChild(_cardHead.get());

    _infoTf = clearCdText(270, 80, Lang::gi().getSentence("costclearcdinfo"), 25, 0x492100);
    _infoTf->setVAlign("top");
    _infoTf->setX(_cardHead->x() + TEXT_AFTER_ICON);
    _infoTf->setY(_cardHead->y() + 6);
    _popUp->addChild(_infoTf.get());

    _icon = platform::make<items::PropsItem>(false);
    // The item gets its data only if the configuration knows Const::userMoney.
    if (auto item = managers::ItemManager::gi().getItemConfigVO(Const::userMoney))
        _icon->setData(item);
    _icon->loadItemIcon();
    _icon->setX(_cardHead->x());
    _icon->setY(_cardHead->y() + 140);
    _popUp->addChild(_icon.get());

    _nameTf = clearCdText(270, 40, Lang::gi().getSentence("usermoney"), 25, 0x492100);
    _nameTf->setX(_icon->x() + TEXT_AFTER_ICON);
    _nameTf->setY(_icon->y() + 6);
    _popUp->addChild(_nameTf.get());

    _costTf = clearCdText(270, 40, Lang::gi().getSentence("costmoney", {Const::vip_clear_battlecd}),
                          23, 0x694C20);
    _costTf->setX(_nameTf->x());
    _costTf->setY(_nameTf->y() + 40);
    _popUp->addChild(_costTf.get());

    _priceTf = clearCdText(100, 40, Lang::gi().getSentence("price"), 23, 0x492100);
    _priceTf->setX(_costTf->x());
    _priceTf->setY(_costTf->y() + 44);
    _popUp->addChild(_priceTf.get());

    // The plate shows the same constant as the cost sentence above, so the two amounts cannot
    // differ.
    _pitem = platform::make<items::TextBgItem>(std::to_string(Const::vip_clear_battlecd),
                                               items::TextBgItem::SMALL, 25, 0xFFFFFF, true);
    _pitem->addIcon(items::TextBgItem::IMONEY, -10, 0);
    _pitem->setX(_costTf->x() + 100);
    _pitem->setY(_priceTf->y());
    _popUp->addChild(_pitem.get());

    // The names are the reverse of the places: _leftBtn is drawn at the right and _rightBtn at the
    // left. The handlers follow the names, not the places. They are bound weakly, so that a button
    // held by the popup does not in turn keep the popup alive.
    _leftBtn = platform::make<ui::button::GreenBigButton>(
        platform::Function::weak(this, &ClearCDPopUp::onLeftClick), Lang::gi().getBtn("gobattle"));
    _leftBtn->setName("gobattle");
    _rightBtn = platform::make<ui::button::GreenBigButton>(
        platform::Function::weak(this, &ClearCDPopUp::onRightClick),
        Lang::gi().getBtn("restoration"));
    _rightBtn->setName("restoration");
    _leftBtn->setY(contentHight - 120);
    _rightBtn->setY(contentHight - 120);
    _popUp->addChild(_rightBtn.get());
    _popUp->addChild(_leftBtn.get());
    // The clearing button at the left, the way back at the right, by their drawn faces.
    ui::windows::placeTwoButtons(_rightBtn.get(), _leftBtn.get(), contentWidth);
    // The "gobattle" button already closes without clearing, so the base's own close button is
    // hidden.
    setCloseBtnVis(false);
}

void ClearCDPopUp::openWindow(platform::Function clickFun) {
    _clickFun = std::move(clickFun);
    setPopUpType(Lang::gi().getUI("costclearcd"), BIG);
}

void ClearCDPopUp::onLeftClick() {
    onClose(false);
}

void ClearCDPopUp::onRightClick() {
    // Closing may drop the last other reference to the popup, so this one keeps it alive to the
    // end of the method.
    platform::Ref<ClearCDPopUp> self(this);
    // Copied out and called after the close, so the handler runs with this popup already closed
    // and may open another. An empty handler is skipped.
    auto fun = _clickFun;
    onClose(false);
    if (fun) fun();
}

void ClearCDPopUp::destory(bool) {
    platform::Ref<ClearCDPopUp> self(this);
    BasePopUp::destory(true);
    // Compared first, so that destroying an older popup does not forget a newer one.
    if (instance == this) instance = nullptr;
}

}  // namespace game::gameScene::duplication
