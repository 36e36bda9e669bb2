/*
 * Keeps the line-up in two forms: eight numbered fields counting from 1, and the list deckArr
 * counting from 0, which the position lookups read. setData rebuilds both from a deck record, and
 * changeCard writes one place in both, so code that changes a card must touch the two together.
 * The single instance is made on first use and dropped by the run state's reset, so a reference
 * taken from gi() should not be kept across one.
 */
#include "game/managers/FightingTeamManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/Const.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"

namespace game::managers {
namespace {

platform::Ref<FightingTeamManager>& fightingTeamManagerInstance() {
    static platform::Ref<FightingTeamManager> single;
    return single;
}

// The place a key "cardId1" ... "cardId8" names, or 0.
int32_t placeOfKey(const std::string& key) {
    static constexpr std::string_view prefix = "cardId";
    // Exactly one character may follow the prefix: "cardId3" gives 3, while "cardId", "cardId9"
    // and "cardId12" give 0.
    if (key.size() != prefix.size() + 1 || key.compare(0, prefix.size(), prefix) != 0) return 0;
    const char digit = key.back();
    return digit >= '1' && digit <= '8' ? digit - '0' : 0;
}

}  // namespace

FightingTeamManager& FightingTeamManager::gi() {
    auto& single = fightingTeamManagerInstance();
    if (!single) single = platform::Ref<FightingTeamManager>::adopt(new FightingTeamManager());
    return *single;
}

const RunState::Entry FightingTeamManager::runState{
    RunState::Part::Services, [] { fightingTeamManagerInstance() = nullptr; }};

int32_t* FightingTeamManager::place(int32_t oneBased) {
    int32_t* const places[PLACES] = {&cardId1, &cardId2, &cardId3, &cardId4,
                                     &cardId5, &cardId6, &cardId7, &cardId8};
    return oneBased >= 1 && oneBased <= PLACES ? places[oneBased - 1] : nullptr;
}

int32_t FightingTeamManager::cardIdAt(int32_t oneBased) const {
    // The cast only lets a const caller share the lookup in place(); nothing is written through
    // the pointer.
    const int32_t* p = const_cast<FightingTeamManager*>(this)->place(oneBased);
    return p ? *p : 0;
}

void FightingTeamManager::setData(const platform::Json& deck) {
    // A place the record leaves at 0 is empty now: keeping its former card would leave a card
    // that was taken out in the line-up. A place of another type than a number keeps the card
    // it held.
    int32_t held[PLACES];
    for (int32_t i = 1; i <= PLACES; ++i) held[i - 1] = std::exchange(*place(i), 0);
    cardNum = 0;
    deckArr.clear();
    // A deck that is no object leaves an empty line-up but the former formation.
    if (deck.is_object()) {
        for (const auto& [key, value] : deck.items()) {
            const int32_t at = placeOfKey(key);
            if (at == 0 && key != "formationId") continue;
            const auto id = tools::Reply::intOf(value, key);
            const bool zero = tools::Record::looseEquals(value, platform::Json(0));
            if (at == 0) {
                // The formation is not emptied beforehand, so a zero or unreadable value keeps the
                // former one.
                if (id && !zero) formationId = *id;
            } else if (!id) {
                *place(at) = held[at - 1];
                // A card put back counts like a newly read one.
                if (held[at - 1] != 0) ++cardNum;
            } else if (!zero) {
                *place(at) = *id;
                ++cardNum;
            }
        }
    }
    // The picture pre-load's list: every line-up card once (the list is not cleared here).
    auto& ids = Const::userCards;
    for (int32_t i = 1; i <= cardNum; ++i) {
        deckArr.push_back(*place(i));
        if (*place(i) > 0 && std::find(ids.begin(), ids.end(), *place(i)) == ids.end())
            ids.push_back(*place(i));
    }
}

void FightingTeamManager::changeCard(int32_t index, int32_t cardId) {
    if (int32_t* p = place(index + 1)) *p = cardId;
    if (index < 0 || index >= PLACES) return;
    // Places skipped by the growth become 0: writing index 4 into a list of two entries gives
    // five, with 0 at indexes 2 and 3.
    if (static_cast<size_t>(index) >= deckArr.size()) deckArr.resize(index + 1, 0);
    deckArr[index] = cardId;
}

int32_t FightingTeamManager::getCardPosition(int32_t cardId) const {
    // The first match wins, and asking for 0 finds the first empty place in the list.
    auto it = std::find(deckArr.begin(), deckArr.end(), cardId);
    return it == deckArr.end() ? -1 : static_cast<int32_t>(it - deckArr.begin());
}

int32_t FightingTeamManager::getCardIdByPos(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < deckArr.size() ? deckArr[index] : 0;
}

}  // namespace game::managers
