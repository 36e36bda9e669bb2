/*
 * Lays out the plate, then the coin icon at (10, 5), then a centred number, each added over the
 * one before so the number is drawn on top. The text starts as "0", and setTotalPrice replaces it
 * without touching the layout.
 */
#include "game/gameScene/cardInfo/CardTotalPrice.h"

#include <string>

#include "game/items/ItemArt.h"
#include "game/ui/WidgetAssets.h"

namespace game::gameScene::cardInfo {

CardTotalPrice::CardTotalPrice() {
    using game::ui::WidgetAssets;
    using items::ItemArt;
    addChild(ItemArt::image(WidgetAssets::getBgUI("pricebg"), "pricebg").get());
    auto icon = ItemArt::image(WidgetAssets::getIconUI("u_banner02"), "u_banner02");
    icon->setX(10);
    icon->setY(5);
    addChild(icon.get());
    _totalPriceTf =
        platform::make<engine::text::TextField>(298, 40, "0", "BASEFONT", 26, 0xE5D741, true);
    _totalPriceTf->setHAlign("center");
    addChild(_totalPriceTf.get());
}

void CardTotalPrice::setTotalPrice(int32_t value) {
    _totalPriceTf->setText(std::to_string(value));
}

}  // namespace game::gameScene::cardInfo
