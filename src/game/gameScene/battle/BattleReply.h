#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Value.h"

namespace game::gameScene::battle {

// A battle reply as the battle scene reads it: the outcome, the rewards, the rival's name and
// force, and the record to replay. Values are read with the game's record conversions and the
// presence tests of the format ("award" when the reply has the key, "block" when not null, and
// so on).
//
// A reply that cannot be replayed is refused with a reason (`refusal()`), and nothing of it is
// booked: one without "battle", its "record", the record's "unit_init" with sides ("attack",
// "defense") of 1 to 8 fighter objects, or an "actions" list that opens with a round marker.
class BattleReply {
public:
    using Json = platform::Json;
    static constexpr size_t maxFighters = 8;

    explicit BattleReply(const Json& reply);

    // Empty when the reply can be replayed.
    const std::string& refusal() const { return _refusal; }
    bool replayable() const { return _refusal.empty(); }

    // Books the rewards into the managers, as the battle scene does when a battle begins: the
    // award (its "num" set to 1) through the gifts store; a block of type 1 as a skill-chapter
    // piece, of type 2 as an item; on a win, every card of "deck_info". A refused reply books
    // nothing.
    void book() const;

    const Json& reply() const { return _reply; }
    const Json& record() const;
    const Json& actions() const;
    const Json& selfUnits() const;
    const Json& rivalUnits() const;

    bool hasWin = false;
    int32_t starNum = 0;
    // The reply's "award" when it has that key, its "block" when not null; null otherwise.
    Json award;
    Json gifts;
    // "target"."name" when the reply has "target", else "rivalName"; none when missing.
    std::optional<std::string> rivalName;
    // "vigor"."defense" of the record.
    int32_t rivalForce = 0;
    // The number of round markers of the action list.
    int32_t hasRound = 0;
    int32_t hasExp = 0;
    int32_t hasCoin = 0;
    // The coin won differs from the reply's "coin" (a first win).
    bool firstThr = false;
    // The experience each line-up card gains: "cardAddExp" when present, else "cardExp".
    int32_t cardExp = 0;

private:
    std::string check() const;

    Json _reply;
    std::string _refusal;
};

}  // namespace game::gameScene::battle
