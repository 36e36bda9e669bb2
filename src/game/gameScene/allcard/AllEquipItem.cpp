#include "game/gameScene/allcard/AllEquipItem.h"

#include "game/Global.h"
#include "game/gameScene/allcard/AllCardItem.h"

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
    AllCardItem::maskOver(*this, _mask);
}

void AllEquipItem::addDefIcon(engine::textures::Texture* iconTex) {
    AllCardItem::placeholderOn(*this, _iconImg, iconTex);
}

}  // namespace game::gameScene::allcard
