#pragma once

#include <functional>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/model/CardVo.h"
#include "game/ui/gameUI/CardFigures.h"
#include "platform/Value.h"

namespace game::ui::gameUI {

// Up to six partner combinations of a card, as lines on three plates (two a row); with colour,
// a fulfilled combination is white and an unfulfilled one black. A row's plate shows only while
// the row holds a combination, the title only while any row does: a card without combinations
// leaves no empty plates.
class CardCombInfo : public engine::display::Sprite {
public:
    static constexpr int LINES = 6;

    CardCombInfo();
    PLATFORM_CLASS_NAME("game.ui.gameUI::CardCombInfo")

    // The card's entry of the partner table fills the lines in reading order; lines without a
    // combination are emptied. Without showColor the colours stay as they were.
    // An owned card's combinations are checked by the card manager.
    void setCombInfo(const model::CardVo& cardVO, bool showColor = true);
    // Figures are checked by `WidgetAssets::checkCardsPartner`.
    void setCombInfo(const CardFigures& cardVO, bool showColor = true);

    const std::vector<platform::Ref<engine::text::TextField>>& combs() const { return mCombs; }
    engine::display::DisplayObject* plate(size_t row) const {
        return row < mPlates.size() ? mPlates[row].get() : nullptr;
    }
    engine::display::DisplayObject* title() const { return mTitle.get(); }

private:
    void fill(int32_t cardId, const std::function<bool(const platform::Json&)>& fulfilled,
              bool showColor);
    void showPlates();

    platform::Ref<engine::display::Sprite> mCombInfo;
    std::vector<platform::Ref<engine::text::TextField>> mCombs;
    std::vector<platform::Ref<engine::display::DisplayObject>> mPlates;
    platform::Ref<engine::display::DisplayObject> mTitle;
};

}  // namespace game::ui::gameUI
