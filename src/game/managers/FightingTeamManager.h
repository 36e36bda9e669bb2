#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/RunState.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::managers {

// The player's line-up: card template ids in up to eight places, as the server's deck records
// say ("deck_info" of the login and of every line-up save).
class FightingTeamManager : public platform::Object {
public:
    static constexpr int32_t PLACES = 8;

    static FightingTeamManager& gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;
    PLATFORM_CLASS_NAME("managers::FightingTeamManager")

    // Takes a deck record over: every place is emptied first, then each "cardId1" ...
    // "cardId8" key that is not 0 fills its place and counts as a card; "formationId" is taken
    // over without being counted.
    void setData(const platform::Json& deck);
    void refresh() {}
    // place counts from 0.
    void changeCard(int32_t place, int32_t cardId);
    int32_t getCardPosition(int32_t cardId) const;
    // 0 for a place outside the list.
    int32_t getCardIdByPos(int32_t place) const;

    // The field "cardId1" ... "cardId8" of a place counting from 1; 0 outside 1 to 8.
    int32_t cardIdAt(int32_t place) const;

    int32_t formationId = 0;
    int32_t cardId1 = 0;
    int32_t cardId2 = 0;
    int32_t cardId3 = 0;
    int32_t cardId4 = 0;
    int32_t cardId5 = 0;
    int32_t cardId6 = 0;
    int32_t cardId7 = 0;
    int32_t cardId8 = 0;
    // The template ids of places 1 ... cardNum; empty (never taken over) until the first deck.
    std::vector<int32_t> deckArr;
    int32_t cardNum = 0;

private:
    FightingTeamManager() = default;
    int32_t* place(int32_t oneBased);
};

}  // namespace game::managers
