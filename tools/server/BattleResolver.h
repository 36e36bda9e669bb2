#pragma once

#include "BattleFighters.h"
#include "json/Json.h"

#include <cstdint>
#include <vector>

namespace tools::server {

// Decides a battle between the player's side ("attack") and a rival side ("defense") and
// writes the record the client replays (rules in docs/server.md, "Battles"). The same sides and
// seed give the same battle.
class BattleResolver {
public:
    using Json = nlohmann::ordered_json;
    // At most three rounds of three passes of 2 x 8 actions, and the markers: this cap is a
    // guard only.
    static constexpr size_t maxActions = 128;
    static constexpr int64_t critRate = 15;

    struct Outcome {
        bool win = false;
        int64_t star = 0;
        // {"result", "star", "record"}: the reply's "battle".
        Json battle;
        // The player's fighters that fell (card id) and the round they fell in.
        std::vector<std::pair<int64_t, int64_t>> dead;
    };

    // normal: the rules as told. tutorial: the tutorial's fights are always won: every blow of
    // the player's fighters fells its target at once (the damage is at least the target's hit
    // points), so a rival facing a fighter falls before it acts; the rival side is held to twice
    // the player's fighters, so it falls by round 2 and no tutorial fight reaches the finale.
    enum class Rule { normal, tutorial };

    // Both sides hold 1 to BattleFighters::maxFighters fighters (more are left out).
    static Outcome resolve(const std::vector<BattleFighter>& attack,
                           const std::vector<BattleFighter>& defense, uint64_t seed,
                           Rule rule = Rule::normal);
    // The seed of one fight: the server's seed, the player and the player's fight counter.
    static uint64_t seedOf(uint64_t serverSeed, int64_t userId, int64_t fight);
};

}  // namespace tools::server
