#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"

namespace game::gameScene::cardInfo {

// The price plate of the card shown: a plate, a coin icon and one number in decimal digits.
class CardTotalPrice : public engine::display::Sprite {
public:
    CardTotalPrice();
    PLATFORM_CLASS_NAME("game.gameScene.cardInfo::CardTotalPrice")

    void setTotalPrice(int32_t value);
    engine::text::TextField* totalPriceTf() const { return _totalPriceTf.get(); }

private:
    platform::Ref<engine::text::TextField> _totalPriceTf;
};

}  // namespace game::gameScene::cardInfo
