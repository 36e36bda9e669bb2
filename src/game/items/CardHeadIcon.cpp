/*
 * Shows a card as a framed head and turns a tap into an event. setVo or setCardId only prepares
 * the head, made on first use; loadIcon must follow to size it, hide the add marker and, when
 * forced, get the picture. Once the head reports that it is done, loadOverFun runs. A tap
 * dispatches the record held and, on an icon built for details, opens the card info window. The
 * line-up mark sits on the icon itself, the other pieces inside _spr.
 */
#include "game/items/CardHeadIcon.h"

#include "game/gameScene/SceneController.h"
#include "game/items/ItemArt.h"
#include "game/managers/CardManager.h"
#include "game/managers/TouchManager.h"
#include "game/managers/TouchObject.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/cardInfo/CardInfoWindow.h"
#include "platform/Trace.h"

namespace game::items {

using platform::make;
using platform::Ref;

CardHeadIcon::CardHeadIcon(bool onlyHead, bool hasClick, bool showDetail)
    : _showDetail(showDetail) {
    makePan(onlyHead);
    if (hasClick) {
        // The registration lives with its listener on the icon; the icon keeps neither object.
        auto to = make<managers::TouchObject>(this);
        to->click = platform::Function::weak(this, &CardHeadIcon::onClick);
        make<managers::TouchManager>()->add(to.get());
    }
}

CardHeadIcon::~CardHeadIcon() = default;

void CardHeadIcon::makePan(bool onlyHead) {
    if (!_spr) {
        _spr = make<engine::display::Sprite>();
        addChild(_spr.get());
    }
    _pan = ItemArt::image(getRarity("D"), ItemArt::frameName("D"));
    _spr->addChild(_pan.get());
    // A head-only icon has no add marker and no selection box, which is why other methods test
    // both for null.
    if (onlyHead) return;
    _btn = ItemArt::image(ui::WidgetAssets::getIconUI("u_sadd"), "u_sadd");
    _btn->setX(30);
    _btn->setY(30);
    _spr->addChild(_btn.get());
    _selBox = ItemArt::image(ui::MainPage::getMainTexture("u_icoframe02"), "u_icoframe02");
    _spr->addChild(_selBox.get());
    _selBox->setWidth(104);
    _selBox->setHeight(104);
    setSelectBox(false);
}

Ref<engine::textures::Texture> CardHeadIcon::getRarity(const std::string& rarity) {
    return ItemArt::frame(rarity);
}

void CardHeadIcon::setBoxIcon(const std::string& rarity) {
    ItemArt::retexture(*_pan, getRarity(rarity), ItemArt::frameName(rarity));
}

void CardHeadIcon::setSelectBox(bool value) {
    if (_selBox) _selBox->setVisible(value);
}

void CardHeadIcon::makeHead() {
    // Making it once also keeps the listener single, so one load does not call the owner's
    // function twice.
    if (_head) return;
    _head = make<CardHead>();
    setPanImg(_head.get());
    _head->addEventListener(CardHead::LOADER_OVER,
                            platform::Function::weak(this, &CardHeadIcon::onHeadLoader));
}

void CardHeadIcon::setPanImg(engine::display::DisplayObject* obj) {
    // Centres the 90-wide head in the 104-wide frame: 7 + 90 + 7 = 104.
    obj->setX(7);
    obj->setY(7);
    _spr->addChild(obj);
}

void CardHeadIcon::setVo(const Ref<model::CardVo>& value) {
    if (!value) {
        _vo = nullptr;
        _cif = nullptr;
        setIconNull();
        if (_allpImg) _allpImg->removeFromParent();
        return;
    }
    _vo = value;
    _cif = make<model::CardInfoVo>(value->cardId);
    setBoxIcon(ItemArt::rarity(_cif->rarity));
    // The mark belongs to the card shown before; onLineUp puts it back when the new card needs it.
    if (_allpImg) _allpImg->removeFromParent();
    makeHead();
    _head->setVo(value);
}

void CardHeadIcon::setCardId(int32_t value) {
    // The record is left as it is, so a tap still carries the one last given to setVo, or none.
    _cardId = value;
    makeHead();
    _head->setCardId(value);
}

void CardHeadIcon::loadIcon(bool isForced) {
    // Nothing to show until setVo or setCardId has made the head.
    if (!_head) return;
    _head->setVisible(true);
    if (_btn) _btn->setVisible(false);
    // Set before loading, because a cached picture is placed at this size within the loadIcon call
    // below.
    _head->iconWidth = 90;
    _head->iconHeight = 90;
    _head->loadIcon(isForced);
    // setIconNull may have taken the head out; this puts it back.
    if (!_spr->contains(_head.get())) setPanImg(_head.get());
}

void CardHeadIcon::setIconNull() {
    setBoxIcon("D");
    if (_btn) _btn->setVisible(true);
    // Only detached: _head keeps it for the next card.
    if (_head && _head->parent()) _head->removeFromParent();
}

void CardHeadIcon::onLineUp() {
    if (!_allpImg) {
        _allpImg = ItemArt::image(ui::WidgetAssets::getIconUI("u_yishangzhen"), "u_yishangzhen");
        _allpImg->setX(-20);
        _allpImg->setY(-20);
    }
    // Added to the icon after _spr, so the mark is drawn over the frame and head.
    addChild(_allpImg.get());
}

void CardHeadIcon::onHeadLoader() {
    Ref<CardHeadIcon> self(this);
    if (loadOverFun) loadOverFun();
}

void CardHeadIcon::onClick(engine::events::Event*) {
    // A listener may drop the icon, and _showDetail is still read after the dispatch.
    Ref<CardHeadIcon> self(this);
    // An icon without a card dispatches too, so listeners must expect an empty record.
    dispatchEventWith(CLICK_ON_CARD_HEAD, false, platform::Value(_vo.get()));
    if (_showDetail) showCardDetail();
}

void CardHeadIcon::showCardDetail() {
    if (!_vo) return;
    Ref<model::CardVo> card = _vo;
    if (_vo->amount > 0) {
        // A fragment entry shows the card's base data.
        auto* row = managers::CardManager::gi().getCardConfigData(_vo->cardId);
        // Without a configuration row the record is built from an empty object, so the null row is
        // never dereferenced.
        card = make<model::CardVo>(row ? *row : platform::Json::object(), true);
    }
    openCardInfo(card);
}

void CardHeadIcon::openCardInfo(const Ref<model::CardVo>& card) {
    using ui::windows::cardInfo::CardInfoWindow;
    // The buttons hold the card, not the icon: each closes the window, then switches.
    auto* window = CardInfoWindow::gi();
    window->makeAWindow(
        card, "trainning", platform::Function([card] {
            // Looked up at the tap instead of captured, since the window may be gone by then.
            if (auto* open = CardInfoWindow::current()) open->closeWindow();
            gameScene::SceneController::gi()->gotoCardTrainScene(platform::Value(card.get()));
        }),
        "inheritance", platform::Function([card] {
            if (auto* open = CardInfoWindow::current()) open->closeWindow();
            gameScene::SceneController::gi()->gotoCardInherScene(platform::Value(card.get()), 1,
                                                                 10);
        }));
    window->addPopUp();
}

// Empties both containers, disposing each child. A head still inside _spr is disposed by the first
// loop and again through _head, so CardHead::dispose has to bear a second call.
void CardHeadIcon::dispose() {
    if (_spr) {
        while (_spr->numChildren() > 0) _spr->removeChildAt(0, true);
    }
    while (numChildren() > 0) removeChildAt(0, true);
    // A head taken out by setIconNull is disposed too.
    if (_head) _head->dispose();
    Sprite::dispose();
}

}  // namespace game::items
