#pragma once

#include "ConfigFiles.h"
#include "json/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools::server {

// The starting state of a new player, the same for the same seed, player id and choice: the
// chosen leader card (or one drawn from the leader list), two more cards of its camp, the
// line-up, a weapon, an armour, a second common weapon, an adornment and a skill in store (none
// worn), a few items, full energy and power.
class NewPlayer {
public:
    struct Leader {
        int32_t cardId = 0;
        int32_t camp = 0;
    };

    // The leader cards of the camp choice (baseConfig "create_user" "choose_camp").
    static std::vector<Leader> leaders(const ConfigFiles& config);

    // A new piece of equipment of the type, worn by nobody, and a new skill of the player.
    static nlohmann::ordered_json equipmentPiece(const ConfigFiles& config, int64_t id,
                                                 int64_t userId, int32_t typeId, int64_t now);
    static nlohmann::ordered_json skillPiece(const ConfigFiles& config, int64_t id,
                                             int32_t skillId);
    // The number of a new piece of equipment (list "equipments_list") or skill ("skills_list"):
    // one more than any number a piece of that kind of the player ever had, so that a number
    // sold, fed or merged away is never given again. Kept in the state ("equip_seq",
    // "skill_seq"); writing it can move references into the state when the counter is not
    // there yet (notePieceCounters puts it there before a route runs).
    static int64_t newPieceId(nlohmann::ordered_json& state, const char* list);
    // Puts both piece counters in a state that has none yet, at the highest number held.
    static void notePieceCounters(nlohmann::ordered_json& state);
    // A card at level 1 with the card number cid, for a state being made (a new player, a
    // rival).
    static nlohmann::ordered_json cardPiece(const ConfigFiles& config, int64_t cid, int64_t userId,
                                            int32_t cardId, int64_t now);
    // A new card of the player at level 1, joined to "user_cards" under a card number no card
    // of the player has had (CardRoutes::newCid): every card made after the start takes its
    // number here. Returns a copy of it.
    static nlohmann::ordered_json addCard(const ConfigFiles& config, nlohmann::ordered_json& state,
                                          int32_t cardId, int64_t now);

    // The state, or an empty object when cardId (when not 0) is not a leader card; the reason
    // is then in error.
    static nlohmann::ordered_json create(const ConfigFiles& config, uint64_t seed, int64_t userId,
                                         const std::string& name, int32_t cardId, int64_t now,
                                         std::string& error);

    // What the card office needs once the tutorial is over, given once ("tutorial_grant"): two
    // more cards of the player's camp outside the line-up (the second at level 5), the
    // inheritance medicines 1010 x 1 and 1011 x 2, and fragments of the cards the player does not
    // own raised to their summoning need. Given after the tutorial, so that the tutorial's card
    // choices find the starting cards first. The leader then takes up the starting weapon when
    // its slot is empty and no card wears the piece.
    static void grantAfterTutorial(const ConfigFiles& config, nlohmann::ordered_json& state,
                                   int64_t now);
};

}  // namespace tools::server
