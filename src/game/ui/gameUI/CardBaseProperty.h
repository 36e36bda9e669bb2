#pragma once

#include <cstdint>

#include "engine/display/Sprite.h"
#include "game/items/TextBgItem.h"
#include "game/model/CardInfoVo.h"
#include "game/model/CardVo.h"
#include "game/ui/gameUI/CardFigures.h"

namespace game::ui::gameUI {

// A card's four fighting values (hit points, attack, defense, resolve) as four labelled plates
// with icons, in one row (`ONEH`) or a two-by-two grid (`TWOH`). Every distance is taken from the
// hit-point plate's size.
class CardBaseProperty : public engine::display::Sprite {
public:
    static constexpr int32_t ONEH = 1;
    static constexpr int32_t TWOH = 2;

    CardBaseProperty(int32_t hType, int32_t hgap, int32_t vgap, bool hasBg = false);
    PLATFORM_CLASS_NAME("game.ui.gameUI::CardBaseProperty")

    // An owned card shows its current values, any other record its base values.
    void setBaseData(const CardFigures& cardVO);
    void setBaseData(const model::CardVo& cardVO);
    void setBaseData(const model::CardInfoVo& cardVO);
    void setFontColor(uint32_t value);
    // Each plate's scale; the plates keep their places.
    void setScale(double value);
    void dispose() override;

    items::TextBgItem* bTxt() const { return mBTxt.get(); }
    items::TextBgItem* aTxt() const { return mATxt.get(); }
    items::TextBgItem* dTxt() const { return mDTxt.get(); }
    items::TextBgItem* rTxt() const { return mRTxt.get(); }

private:
    platform::Ref<items::TextBgItem> mBTxt;
    platform::Ref<items::TextBgItem> mATxt;
    platform::Ref<items::TextBgItem> mDTxt;
    platform::Ref<items::TextBgItem> mRTxt;
};

}  // namespace game::ui::gameUI
