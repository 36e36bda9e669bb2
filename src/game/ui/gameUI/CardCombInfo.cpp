#include "game/ui/gameUI/CardCombInfo.h"

#include "engine/display/Image.h"
#include "game/Global.h"
#include "game/managers/CardManager.h"
#include "game/tools/Config.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"
#include "platform/Convert.h"

namespace game::ui::gameUI {

CardCombInfo::CardCombInfo() {
    mCombInfo = platform::make<engine::display::Sprite>();
    addChild(mCombInfo.get());
    auto title =
        platform::make<engine::display::Image>(WidgetAssets::getIconUI("u_teambg05").get());
    title->setX(220);
    title->setY(15);
    mCombInfo->addChild(title.get());
    mTitle = title;
    // Rows are 25 apart: lines at y = 0, 25, 50 and their plates 5 lower. Each plate is added
    // before its two lines so that it is drawn behind them.
    for (int r = 0; r < 3; ++r) {
        auto plate =
            platform::make<engine::display::Image>(WidgetAssets::getBgUI("cardfatebg").get());
        plate->setY(25.0 * r + 5);
        mCombInfo->addChild(plate.get());
        mPlates.push_back(plate);
        for (double x : {4.0, 104.0}) {
            auto line = platform::make<engine::text::TextField>(96, 30, "", Global::BASEFONT, 20,
                                                                WordColours::DARK_UNMET, false);
            line->setHAlign("left");
            line->setX(x);
            line->setY(25.0 * r);
            mCombInfo->addChild(line.get());
            mCombs.push_back(line);
        }
    }
    // The lines are still empty, so this hides the title and plates until a card is set.
    showPlates();
}

// The check captures the card by reference, which is enough because fill calls it before returning
// and does not store it.
void CardCombInfo::setCombInfo(const model::CardVo& cardVO, bool showColor) {
    fill(
        cardVO.cardId,
        [&cardVO](const platform::Json& record) {
            return managers::CardManager::gi().checkCardsPartner(record, cardVO);
        },
        showColor);
}

void CardCombInfo::setCombInfo(const CardFigures& cardVO, bool showColor) {
    fill(
        cardVO.cardId,
        [&cardVO](const platform::Json& record) {
            return WidgetAssets::checkCardsPartner(record, cardVO);
        },
        showColor);
}

void CardCombInfo::fill(int32_t cardId, const std::function<bool(const platform::Json&)>& fulfilled,
                        bool showColor) {
    const platform::Json& table = tools::Config::gi().cards_partner;
    // JSON object keys are strings, so the numeric id is turned into text for the lookup.
    const std::string key = platform::numberToString(cardId);
    const platform::Json* list = nullptr;
    // A table that is not an object, an unknown card or an entry that is not an array leaves
    // `list` null, and the loop below then empties the lines.
    if (table.is_object()) {
        auto found = table.find(key);
        if (found != table.end() && found->is_array()) list = &*found;
    }
    // Runs over the lines, not the records, so entries beyond the sixth are not shown and
    // leftovers from a card with more combinations are cleared.
    for (size_t i = 0; i < mCombs.size(); ++i) {
        if (list && i < list->size()) {
            const platform::Json& record = (*list)[i];
            const auto name = record.is_object() ? record.find("name") : record.end();
            // A record without a name gives an empty text, which showPlates treats like an unused
            // line.
            mCombs[i]->setText(record.is_object() && name != record.end()
                                   ? platform::toString(platform::Value::fromJson(*name))
                                   : std::string());
            if (showColor) {
                // The check runs only when colours are wanted.
                mCombs[i]->setColor(fulfilled(record) ? 0xffffff : WordColours::DARK_UNMET);
            }
        } else {
            mCombs[i]->setText("");
        }
    }
    showPlates();
}

void CardCombInfo::showPlates() {
    bool any = false;
    for (size_t row = 0; row < mPlates.size(); ++row) {
        // One filled line is enough to keep its row's plate: three named combinations show plates
        // 0 and 1 and hide plate 2.
        const bool held = !mCombs[2 * row]->text().empty() || !mCombs[2 * row + 1]->text().empty();
        mPlates[row]->setVisible(held);
        any = any || held;
    }
    mTitle->setVisible(any);
}

}  // namespace game::ui::gameUI
