#include "game/items/CardHead.h"

#include "game/tools/TextureCache.h"
#include "game/tools/TextureLoader.h"

namespace game::items {

CardHead::CardHead()
    : ttLoader(platform::make<RemoteLoad>([this](auto* t) { loadTextureOver(t); },
                                          [this] { loadFault(); })) {
    setTouchable(false);
}

CardHead::~CardHead() = default;

void CardHead::setVo(const platform::Ref<model::CardVo>& value) {
    if (!value) return;
    _vo = value;
    _cardId = value->cardId;
}

void CardHead::makeLink() {
    mIconLink = "cardHead_" + std::to_string(_cardId);
    romoteType = tools::TextureLoader::CARDHEAD;
}

void CardHead::loadIcon(bool isForced) {
    makeLink();
    if (!isForced) return;
    _texture = tools::TextureCache::gi()->getTexture(mIconLink);
    if (_texture) {
        ttLoader->cancel();
        addIcon();
    } else {
        ttLoader->load(mIconLink, romoteType);
    }
}

void CardHead::loadTextureOver(engine::textures::Texture* loaded) {
    _texture = loaded;
    addIcon();
}

void CardHead::addIcon() {
    platform::Ref<CardHead> self(this);
    RemoteLoad::show(*this, icon, _texture.get(), 0, 0, iconWidth, iconHeight);
    icon->setVisible(true);
    dispatchEventWith(LOADER_OVER);
}

void CardHead::loadFault() {
    platform::Ref<CardHead> self(this);
    // The face of the card shown before is not this card's: the frame stays empty. The head
    // still counts as placed, so that those waiting for it go on.
    _texture = nullptr;
    if (icon) icon->setVisible(false);
    dispatchEventWith(LOADER_OVER);
}

void CardHead::dispose() {
    while (numChildren() > 0) removeChildAt(0, true);
    icon = nullptr;
    // A picture arriving after the widget's end is not shown.
    ttLoader->dispose();
    Sprite::dispose();
}

}  // namespace game::items
