/*
 * Turns a battle reply into checked fields and books its rewards. The constructor copies the
 * reply, has check() judge its shape, and fills the fields only when there is no refusal, so a
 * refused reply keeps the defaults. The accessors look their part up in that copy again at each
 * call. book() works from the filled fields and keeps no note of having run: a second call would
 * book the rewards twice, so the caller calls it once per battle.
 */
#include "game/gameScene/battle/BattleReply.h"

#include "game/Global.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/GiftsManager.h"
#include "game/managers/ItemManager.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "platform/Convert.h"

namespace game::gameScene::battle {
namespace {

using tools::Record;
using Json = platform::Json;

// The shared null is static because a reference to it is returned. Callers test the type of the
// result instead of a pointer.
const Json& memberOf(const Json& record, std::string_view key) {
    static const Json none;
    const Json* value = Record::member(record, key);
    return value ? *value : none;
}

// The empty test has to come before element[0]. An element such as [1, ...] counts as a marker; []
// or an object does not.
bool isMarker(const Json& element) {
    return element.is_array() && !element.empty() && Record::looseEquals(element[0], Json(1));
}

// The reason a side of fighters cannot be laid out, or empty.
std::string sideProblem(const Json& side, const char* name) {
    if (!side.is_array())
        return std::string("the record's \"unit_init\" has no \"") + name + "\" list";
    // The text spells out the 8 of maxFighters, so the two have to change together.
    if (side.empty() || side.size() > BattleReply::maxFighters)
        return std::string("the \"") + name + "\" side has " + std::to_string(side.size()) +
               " fighters, not 1 to 8";
    for (const Json& fighter : side)
        if (!fighter.is_object()) return std::string("a fighter of \"") + name + "\" is no object";
    return {};
}

}  // namespace

BattleReply::BattleReply(const Json& reply) : _reply(reply) {
    // check() reads _reply, not the argument, so it can run only once the copy is made.
    _refusal = check();
    if (!replayable()) return;
    const Json& battle = memberOf(_reply, "battle");
    hasWin = platform::toBoolean(memberOf(battle, "result"));
    starNum = Record::intField(battle, "star");
    // An "award" that is present but null leaves the field null, just as a missing one does.
    if (Record::hasOwn(_reply, "award")) award = _reply["award"];
    gifts = memberOf(_reply, "block");
    // Names are shown as plain text, and only names that are texts: a target without one gives
    // way to "rivalName".
    const auto textOf = [](const Json& record, const char* key) -> std::optional<std::string> {
        const Json* value = Record::member(record, key);
        if (value && value->is_string()) return value->get<std::string>();
        return std::nullopt;
    };
    if (Record::hasOwn(_reply, "target")) rivalName = textOf(_reply["target"], "name");
    if (!rivalName) rivalName = textOf(_reply, "rivalName");
    rivalForce = Record::intField(memberOf(record(), "vigor"), "defense");
    // check() has already asked for a marker at the front, so this comes to at least 1. Markers at
    // places 0, 6 and 11 of the list give 3.
    for (const Json& element : actions()) hasRound += isMarker(element) ? 1 : 0;
    hasExp = Record::hasOwn(_reply, "add_exp") ? Record::intField(_reply, "add_exp") : 0;
    if (Record::hasOwn(_reply, "add_coin")) {
        hasCoin = Record::intField(_reply, "add_coin");
        // With "add_coin" 150 and "coin" 100 this is true, with 100 and 100 false. Without
        // "add_coin" both fields keep their defaults, whatever "coin" says.
        firstThr = hasCoin != Record::intField(_reply, "coin");
    }
    // The presence of the key decides, not its value: a "cardAddExp" of 0 still wins over
    // "cardExp".
    cardExp =
        Record::intField(_reply, Record::hasOwn(_reply, "cardAddExp") ? "cardAddExp" : "cardExp");
}

// Works from the outside in and returns the first problem, so each step looks only into a value
// already known to be an object.
std::string BattleReply::check() const {
    const Json& battle = memberOf(_reply, "battle");
    if (!battle.is_object()) return "the reply has no \"battle\"";
    const Json& rec = memberOf(battle, "record");
    if (!rec.is_object()) return "the battle has no \"record\"";
    const Json& units = memberOf(rec, "unit_init");
    if (!units.is_object()) return "the record has no \"unit_init\"";
    for (const char* side : {"attack", "defense"}) {
        std::string problem = sideProblem(memberOf(units, side), side);
        if (!problem.empty()) return problem;
    }
    const Json& list = memberOf(rec, "actions");
    if (!list.is_array()) return "the record has no \"actions\" list";
    if (list.empty() || !isMarker(list[0])) return "the actions do not open with a round marker";
    return {};
}

// The reference points into _reply, so it is valid only as long as this object; a caller that
// needs the record longer copies it.
const BattleReply::Json& BattleReply::record() const {
    return memberOf(memberOf(_reply, "battle"), "record");
}

const BattleReply::Json& BattleReply::actions() const {
    return memberOf(record(), "actions");
}

const BattleReply::Json& BattleReply::selfUnits() const {
    return memberOf(memberOf(record(), "unit_init"), "attack");
}

const BattleReply::Json& BattleReply::rivalUnits() const {
    return memberOf(memberOf(record(), "unit_init"), "defense");
}

void BattleReply::book() const {
    if (!replayable()) return;
    if (!award.is_null()) {
        // Works on a copy, since book() is const and the award field stays as it was received.
        Json entry = award;
        if (entry.is_object()) entry["num"] = 1;
        managers::GiftsManager::saveGifts(entry, false);
    }
    if (gifts.is_object()) {
        // A piece is booked only with a number for its id and for its count.
        const int32_t type = Record::intField(gifts, "type");
        const auto id = tools::Reply::intMember(gifts, "item_id", tools::Reply::REQUIRED);
        const auto num = tools::Reply::intMember(gifts, "num", tools::Reply::REQUIRED);
        if (id && num && type == 1) {
            if (const auto part =
                    tools::Reply::intMember(gifts, "blockType", tools::Reply::REQUIRED))
                managers::ActivityManager::addChapNum(*id, *part, *num);
        } else if (id && num && type == 2) {
            managers::ItemManager::gi().addItem(*id, *num);
        } else if (id && type == 3) {
            // Fragments of a card of the game, a positive count (the gifts popup only shows
            // them: booked here, they count whether it is shown or not).
            const auto count = tools::Reply::countMember(gifts, "num", tools::Reply::REQUIRED);
            if (count && *count > 0 && managers::CardManager::gi().getCardConfigData(*id)) {
                managers::CardManager::gi().addCardShadow(*id, *count, true);
                Global::refreshCards = true;
            }
        }
    }
    if (!hasWin) return;
    const Json& deck = memberOf(_reply, "deck_info");
    // Takes a list of cards or an object whose values are the cards; entries that are not objects
    // are passed over.
    if (deck.is_object() || deck.is_array()) {
        for (const Json& card : deck)
            if (card.is_object()) managers::CardManager::gi().changAUserCardvo(card);
    }
}

}  // namespace game::gameScene::battle
