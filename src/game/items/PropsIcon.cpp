#include "game/items/PropsIcon.h"

#include "game/tools/TextureCache.h"
#include "game/tools/TextureLoader.h"
#include "game/ui/WidgetAssets.h"

namespace game::items {

PropsIcon::PropsIcon(int32_t itemId, bool loadIconNow) : _itemId(itemId) {
    if (loadIconNow) setImgKey(itemId);
}

PropsIcon::~PropsIcon() = default;

platform::Function PropsIcon::overListener() {
    return platform::Function::weak(this, &PropsIcon::loadTextureOver);
}

void PropsIcon::setImgKey(int32_t value) {
    _imgKey = "props_" + std::to_string(value);
    _texture = tools::TextureCache::gi()->getTexture(_imgKey);
    if (!_texture) {
        loadIcon();
    } else {
        mWaiting = false;
        addIcon();
    }
}

void PropsIcon::addCardIcon() {
    setImgKey(_itemId);
}

void PropsIcon::loadIcon() {
    if (!ttLoader) ttLoader = ui::WidgetAssets::makePictureLoader();
    ttLoader->addEventListener(ui::PictureLoader::LOADEDTEXTURE, overListener());
    mWaiting = true;
    ttLoader->load(_imgKey, true, tools::TextureLoader::PROPS);
}

void PropsIcon::loadTextureOver(engine::events::Event* e) {
    if (!mWaiting) return;
    mWaiting = false;
    ttLoader->removeEventListener(ui::PictureLoader::LOADEDTEXTURE, overListener());
    _texture = platform::Ref<engine::textures::Texture>(
        dynamic_cast<engine::textures::Texture*>(e->data().asObject()));
    if (_texture) addIcon();
}

void PropsIcon::addIcon() {
    platform::Ref<PropsIcon> self(this);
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
    dispatchEventWith(LOAD_OVER);
}

void PropsIcon::dispose() {
    if (icon) {
        icon->removeFromParent();
        icon->dispose();
        icon = nullptr;
    }
    // A picture arriving after the widget's end is not shown.
    if (ttLoader) {
        ttLoader->removeEventListener(ui::PictureLoader::LOADEDTEXTURE, overListener());
        ttLoader = nullptr;
    }
    mWaiting = false;
    Sprite::dispose();
}

}  // namespace game::items
