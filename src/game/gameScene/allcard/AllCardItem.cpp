#include "game/gameScene/allcard/AllCardItem.h"

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/managers/CardManager.h"
#include "game/tools/Record.h"

namespace game::gameScene::allcard {

AllCardItem::AllCardItem() : items::CardHeadIcon(true) {
    _nameTf =
        platform::make<engine::text::TextField>(120, 35, "", Global::BASEFONT, 23, 0xFFFFFF, true);
    _nameTf->setHAlign("center");
    _nameTf->setX(-10);
    _nameTf->setY(100);
    addChild(_nameTf.get());
}

void AllCardItem::setCardId(int32_t value) {
    items::CardHeadIcon::setCardId(value);
    const platform::Json* row = managers::CardManager::gi().getCardConfigData(value);
    _nameTf->setText(row ? tools::Record::textField(*row, "name").value_or("") : "");
    setBoxIcon(row ? tools::Record::textField(*row, "rarity").value_or("D") : "D");
}

void AllCardItem::addMask() {
    if (_mask) return;
    _mask = platform::make<tools::DrawRectangle>(104, 104, 0, 0.5, 1, 0);
    addChild(_mask.get());
}

void AllCardItem::addDefIcon(engine::textures::Texture* iconTex) {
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
