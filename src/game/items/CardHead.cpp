#include "game/items/CardHead.h"

#include "game/tools/TextureCache.h"
#include "game/tools/TextureLoader.h"

namespace game::items {

CardHead::CardHead()
    : ttLoader(
          platform::make<RemoteLoad>([this](auto* t) { loadTextureOver(t); },
                                     // A head whose picture cannot be had reports too: the lists
                                     // that wait for every head's report are shown all the same.
                                     [this] {
                                         platform::Ref<CardHead> self(this);
                                         dispatchEventWith(LOADER_OVER);
                                     })) {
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
