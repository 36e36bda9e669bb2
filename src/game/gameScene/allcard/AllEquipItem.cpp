#include "game/gameScene/allcard/AllEquipItem.h"

#include "game/Global.h"
#include "game/items/ItemArt.h"

namespace game::gameScene::allcard {

AllEquipItem::AllEquipItem() : items::EquipmentItemIcon(false) {
    _nameTf =
        platform::make<engine::text::TextField>(124, 35, "", Global::BASEFONT, 23, 0xFFFFFF, true);
    _nameTf->setHAlign("center");
    _nameTf->setX(-10);
    _nameTf->setY(height());
    addChild(_nameTf.get());
}

void AllEquipItem::setItemVo(model::IEquipmentVo* value) {
    setVo(value);
    _nameTf->setText(itemName());
}

void AllEquipItem::addMask() {
    if (_mask) return;
    _mask = platform::make<tools::DrawRectangle>(104, 104, 0, 0.5, 1, 0);
    addChild(_mask.get());
}

void AllEquipItem::addDefIcon(engine::textures::Texture* iconTex) {
    if (_iconImg) return;
    _iconImg = items::ItemArt::image(platform::Ref<engine::textures::Texture>(iconTex),
                                     "camp placeholder");
    _iconImg->setWidth(80);
    _iconImg->setHeight(80);
    _iconImg->setX(12);
    _iconImg->setY(12);
    addChild(_iconImg.get());
}

}  // namespace game::gameScene::allcard
