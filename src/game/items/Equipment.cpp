/*
 * Turns a record's type id into a texture key and gets the picture from the cache or the loader.
 * Both routes end in addIcon, which draws it and then announces LOAD_OVER.
 */
#include "game/items/Equipment.h"

#include "game/tools/TextureCache.h"
#include "game/tools/TextureLoader.h"

namespace game::items {

Equipment::Equipment(model::IEquipmentVo* vo, bool loadIconNow)
    : _vo(dynamic_cast<platform::Object*>(vo)),
      ttLoader(platform::make<RemoteLoad>([this](auto* t) { loadTextureOver(t); })) {
    // Virtual calls made during construction run this class's versions, not a subclass's.
    transformationVo();
    // A cached picture dispatches LOAD_OVER inside the constructor, before an owner can listen.
    // Owners that need the event pass false and call addCardIcon later.
    if (loadIconNow && evo) setImgKey(evo->eqTypeId);
}

Equipment::~Equipment() = default;

void Equipment::transformationVo() {
    // A record of another kind leaves evo null, and addCardIcon then does nothing.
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
        ttLoader->cancel();
        addIcon();
    }
}

void Equipment::makeLink() {
    romoteType = tools::TextureLoader::EQUIPMENT;
}

void Equipment::loadIcon() {
    // Called before each load so that an override can choose the loader kind.
    makeLink();
    ttLoader->load(_imgKey, romoteType);
}

void Equipment::loadTextureOver(engine::textures::Texture* loaded) {
    texture = loaded;
    addIcon();
}

void Equipment::addIcon() {
    // A listener may release the widget during the dispatch.
    platform::Ref<Equipment> self(this);
    RemoteLoad::show(*this, icon, texture.get(), 5, 5, iconWidth, iconHeight);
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
    ttLoader->dispose();
    texture = nullptr;
    Sprite::dispose();
}

}  // namespace game::items
