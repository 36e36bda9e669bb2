/*
 * Turns an item number into a texture key and shows that texture. A cached texture is shown at
 * once and a missing one is fetched by ttLoader; both routes meet in addIcon(), which announces
 * the result.
 */
#include "game/items/PropsIcon.h"

#include "game/tools/TextureCache.h"
#include "game/tools/TextureLoader.h"

namespace game::items {

PropsIcon::PropsIcon(int32_t itemId, bool loadIconNow)
    : _itemId(itemId),
      ttLoader(platform::make<RemoteLoad>([this](auto* t) { loadTextureOver(t); })) {
    // With a cached picture LOAD_OVER is dispatched right here, before a caller can listen. To
    // catch it, pass false, add the listener, then call addCardIcon().
    if (loadIconNow) setImgKey(itemId);
}

PropsIcon::~PropsIcon() = default;

void PropsIcon::setImgKey(int32_t value) {
    // Number 12 gives "props_12". _itemId is left as it was, so a later addCardIcon() goes back to
    // the kept number.
    _imgKey = "props_" + std::to_string(value);
    _texture = tools::TextureCache::gi()->getTexture(_imgKey);
    if (!_texture) {
        loadIcon();
    } else {
        ttLoader->cancel();
        addIcon();
    }
}

void PropsIcon::addCardIcon() {
    setImgKey(_itemId);
}

void PropsIcon::loadIcon() {
    ttLoader->load(_imgKey, tools::TextureLoader::PROPS);
}

void PropsIcon::loadTextureOver(engine::textures::Texture* loaded) {
    _texture = loaded;
    addIcon();
}

void PropsIcon::addIcon() {
    // A listener may drop the last reference to this widget during the dispatch.
    platform::Ref<PropsIcon> self(this);
    RemoteLoad::show(*this, icon, _texture.get(), 0, 0, iconWidth, iconHeight);
    dispatchEventWith(LOAD_OVER);
}

void PropsIcon::dispose() {
    if (icon) {
        icon->removeFromParent();
        icon->dispose();
        icon = nullptr;
    }
    // A picture arriving after the widget's end is not shown.
    ttLoader->dispose();
    Sprite::dispose();
}

}  // namespace game::items
