#pragma once

#include <vector>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/ui/gameUI/CardFigures.h"

namespace game::ui::gameUI {

// Up to six partner combinations of a card, as lines on three plates (two a row); with colour,
// a fulfilled combination is white and an unfulfilled one black.
class CardCombInfo : public engine::display::Sprite {
public:
    static constexpr int LINES = 6;

    CardCombInfo();
    PLATFORM_CLASS_NAME("game.ui.gameUI::CardCombInfo")

    // The card's entry of the partner table fills the lines in reading order; lines without a
    // combination are emptied. Without showColor the colours stay as they were.
    void setCombInfo(const CardFigures& cardVO, bool showColor = true);

    const std::vector<platform::Ref<engine::text::TextField>>& combs() const { return mCombs; }

private:
    platform::Ref<engine::display::Sprite> mCombInfo;
    std::vector<platform::Ref<engine::text::TextField>> mCombs;
};

}  // namespace game::ui::gameUI
