#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/gameScene/battle/BattleLast.h"
#include "game/gameScene/battle/BattleReply.h"
#include "game/gameScene/battle/manager/BattleAction.h"
#include "game/tools/Record.h"

namespace game_test {

// Walks a record's actions with the reader as the replay control does: each read action is
// shown and the position moves on; a round report pauses, and the walk resumes after round 2 and
// stops at round 3 (the finale). Gives up after a step count that no sound record reaches.
struct BattleWalk {
    using BattleAction = game::gameScene::battle::manager::BattleAction;
    using Json = platform::Json;

    std::vector<int32_t> rounds;  // the round reports, in order
    int32_t actionsShown = 0;
    bool finished = false;  // reached the end or the finale
    bool finale = false;

    // Called for each action read, before the position moves on.
    template <typename OnAction>
    void run(const Json& actions, OnAction onAction) {
        BattleAction::roundEndFun =
            platform::Function([this] { rounds.push_back(BattleAction::round()); });
        BattleAction::initActionData(actions);
        BattleAction::setHasBattle(true);
        const int32_t limit = BattleAction::length() + 8;
        for (int32_t step = 0; step < limit; ++step) {
            if (BattleAction::actIdx() >= BattleAction::length()) break;
            BattleAction::resolveBattleData();
            if (!BattleAction::hasBattle()) {
                if (!rounds.empty() && rounds.back() == BattleAction::round() &&
                    BattleAction::round() == 2) {
                    BattleAction::setHasBattle(true);
                    continue;
                }
                finale = !rounds.empty() && rounds.back() >= 3;
                finished = true;
                return;
            }
            onAction();
            ++actionsShown;
            BattleAction::setActIdx(BattleAction::actIdx() + 1);
        }
        finished = BattleAction::actIdx() >= BattleAction::length();
    }
};

// A side as the client holds it: the fighters in their current order with the hit points
// shown.
struct ClientSide {
    using Json = platform::Json;
    using Record = game::tools::Record;
    struct Fighter {
        int64_t cardId;
        int64_t hp;
        int64_t will;
    };
    std::vector<Fighter> current;

