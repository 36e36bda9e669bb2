/*
 * Lays out the climb's result panel once and then fills it for a finished fight. The constructor
 * builds all elements through setMainUI, so setData can write to them without checks. The round
 * count and the outcome arrive as arguments, while the climb's own values are read from the shared
 * DuplicateManager::battleData, which must therefore hold this fight's reply before setData runs.
 */
#include "game/gameScene/activity/dash/DashBattleResult.h"

#include <optional>
#include <string>

#include "game/Global.h"
#include "game/managers/DuplicateManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WordColours.h"

namespace game::gameScene::activity::dash {

namespace {

using engine::text::TextField;

// Only creates the text; the caller adds it to the panel and so decides the drawing order.
platform::Ref<TextField> dashResultText(int32_t width, int32_t height, const std::string& text,
                                        int32_t size, uint32_t color, const char* align, double x,
                                        double y) {
    auto tf = platform::make<TextField>(width, height, text, Global::BASEFONT, size, color, true);
    tf->setHAlign(align);
    tf->setX(x);
    tf->setY(y);
    return tf;
}

// A value of the climb's result, shown only when it is a number or a text.
std::optional<std::string> climbValue(const platform::Json* result, const char* key) {
    // A null result is passed through as a missing value, so callers need no check of their own.
    const auto* value = result ? tools::Record::member(*result, key) : nullptr;
    if (!value || !(value->is_number() || value->is_string())) return std::nullopt;
    return tools::Record::textValue(*value);
}

}  // namespace

DashBattleResult::DashBattleResult() {
    // Builds the elements at once, since setData uses them without testing for null.
    setMainUI();
}

// Every element is guarded by its own test, so a repeated call adds nothing twice. The order
// matters: later elements take their position from earlier ones.
void DashBattleResult::setMainUI() {
    const auto& lang = tools::Lang::gi();
    const int32_t w = int32_t(Global::stageWidth);
    if (!_info) {
        // As wide as the stage and starting at 0, so that centring the text centres it on the
        // screen; the two notes below do the same.
        _info = dashResultText(w, 50, "", 30, 0x000000, "center", 0, 350);
        addChild(_info.get());
    }
    if (!_info1) {
        // On the result screen's dark ground: the labels in cream, the outcome in a light red
        // (a win) or grey.
        _info1 = dashResultText(150, 45, lang.getSentence("battleround"), 25,
                                ui::WordColours::DARK_WORDS, "left", 200, 450);
        addChild(_info1.get());
    }
    if (!_infoItem1) {
        _infoItem1 = platform::make<items::TextBgItem>("", items::TextBgItem::SMALL, 25, 0xFFFFFF);
        _infoItem1->setX(360);
        _infoItem1->setY(_info1->y());
        addChild(_infoItem1.get());
    }
    if (!_info2) {
        // Placed from the first label: the same left edge and 450 + 50 = 500 down. Moving that
        // label moves this line and its plate too.
        _info2 = dashResultText(150, 40, lang.getActivity("dashlaststar"), 25,
                                ui::WordColours::DARK_WORDS, "left", _info1->x(), _info1->y() + 50);
        addChild(_info2.get());
    }
    if (!_infoItem2) {
        _infoItem2 = platform::make<items::TextBgItem>("", items::TextBgItem::SMALL, 25, 0xFFFFFF);
        _infoItem2->setX(_infoItem1->x());
        _infoItem2->setY(_info2->y());
        addChild(_infoItem2.get());
    }
    if (!_info3) {
        _info3 = dashResultText(w, 35, "", 24, ui::WordColours::DARK_WORDS, "center", 0, 650);
        addChild(_info3.get());
    }
    if (!_info4) {
        _info4 = dashResultText(w, 35, "", 24, ui::WordColours::DARK_WORDS, "center", 0, 700);
        addChild(_info4.get());
    }
}

// Writes every changing text on each call, so a value left from an earlier fight is replaced or
// emptied.
void DashBattleResult::setData(int32_t rounds, int32_t, int32_t, int32_t, bool win) {
    const auto& lang = tools::Lang::gi();
    _info->setColor(win ? ui::WordColours::DARK_WARNING : 0x999999);
    _info->setText(win ? lang.getActivity("dashwin") : lang.getActivity("dashlose"));
    // This is the key under which DashBattlePan::battleReply stores the climb's outcome; the two
    // have to agree.
    const platform::Json* result =
        tools::Record::member(managers::DuplicateManager::battleData, "bloodwar_result");
    _infoItem1->setText(std::to_string(rounds));
    const auto stars = climbValue(result, "battle_star");
    const auto rate = climbValue(result, "star_rate");
    // Shown as a product but not worked out: stars 3 and rate 2 read "3×2". If either is missing
    // the plate is emptied, as half a product would mislead.
    _infoItem2->setText(stars && rate ? *stars + "×" + *rate : "");
    const auto buff = climbValue(result, "buff_stage_num");
    const auto reward = climbValue(result, "reward_stage_num");
    // Both notes need a victory as well as their value, so after a defeat they are empty even if
    // the reply carries the numbers.
    _info3->setText(win && buff ? lang.getActivity("dashagaddpro", {platform::Value(*buff)}) : "");
    _info4->setText(win && reward ? lang.getActivity("dashagconaw", {platform::Value(*reward)})
                                  : "");
}

// Empties the panel from index 0, as the remaining children move down after each removal, before
// the base is disposed.
void DashBattleResult::dispose() {
    while (numChildren() > 0) removeChildAt(0, true);
    Sprite::dispose();
}

}  // namespace game::gameScene::activity::dash
