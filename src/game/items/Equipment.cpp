#include "game/items/Equipment.h"

#include "game/tools/TextureCache.h"
#include "game/tools/TextureLoader.h"
#include "game/ui/WidgetAssets.h"

namespace game::items {

Equipment::Equipment(model::IEquipmentVo* vo, bool loadIconNow)
    : _vo(dynamic_cast<platform::Object*>(vo)) {
    transformationVo();
    if (loadIconNow && evo) setImgKey(evo->eqTypeId);
}

Equipment::~Equipment() = default;

void Equipment::transformationVo() {
    if (_vo) evo = platform::Ref<model::EquipmentVo>(dynamic_cast<model::EquipmentVo*>(_vo.get()));
}

void Equipment::setImgKey(int32_t value) {
    _imgKey = "equipment_" + std::to_string(value);
    addImage();
}

void Equipment::addCardIcon() {
    if (evo) setImgKey(evo->eqTypeId);
}

void Equipment::addImage() {
    texture = tools::TextureCache::gi()->getTexture(_imgKey);
    if (!texture) {
        loadIcon();
    } else {
        // A load still under way for an earlier key must not replace this picture.
        mWaiting = false;
        addIcon();
    }
}

void Equipment::makeLink() {
    romoteType = tools::TextureLoader::EQUIPMENT;
}

void Equipment::loadIcon() {
    makeLink();
    if (!ttLoader) {
        ttLoader = ui::WidgetAssets::makePictureLoader();
        ttLoader->addEventListener(ui::PictureLoader::LOADEDTEXTURE,
                                   platform::Function::weak(this, &Equipment::loadTextureOver));
    }
    mWaiting = true;
    ttLoader->load(_imgKey, true, romoteType);
}

void Equipment::loadTextureOver(engine::events::Event* e) {
    if (!mWaiting) return;
    mWaiting = false;
    texture = platform::Ref<engine::textures::Texture>(
        dynamic_cast<engine::textures::Texture*>(e->data().asObject()));
    if (texture) addIcon();
}

void Equipment::addIcon() {
    platform::Ref<Equipment> self(this);
    if (!icon) {
        icon = platform::make<engine::display::Image>(texture.get());
        addChild(icon.get());
        icon->setX(5);
        icon->setY(5);
    } else {
        icon->setTexture(texture.get());
    }
    if (iconWidth > 0 && iconHeight > 0) {
        icon->setWidth(iconWidth);
        icon->setHeight(iconHeight);
    }
    dispatchEventWith(LOAD_OVER);
}

model::IEquipmentVo* Equipment::vo() const {
    return dynamic_cast<model::IEquipmentVo*>(_vo.get());
}

void Equipment::dispose() {
    if (icon) {
        icon->dispose();
        icon->removeFromParent();
        icon = nullptr;
    }
    if (ttLoader) {
        ttLoader->removeEventListener(ui::PictureLoader::LOADEDTEXTURE,
                                      platform::Function::weak(this, &Equipment::loadTextureOver));
        ttLoader = nullptr;
    }
    mWaiting = false;
    texture = nullptr;
    Sprite::dispose();
}

}  // namespace game::items
