/*
 * Stacks a card picture and up to three signs (box, add, lock) over a base rectangle. New children
 * are appended, so the order of the calls decides what lies on top.
 */
#include "game/gameScene/main/MainCard.h"

#include "game/ui/MainPage.h"
#include "platform/geom/Rectangle.h"

namespace game::gameScene::main {

MainCard::MainCard(const platform::Ref<model::CardVo>& cvo) {
    if (!_rect) {
        _rect = platform::make<tools::DrawRectangle>(CWIDTH, CHIGHT, 0, 0,
                                                     tools::DrawRectangle::RECT, 0);
        addChild(_rect.get());
    }
    setCardVO(cvo);
}

void MainCard::setCardVO(const platform::Ref<model::CardVo>& value) {
    _cardVO = value;
    // A null record is stored but changes no picture, and no card item is made for it.
    if (!value) return;
    if (!_cardItem) {
        _cardItem = platform::make<items::CardItem>(value->cardId, nullptr, true, nullptr);
        addChild(_cardItem.get());
        _cardItem->setCardPos(-50, 0, 0.65);
        _cardItem->setX(2);
    } else {
        _cardItem->setCardId(value->cardId);
    }
}

void MainCard::putSign(platform::Ref<engine::display::Image>& slot, const std::string& name,
                       double x, double y) {
    // The old sign goes before the lookup, so repeated calls never stack signs, and a name the
    // atlas lacks leaves the slot empty.
    if (slot) slot->removeFromParent();
    slot = nullptr;
    auto& atlas = ui::MainPage::UItextureAtlas;
    platform::Ref<engine::textures::Texture> texture;
    if (atlas) texture = atlas->getTexture(name);
    if (!texture) return;
    slot = platform::make<engine::display::Image>(texture.get());
    slot->setX(x);
    slot->setY(y);
    addChild(slot.get());
}

void MainCard::setCardBox(const std::string& rarity) {
    // The rarity is appended to the name: "3" asks for "u_mainbox3".
    putSign(_boxImg, "u_mainbox" + rarity, 0, 0);
    // Clips only a card picture that already exists, so a card must be set before this call.
    if (_cardItem) {
        const platform::geom::Rectangle clip(0, 0, 138, 267);
        _cardItem->setClipRect(&clip);
    }
}

void MainCard::setCardAdd() {
    putSign(_addImg, "u_bigadd", 40, 102.5);
}

void MainCard::setCardLock() {
    putSign(_lock, "u_mainlock", 37, 85.5);
}

}  // namespace game::gameScene::main