    explicit ClientSide(const Json& units) {
        for (const Json& u : units)
            current.push_back({Record::intField(u, "cardId"), Record::intField(u, "hp"),
                               Record::intField(u, "will")});
    }
    bool anyAlive() const {
        for (const auto& f : current)
            if (f.hp > 0) return true;
        return false;
    }
    // The side as the finale counts it, through the client's own finale rule.
    int64_t finaleSum() const {
        std::vector<game::gameScene::battle::BattleLast::Standing> standing;
        for (const auto& f : current) standing.push_back({f.hp, f.will});
        return game::gameScene::battle::BattleLast::standingSum(standing);
    }
    // Round 2: the fallen are cleared, the survivors numbered again from 0.
    void keepSurvivors() {
        std::vector<Fighter> kept;
        for (const auto& f : current)
            if (f.hp > 0) kept.push_back(f);
        current = kept;
    }
};

// What a walk met: a finale, and a fighter of the player felled in round 2 before it.
struct WalkSummary {
    bool finale = false;
    bool roundTwoFall = false;
};

// Replays the reply with the reader and the client's hit-point arithmetic, checking every
// action against the rules, and decides a finale with the client's own finale rule; the walk's
// outcome must be the reply's.
// skills: the server's skill table, which says which skills hit a group.
inline void expectKeepsTheRules(const platform::Json& replyData, const platform::Json& skills,
                                const std::string& where, WalkSummary* summary = nullptr) {
    using BattleAction = game::gameScene::battle::manager::BattleAction;
    using Json = platform::Json;
    using Record = game::tools::Record;
    const game::gameScene::battle::BattleReply reply(replyData);
    ASSERT_TRUE(reply.replayable()) << where << ": " << reply.refusal();
    ClientSide self(reply.selfUnits());
    ClientSide rival(reply.rivalUnits());
    const size_t lineUp = self.current.size();
    std::map<int64_t, int64_t> fell;  // the player's card id -> round
    int32_t round = 1;
    const auto fall = [&](const ClientSide::Fighter& f) {
        if (f.hp == 0 && !fell.count(f.cardId)) fell[f.cardId] = round;
    };
    BattleWalk walk;
    walk.run(reply.actions(), [&] {
        if (BattleAction::round() != round) {
            ASSERT_EQ(BattleAction::round(), 2) << where;
            round = 2;
            self.keepSurvivors();
            rival.keepSurvivors();
        }
        ASSERT_TRUE(BattleAction::hasAction()) << where << " at " << BattleAction::actIdx();
        ClientSide& from = BattleAction::isSelf() ? self : rival;
        ClientSide& to = BattleAction::isSelf() ? rival : self;
        const auto i = static_cast<size_t>(BattleAction::index());
        ASSERT_LT(i, from.current.size()) << where;
        ASSERT_LT(i, to.current.size()) << where << ": the other side has a fighter at the index";
        ASSERT_GT(from.current[i].hp, 0) << where << ": the attacker stands";
        const Json& hurts = BattleAction::hurts();
        bool group = false;
        if (BattleAction::battleType() == BattleAction::SKILL) {
            const Json* found = Record::member(skills, std::to_string(BattleAction::skillId()));
            const Json& row = found ? *found : skills;
            group = Record::intField(row, "type") == 2;
            ASSERT_TRUE(group || Record::intField(row, "type") == 1) << where;
        } else {
            ASSERT_TRUE(BattleAction::battleType() == BattleAction::NORMAL ||
                        BattleAction::battleType() == BattleAction::CRIT)
                << where;
        }
        if (!group) {
            ASSERT_EQ(hurts.size(), 2u) << where;
            EXPECT_EQ(Record::intValue(hurts[0]), static_cast<int32_t>(i)) << where;
            auto& target = to.current[i];
            ASSERT_GT(target.hp, 0) << where << ": the facing fighter stands";
            const int64_t damage = Record::intValue(hurts[1]);
            EXPECT_GE(damage, 1) << where;
            target.hp = std::max<int64_t>(0, target.hp - damage);
            if (&to == &self) fall(target);
            return;
        }
        std::set<int32_t> hit;
        for (const Json& pair : hurts) {
            ASSERT_TRUE(pair.is_array() && pair.size() == 2) << where;
            const int32_t t = Record::intValue(pair[0]);
            ASSERT_TRUE(t >= 0 && static_cast<size_t>(t) < to.current.size()) << where;
            ASSERT_GT(to.current[static_cast<size_t>(t)].hp, 0) << where << ": targets stand";
            ASSERT_TRUE(hit.insert(t).second) << where << ": one pair a target";
            EXPECT_GE(Record::intValue(pair[1]), 1) << where;
        }
        for (size_t t = 0; t < to.current.size(); ++t) {
            auto& target = to.current[t];
            if (target.hp <= 0) continue;
            ASSERT_TRUE(hit.count(static_cast<int32_t>(t))) << where << ": every living target";
            for (const Json& pair : hurts)
                if (Record::intValue(pair[0]) == static_cast<int32_t>(t)) {
                    target.hp = std::max<int64_t>(0, target.hp - Record::intValue(pair[1]));
                    break;
                }
            if (&to == &self) fall(target);
        }
    });
    ASSERT_TRUE(walk.finished) << where;
    if (summary) {
        summary->finale = walk.finale;
        summary->roundTwoFall = false;
        for (const auto& entry : fell) summary->roundTwoFall |= entry.second == 2;
    }
    bool won = false;
    if (walk.finale) {
        EXPECT_EQ(walk.rounds, (std::vector<int32_t>{2, 3})) << where;
        EXPECT_TRUE(self.anyAlive() && rival.anyAlive()) << where << ": a finale of survivors";
        won = game::gameScene::battle::BattleLast::selfAhead(self.finaleSum(), rival.finaleSum());
        if (!won)
            for (const auto& f : self.current)
                if (f.hp > 0) fell[f.cardId] = 3;
    } else {
        EXPECT_NE(self.anyAlive(), rival.anyAlive()) << where << ": one side is left standing";
        won = self.anyAlive();
    }
    EXPECT_EQ(reply.hasWin, won) << where;
    int32_t stars = 0;
    if (won) {
        const size_t standing = lineUp - fell.size();
        stars = fell.empty() ? 3 : standing * 2 >= lineUp ? 2 : 1;
    }
    EXPECT_EQ(reply.starNum, stars) << where;
    Json dead = Json::object();
    for (const auto& [cardId, r] : fell) dead[std::to_string(cardId)] = r;
    const Json* sent = Record::member(reply.record(), "dead");
    // Keys in any order.
    EXPECT_EQ(nlohmann::json::parse((sent ? *sent : Json::object()).dump()),
              nlohmann::json::parse(dead.dump()))
        << where;
    EXPECT_EQ(reply.hasRound, static_cast<int32_t>(walk.finale           ? 3
                                                   : walk.rounds.empty() ? 1
                                                                         : 2))
        << where;
}

}  // namespace game_test
