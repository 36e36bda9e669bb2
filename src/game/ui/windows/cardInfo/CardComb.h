#pragma once

#include <cstdint>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"

namespace game::ui::windows::cardInfo {

// The text block that lists a card's partner combinations: the "desc" of each combination of
// the card in the "cards_partner" table, one a line. A card without combinations (or an entry
// that is no list) shows nothing; a "desc" is shown as plain text.
class CardComb : public engine::display::Sprite {
public:
    CardComb() = default;
    PLATFORM_CLASS_NAME("game.ui.windows.cardInfo::CardComb")

    void setCombData(int32_t cardId);
    engine::text::TextField* combTf() const { return _combTf.get(); }

private:
    platform::Ref<engine::text::TextField> _combTf;
};

}  // namespace game::ui::windows::cardInfo
