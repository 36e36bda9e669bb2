/*
 * Resolves a card's key to a texture, from the cache or through the remote loader, and both ways
 * meet in addCard, which shows the picture and then calls loadOverFun. A texture given at
 * construction bypasses both: setCardId then only puts it on a cardImg that already exists.
 */
#include "game/items/CardItem.h"

#include "game/tools/TextureCache.h"
#include "game/tools/TextureLoader.h"

namespace game::items {

CardItem::CardItem(int32_t cId, engine::textures::Texture* t, bool loadIconNow,
                   platform::Function loadOver)
    : loadOverFun(std::move(loadOver)),
      _ctexture(t),
      ttLoader(platform::make<RemoteLoad>([this](auto* loaded) { loadTextureOver(loaded); })) {
    // Ids start at 1, so the default 0 builds an empty widget.
    if (cId >= 1 && loadIconNow) setCardId(cId);
}

CardItem::~CardItem() = default;

void CardItem::setCardId(int32_t value) {
    _cardId = value;
    mLink = "card_" + std::to_string(value);
    if (!_ctexture) {
        cardTexture = tools::TextureCache::gi()->getTexture(mLink);
        if (!cardTexture) {
            loadTexture();
        } else {
            // Without this, a load begun for an earlier card could end later and replace the
            // cached picture.
            ttLoader->cancel();
            addCard();
        }
    } else if (cardImg) {
        cardImg->setTexture(_ctexture.get());
    }
}

void CardItem::addCard() {
    // Keeps the widget alive if the callback drops its last outside reference.
    platform::Ref<CardItem> self(this);
    RemoteLoad::show(*this, cardImg, cardTexture.get(), 0, PICTURE_Y, -1, -1);
    if (loadOverFun) loadOverFun.call({});
}

void CardItem::applyPos() {
    // Zero means "leave as it is": setCardPos(0, 5, 0) moves only y.
    if (_offsetX != 0) cardImg->setX(_offsetX);
    if (_offsetY != 0) cardImg->setY(_offsetY);
    if (_scale != 0) {
        cardImg->setScaleY(_scale);
        cardImg->setScaleX(_scale);
    }
}

void CardItem::setCardPos(int32_t offsetX, int32_t offsetY, double scale) {
    _offsetX = offsetX;
    _offsetY = offsetY;
    _scale = scale;
    if (cardImg) applyPos();
}

void CardItem::loadTexture() {
    ttLoader->load(mLink, tools::TextureLoader::CARD);
}

void CardItem::loadTextureOver(engine::textures::Texture* loaded) {
    platform::Ref<CardItem> self(this);
    cardTexture = loaded;
    addCard();
    if (!cardImg || !cardTexture) return;  // the callback may have disposed the widget
    cardImg->setWidth(cardTexture->width());
    cardImg->setHeight(cardTexture->height());
    applyPos();
}

void CardItem::dispose() {
    // A picture arriving after the widget's end is not shown.
    ttLoader->dispose();
    // Clearing the image lets loadTextureOver stop when its callback disposed the widget.
    cardImg = nullptr;
    Sprite::dispose();
}

}  // namespace game::items
