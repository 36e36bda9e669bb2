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

void AllCardItem::maskOver(engine::display::Sprite& item,
                           platform::Ref<tools::DrawRectangle>& mask) {
    if (mask) return;
    mask = platform::make<tools::DrawRectangle>(104, 104, 0, 0.5, 1, 0);
    item.addChild(mask.get());
}

void AllCardItem::placeholderOn(engine::display::Sprite& item,
                                platform::Ref<engine::display::Image>& image,
                                engine::textures::Texture* iconTex) {
    if (image) return;
    image = items::ItemArt::image(platform::Ref<engine::textures::Texture>(iconTex),
                                  "camp placeholder");
    image->setWidth(80);
    image->setHeight(80);
    image->setX(12);
    image->setY(12);
    item.addChild(image.get());
}

void AllCardItem::addMask() {
    maskOver(*this, _mask);
}

void AllCardItem::addDefIcon(engine::textures::Texture* iconTex) {
    placeholderOn(*this, _iconImg, iconTex);
}

}  // namespace game::gameScene::allcard
