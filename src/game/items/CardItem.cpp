#include "game/items/CardItem.h"

#include "game/tools/TextureCache.h"
#include "game/tools/TextureLoader.h"
#include "game/ui/WidgetAssets.h"

namespace game::items {

CardItem::CardItem(int32_t cId, engine::textures::Texture* t, bool loadIconNow,
                   platform::Function loadOver)
    : loadOverFun(std::move(loadOver)), _ctexture(t) {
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
            mWaiting = false;
            addCard();
        }
    } else if (cardImg) {
        cardImg->setTexture(_ctexture.get());
    }
}

void CardItem::addCard() {
    platform::Ref<CardItem> self(this);
    if (!cardImg) {
        cardImg = platform::make<engine::display::Image>(cardTexture.get());
        cardImg->setY(18);
        addChild(cardImg.get());
    } else {
        cardImg->setTexture(cardTexture.get());
    }
    if (loadOverFun) loadOverFun.call({});
}

void CardItem::setCardPos(int32_t offsetX, int32_t offsetY, double scale) {
    _offsetX = offsetX;
    _offsetY = offsetY;
    _scale = scale;
    if (!cardImg) return;
    if (offsetX != 0) cardImg->setX(offsetX);
    if (offsetY != 0) cardImg->setY(offsetY);
    if (scale != 0) {
        cardImg->setScaleY(scale);
        cardImg->setScaleX(scale);
    }
}

void CardItem::loadTexture() {
    if (!ttLoader) {
        ttLoader = ui::WidgetAssets::makePictureLoader();
        ttLoader->addEventListener(ui::PictureLoader::LOADEDTEXTURE,
                                   platform::Function::weak(this, &CardItem::loadTextureOver));
    }
    mWaiting = true;
    ttLoader->load(mLink, true, tools::TextureLoader::CARD);
}

void CardItem::loadTextureOver(engine::events::Event* e) {
    if (!mWaiting) return;
    mWaiting = false;
    platform::Ref<CardItem> self(this);
    cardTexture = platform::Ref<engine::textures::Texture>(
        dynamic_cast<engine::textures::Texture*>(e->data().asObject()));
    if (!cardTexture) return;
    addCard();
    if (!cardImg || !cardTexture) return;  // the callback may have disposed the widget
    cardImg->setWidth(cardTexture->width());
    cardImg->setHeight(cardTexture->height());
    if (_offsetX != 0) cardImg->setX(_offsetX);
    if (_offsetY != 0) cardImg->setY(_offsetY);
    if (_scale != 0) {
        cardImg->setScaleY(_scale);
        cardImg->setScaleX(_scale);
    }
}

void CardItem::dispose() {
    // A picture arriving after the widget's end is not shown.
    if (ttLoader) {
        ttLoader->removeEventListener(ui::PictureLoader::LOADEDTEXTURE,
                                      platform::Function::weak(this, &CardItem::loadTextureOver));
        ttLoader = nullptr;
    }
    mWaiting = false;
    cardImg = nullptr;
    Sprite::dispose();
}

}  // namespace game::items
