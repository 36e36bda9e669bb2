/*
 * Collects the descriptions of one card's partner combinations from the loaded configuration into
 * a single text, and shows it in a field that is made on the first call and refilled on later
 * ones.
 */
#include "game/ui/windows/cardInfo/CardComb.h"

#include <string>

#include "game/Global.h"
#include "game/tools/Config.h"
#include "platform/Convert.h"

namespace game::ui::windows::cardInfo {

void CardComb::setCombData(int32_t cardId) {
    std::string text;
    const platform::Json& table = tools::Config::gi().cards_partner;
    // The table is keyed by text, so card 12 is looked up as "12".
    const std::string key = std::to_string(cardId);
    if (table.is_object() && table.contains(key) && table[key].is_array()) {
        for (const platform::Json& comb : table[key]) {
            if (!comb.is_object() || !comb.contains("desc")) continue;
            const platform::Json& desc = comb["desc"];
            // Only a text (or a plain value) is shown; anything else leaves the entry out.
            if (desc.is_string() || desc.is_number() || desc.is_boolean())
                text += platform::toString(desc) + "\n";
        }
    }
    if (!_combTf) {
        _combTf = platform::make<engine::text::TextField>(500, 200, text, Global::BASEFONT, 25,
                                                          0x492100, true);
        _combTf->setHAlign("left");
        _combTf->setVAlign("top");
        addChild(_combTf.get());
    } else {
        // An empty text is set as well, which clears the lines of the card shown before.
        _combTf->setText(text);
    }
}

}  // namespace game::ui::windows::cardInfo
