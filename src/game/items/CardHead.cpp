#include "game/items/CardHead.h"

#include "game/tools/TextureCache.h"
#include "game/tools/TextureLoader.h"
#include "game/ui/WidgetAssets.h"

namespace game::items {

CardHead::CardHead() {
    setTouchable(false);
}

CardHead::~CardHead() = default;

platform::Function CardHead::overListener() {
    return platform::Function::weak(this, &CardHead::loadTextureOver);
}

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
        mWaiting = false;
        addIcon();
        return;
    }
    if (!ttLoader) ttLoader = ui::WidgetAssets::makePictureLoader();
    ttLoader->addEventListener(ui::PictureLoader::LOADEDTEXTURE, overListener());
    mWaiting = true;
    ttLoader->load(mIconLink, true, romoteType);
}

void CardHead::loadTextureOver(engine::events::Event* e) {
    if (!mWaiting) return;
    mWaiting = false;
    ttLoader->removeEventListener(ui::PictureLoader::LOADEDTEXTURE, overListener());
    _texture = platform::Ref<engine::textures::Texture>(
        dynamic_cast<engine::textures::Texture*>(e->data().asObject()));
    if (_texture) addIcon();
}

void CardHead::addIcon() {
    platform::Ref<CardHead> self(this);
    if (!icon) {
        icon = platform::make<engine::display::Image>(_texture.get());
        addChild(icon.get());
    } else {
        icon->setTexture(_texture.get());
    }
    if (iconWidth > 0 && iconHeight > 0) {
        icon->setWidth(iconWidth);
        icon->setHeight(iconHeight);
    }
    dispatchEventWith(LOADER_OVER);
}

void CardHead::dispose() {
    while (numChildren() > 0) removeChildAt(0, true);
    icon = nullptr;
    // A picture arriving after the widget's end is not shown.
    if (ttLoader) {
        ttLoader->removeEventListener(ui::PictureLoader::LOADEDTEXTURE, overListener());
        ttLoader = nullptr;
    }
    mWaiting = false;
    Sprite::dispose();
}

}  // namespace game::items
