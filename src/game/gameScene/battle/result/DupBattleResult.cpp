/*
 * Builds a grid of hidden card entries, then fills and shows them when a result arrives. The
 * panel's setData reads the battle reply kept by DuplicateManager, works out one experience figure
 * for all the cards shown, takes the cards from the line-up or from a replayed reply, and hands
 * them to the entries by position. An entry then switches between its victory parts and its defeat
 * text. The managers must hold the reply and the line-up before setData runs.
 */
#include "game/gameScene/battle/result/DupBattleResult.h"

#include <initializer_list>
#include <string>

#include "game/Global.h"
#include "game/gameScene/battle/BattleMainUI.h"
#include "game/gameScene/battle/BattleReply.h"
#include "game/items/ItemArt.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/model/CardInfoVo.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"

namespace game::gameScene::battle::result {

namespace {

using engine::text::TextField;
using tools::Record;

platform::Ref<TextField> dupResultText(int32_t size, uint32_t color, bool bold) {
    auto tf = platform::make<TextField>(200, 35, "", Global::BASEFONT, size, color, bold);
    tf->setHAlign("left");
    return tf;
}

// Returns the reference it was given, so a part can be made, stored in its member, placed and
// added in one expression.
template <class T>
T& placed(T& object, double x, double y) {
    object.setX(x);
    object.setY(y);
    return object;
}

// The sentence of the round a card fell in: 1, 2 or 3; any other value gives none.
std::string fallenRound(int32_t round) {
    auto& lang = tools::Lang::gi();
    switch (round) {
        case 1:
            return lang.getSentence("firstfail");
        case 2:
            return lang.getSentence("secondfail");
        case 3:
            return lang.getSentence("lastfail");
        default:
            return "";
    }
}

}  // namespace

// The parts of both outcomes are built here and setData later shows one set. The round text at y
// 50 lies over the level and experience rows, so the two sets must not be visible together.
DupBattleResult::CardAward::CardAward() {
    if (!_cardHead) {
        _cardHead = platform::make<items::CardHeadIcon>(false, false, true);
        addChild(_cardHead.get());
    }
    // On the result screen's dark ground: the name and round in cream, the gain in a light green.
    if (!_nameTf)
        addChild(
            &placed(*(_nameTf = dupResultText(25, ui::WordColours::DARK_WORDS, true)), 114, 0));
    if (!_roundTf)
        addChild(
            &placed(*(_roundTf = dupResultText(25, ui::WordColours::DARK_WORDS, true)), 114, 50));
    if (!_lvImg) {
        _lvImg = items::ItemArt::image(ui::WidgetAssets::getIconUI("u_bannerLV"), "u_bannerLV");
        addChild(&placed(*_lvImg, 114, 35));
    }
    // Placed from the level picture, so _lvImg must exist first: 114 + 48 gives x 162 and 35 - 5
    // gives y 30. The experience text follows its own picture the same way, at 158 and 55.
    if (!_levelTf) {
        _levelTf = dupResultText(25, 0xFFFFFF, false);
        addChild(&placed(*_levelTf, _lvImg->x() + 48, _lvImg->y() - 5));
    }
    if (!_expImg) {
        _expImg = items::ItemArt::image(ui::WidgetAssets::getIconUI("icon_exp"), "icon_exp");
        addChild(&placed(*_expImg, 114, 60));
    }
    if (!_expTf) {
        _expTf = dupResultText(23, ui::WordColours::DARK_GAIN, false);
        addChild(&placed(*_expTf, _expImg->x() + 44, _expImg->y() - 5));
    }
    if (!_exSlot) {
        _exSlot = platform::make<ui::gameUI::ExSlot>(
            "b_winEXP02", "b_winEXP01", ui::gameUI::ExSlot::MIDDLE,
            BattleMainUI::getBattleTexture("b_winEXP02").get(),
            BattleMainUI::getBattleTexture("b_winEXP01").get(), ui::gameUI::ExSlot::HOR);
        _exSlot->showText(false);
        addChild(&placed(*_exSlot, 114, 90));
    }
}

// Visibility is set for both outcomes, so an entry can be refilled with the other result. The
// level and bar come from the card as it stands; exp is just the text of the gain and is not added
// to the bar.
void DupBattleResult::CardAward::setData(const platform::Ref<model::CardVo>& card, int32_t exp,
                                         bool win, const platform::Json* dead) {
    const int32_t cardId = card ? card->cardId : 0;
    auto info = platform::make<model::CardInfoVo>(cardId);
    _cardHead->setVo(card);
    _cardHead->loadIcon(true);
    _nameTf->setText(info->name.value_or(""));
    _roundTf->setVisible(!win);
    for (engine::display::DisplayObject* part :
         std::initializer_list<engine::display::DisplayObject*>{
             _levelTf.get(), _expTf.get(), _exSlot.get(), _lvImg.get(), _expImg.get()})
        part->setVisible(win);
    if (win) {
        _levelTf->setText(std::to_string(card ? card->level : 0));
        _expTf->setText("+" + std::to_string(exp));
        _exSlot->setTotalValue(card ? card->nextExp : 0);
        _exSlot->setValue(card ? card->exp : 0);
    } else {
        // The dead object is keyed by card id as text: for card 12 the field "12" holds the round.
        // Without the object the round is 0, for which fallenRound gives an empty text.
        const int32_t round = dead ? Record::intField(*dead, std::to_string(cardId)) : 0;
        _roundTf->setText(fallenRound(round));
    }
}

void DupBattleResult::CardAward::dispose() {
    while (numChildren() > 0) removeChildAt(0, true);
    Sprite::dispose();
}

DupBattleResult::DupBattleResult() {
    setMainUI();
}

void DupBattleResult::setMainUI() {
    if (!_cardSpr) {
        _cardSpr = platform::make<engine::display::Sprite>();
        addChild(&placed(*_cardSpr, 60, 310));
    }
    _cards.clear();
    int32_t column = 0, row = 0;
    for (int32_t i = 0; i < 8; ++i) {
        // Wraps before placing, so entry 5 lands in column 1 of row 2, at x 280 and y 220.
        if (column >= 2) {
            ++row;
            column = 0;
        }
        auto entry = platform::make<CardAward>();
        _cardSpr->addChild(&placed(*entry, column * 280, row * 110));
        entry->setVisible(false);
        _cards.push_back(entry);
        ++column;
    }
}

void DupBattleResult::setData(int32_t, int32_t, int32_t, int32_t, bool win, bool firstThr) {
    const platform::Json& reply = managers::DuplicateManager::battleData;
    // The presence of cardAddExp decides, not its amount: a cardAddExp of 0 is still used instead
    // of cardExp.
    int32_t exp = Record::hasOwn(reply, "cardAddExp") ? Record::countField(reply, "cardAddExp")
                                                      : Record::countField(reply, "cardExp");
    const platform::Json* dead = nullptr;
    if (const auto* battle = Record::member(reply, "battle"))
        if (const auto* record = Record::member(*battle, "record"))
            if (const auto* d = Record::member(*record, "dead"); d && !d->is_null()) dead = d;
    // The product is formed as a double, because three times 800000000 would overflow an int32_t
    // before clampedInt could turn it back into an integer.
    if (firstThr) exp = Record::clampedInt(3.0 * exp);

    const auto shown =
        managers::DuplicateManager::battleReplayed ? replayedCards(reply) : lineUpCards();
    // Runs over the entries rather than the cards: cards past the eighth are not shown, and an
    // entry without a card is hidden with its old contents left in place.
    for (size_t i = 0; i < _cards.size(); ++i) {
        const auto& card = i < shown.size() ? shown[i] : nullptr;
        if (card) _cards[i]->setData(card, exp, win, dead);
        _cards[i]->setVisible(card != nullptr);
    }
}

// Places count from 1, so place 3 ends at index 2. An empty place is kept as null so that later
// cards do not move up into the wrong entry.
std::vector<platform::Ref<model::CardVo>> DupBattleResult::lineUpCards() {
    const auto& team = managers::FightingTeamManager::gi();
    std::vector<platform::Ref<model::CardVo>> cards;
    // A card the player does not own (a stale line-up) has nothing to show.
    for (int32_t place = 1; place <= team.cardNum; ++place) {
        const int32_t id = team.cardIdAt(place);
        cards.push_back(id == 0 ? nullptr : managers::CardManager::gi().getCardVoByCardId(id));
    }
    return cards;
}

// Unlike lineUpCards, this leaves no gaps: a unit without a positive card id is skipped and the
// next one takes its position.
std::vector<platform::Ref<model::CardVo>> DupBattleResult::replayedCards(
    const platform::Json& reply) {
    std::vector<platform::Ref<model::CardVo>> cards;
    const platform::Json* deck = Record::member(reply, "deck_info");
    const BattleReply battle(reply);
    for (const platform::Json& unit : battle.selfUnits()) {
        const int32_t id = Record::intField(unit, "cardId");
        if (id <= 0) continue;
        // After the battle as the reply keeps it; else the card as the fighter names it.
        const platform::Json* after = nullptr;
        // The search does not stop at a match, so the last deck card with this id wins. An id of 7
        // absent from the deck gives a card built from cardId 7 alone.
        if (deck && (deck->is_object() || deck->is_array()))
            for (const platform::Json& card : *deck)
                if (card.is_object() && Record::intField(card, "cardId") == id) after = &card;
        cards.push_back(
            platform::make<model::CardVo>(after ? *after : platform::Json{{"cardId", id}}));
    }
    return cards;
}

void DupBattleResult::dispose() {
    if (_cardSpr)
        while (_cardSpr->numChildren() > 0) _cardSpr->removeChildAt(0, true);
    while (numChildren() > 0) removeChildAt(0, true);
    Sprite::dispose();
}

}  // namespace game::gameScene::battle::result
