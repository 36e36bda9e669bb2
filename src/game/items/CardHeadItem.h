#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "engine/filters/ColorMatrixFilter.h"
#include "engine/text/TextField.h"
#include "game/items/CardHeadIcon.h"

namespace game::items {

// The practice screen's card head: a card head icon with a rarity banner, the card's name and a
// count plate. A `CARD` counts one; a `SHADOW` (a fragment entry) its amount. Users count down
// through `setCardNum`; at 0 the count is hidden and the item turns grey.
class CardHeadItem : public CardHeadIcon {
public:
    static constexpr int32_t CARD = 1;
    static constexpr int32_t SHADOW = 2;

    explicit CardHeadItem(int32_t type);
    ~CardHeadItem() override;
    PLATFORM_CLASS_NAME("game.items::CardHeadItem")

    void setVo(const platform::Ref<model::CardVo>& value) override;
    int32_t cutNum() const { return totalNum - _cardNum; }
    void resetNum() { setCardNum(totalNum); }
    int32_t cardNum() const { return _cardNum; }
    // Counts below 0 read 0.
    void setCardNum(int32_t value);
    void dispose() override;

    int32_t headKind() const { return _headKind; }
    engine::display::Image* qualityIcon() const { return _qualityIcon.get(); }
    engine::display::Image* numBg() const { return _numBg.get(); }
    engine::text::TextField* numTf() const { return _numTf.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::filters::ColorMatrixFilter* grayscaleFilter() const { return _grayscaleFilter.get(); }

    int32_t saveNum = 0;
    int32_t totalNum = 0;

private:
    platform::Ref<engine::filters::ColorMatrixFilter> _grayscaleFilter;
    platform::Ref<engine::display::Image> _qualityIcon;
    platform::Ref<engine::display::Image> _numBg;
    platform::Ref<engine::text::TextField> _numTf;
    platform::Ref<engine::text::TextField> _nameTf;
    int32_t _headKind = CARD;
    int32_t _cardNum = 0;
};

}  // namespace game::items
