/*
 * Plays out one battle as a chain of random draws and writes each step down as the record.
 * resolve() builds a Battle and calls run() once: up to two rounds of strikes, then a finale on
 * sums if both sides still stand. run() calls playRound(), which hands out turns to act(); act()
 * draws, computes damage(), applies it through hit() and appends one action. Both sides' hit
 * points, the action list and the list of the fallen are shared by these methods. The generator is
 * shared too, so adding, dropping or reordering a draw changes everything that follows for the
 * same seed.
 */
#include "BattleResolver.h"

#include "tools/gamedata/Rng.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;
using tools::gamedata::Rng;

// One fighter in play. It points at the caller's BattleFighter, so the vectors given to Battle
// must outlive it; only hp changes during the fight.
struct Unit {
    const BattleFighter* fighter = nullptr;
    int64_t hp = 0;
    bool alive() const { return hp > 0; }
};

using Side = std::vector<Unit>;

bool anyAlive(const Side& side) {
    return std::any_of(side.begin(), side.end(), [](const Unit& u) { return u.alive(); });
}

// Each step of the sum is held to maxValue, so the total stays within the range the fighters' own
// numbers keep.
int64_t sumOf(const Side& side, int64_t (*value)(const Unit&)) {
    int64_t sum = 0;
    for (const Unit& u : side) sum = std::min(BattleFighters::maxValue, sum + value(u));
    return sum;
}

// The finale's sum: the survivors' hit points and will, unbounded (at most 8 x 2 x (2^31 - 1),
// far inside 64 bits): a fighter felled in round 2 counts nothing, as the client's finale
// shows only the survivors.
int64_t standingSum(const Side& side) {
    int64_t sum = 0;
    for (const Unit& u : side)
        if (u.alive()) sum += u.hp + u.fighter->wis;
    return sum;
}

class Battle {
public:
    Battle(const std::vector<BattleFighter>& attack, const std::vector<BattleFighter>& defense,
           uint64_t seed, BattleResolver::Rule rule)
        : _rng(seed), _tutorial(rule == BattleResolver::Rule::tutorial) {
        for (size_t i = 0; i < attack.size() && i < BattleFighters::maxFighters; ++i)
            _self.push_back(Unit{&attack[i], attack[i].hp});
        // A tutorial fight meets at most twice the player's fighters: each blow of the player
        // fells its target, so such a side falls within two rounds and the fight never
        // reaches the finale, whose sums could show the rival ahead.
        size_t rivals = std::min(defense.size(), BattleFighters::maxFighters);
        // One player fighter therefore meets at most two rivals, however many were given.
        if (_tutorial) rivals = std::min(rivals, 2 * _self.size());
        for (size_t i = 0; i < rivals; ++i) _rival.push_back(Unit{&defense[i], defense[i].hp});
    }

    BattleResolver::Outcome run() {
        BattleResolver::Outcome outcome;
        // Taken now because renumber() shrinks _self before the stars are worked out.
        const size_t fighters = _self.size();
        Json attackUnits = Json::array();
        Json defenseUnits = Json::array();
        // The line-ups are written before round 1, while each index still matches the order in
        // which the sides were given.
        for (size_t i = 0; i < _self.size(); ++i)
            attackUnits.push_back(BattleFighters::unit(*_self[i].fighter, i));
        for (size_t i = 0; i < _rival.size(); ++i)
            defenseUnits.push_back(BattleFighters::unit(*_rival[i].fighter, i));
        const auto vigor = [](const Unit& u) {
            return u.fighter->atk + u.fighter->def + u.fighter->wis;
        };
        Json record{
            {"vigor", Json{{"attack", sumOf(_self, vigor)}, {"defense", sumOf(_rival, vigor)}}},
            {"unit_init", Json{{"attack", attackUnits}, {"defense", defenseUnits}}},
            {"actions", Json::array()}};

        for (_round = 1; _round <= 2; ++_round) {
            if (_round == 2) {
                // Leaving before mark() keeps a round that is not fought out of the action list.
                if (!anyAlive(_self) || !anyAlive(_rival)) break;
                // Closing the ranks of both sides gives the survivors new opponents: if slots 0
                // and 2 live on, slot 2 becomes slot 1 and faces the rivals' new slot 1.
                renumber(_self);
                renumber(_rival);
            }
            mark();
            playRound();
        }
        bool win = anyAlive(_self) && !anyAlive(_rival);
        if (anyAlive(_self) && anyAlive(_rival)) {
            // The finale: the side whose survivors hold the larger sum of hit points and will
            // stands; a tie goes to the rival, as the client's finale shows it.
            mark();
            win = standingSum(_self) > standingSum(_rival);
            // A lost finale fells the player's remaining fighters too, entered under round 3.
            // fell() leaves alone a card already entered for an earlier round.
            if (!win)
                for (const Unit& u : _self) fell(u, 3);
        }
        outcome.win = win;
        if (win) {
            const size_t fallen = _dead.size();
            const size_t standing = fighters - fallen;
            // No losses give 3 stars, at least half standing 2, fewer 1. With 5 fighters and 2
            // fallen, 3 * 2 >= 5 gives 2 stars; with 3 fallen, 2 * 2 < 5 gives 1.
            outcome.star = fallen == 0 ? 3 : standing * 2 >= fighters ? 2 : 1;
        }
        if (!_dead.empty()) {
            Json dead = Json::object();
            // JSON object keys are text, so the card id is written as a string. The "dead" member
            // is left out when nobody fell.
            for (const auto& [cardId, round] : _dead) dead[std::to_string(cardId)] = round;
            record["dead"] = dead;
        }
        record["actions"] = std::move(_actions);
        outcome.dead = _dead;
        outcome.battle =
            Json{{"result", win}, {"star", outcome.star}, {"record", std::move(record)}};
        return outcome;
    }

private:
    // Survivors only, in their order; the record numbers them from 0 again.
    static void renumber(Side& side) {
        side.erase(
            std::remove_if(side.begin(), side.end(), [](const Unit& u) { return !u.alive(); }),
            side.end());
    }

    // The marker [1] opens each round and the finale. It counts towards maxActions like any action
    // and is dropped once the list is full.
    void mark() {
        if (_actions.size() < BattleResolver::maxActions) _actions.push_back(Json::array({1}));
    }

    // Asked before each turn. As a turn appends at most one action, the list cannot grow past
    // maxActions.
    bool over() const {
        return !anyAlive(_self) || !anyAlive(_rival) ||
               _actions.size() >= BattleResolver::maxActions;
    }

    // Three passes over the slots, the player's fighter acting before the rival in the same slot.
    // A rival felled by that blow loses its turn, because act() turns away the dead.
    void playRound() {
        for (int pass = 0; pass < 3; ++pass) {
            const size_t width = std::max(_self.size(), _rival.size());
            for (size_t i = 0; i < width; ++i) {
                if (over()) return;
                act(_self, _rival, i, true);
                if (over()) return;
                act(_rival, _self, i, false);
            }
        }
    }

    // A percent of 0 or less never succeeds and 100 or more does every time, yet a number is drawn
    // in each case.
    bool roll(int64_t percent) { return _rng.range(1, 100) <= percent; }

    // max(1, atk - def / 2) x [0.9, 1.1] x the kind's factor, as a whole number of at least 1.
    int64_t damage(const Unit& from, const Unit& to, double factor) {
        const double base = std::max(1.0, static_cast<double>(from.fighter->atk) -
                                              static_cast<double>(to.fighter->def) / 2.0);
        const double spread = 0.9 + 0.2 * static_cast<double>(_rng.range(0, 1000)) / 1000.0;
        const double value = std::floor(base * spread * factor);
        // Tested before the cast, since casting a double that does not fit the integer type is
        // undefined. Written as a negation, the test also sends a NaN to the cap.
        if (!(value < static_cast<double>(BattleFighters::maxValue)))
            return BattleFighters::maxValue;
        return std::max<int64_t>(1, static_cast<int64_t>(value));
    }

    // The hit points as the client counts them: never below 0. A tutorial blow of the player
    // fells its target.
    void hit(Unit& target, int64_t& amount, bool targetIsSelf) {
        // amount is a reference, so the raised blow is also the number act() records. It is not
        // cut down to the hit points left: a blow of 50 on 20 hit points is recorded as 50.
        if (_tutorial && !targetIsSelf) amount = std::max(amount, target.hp);
        target.hp = std::max<int64_t>(0, target.hp - amount);
        if (!target.alive() && targetIsSelf) fell(target, _round);
    }

    void fell(const Unit& u, int64_t round) {
        // A card id is entered once, and the first round stands.
        for (const auto& entry : _dead)
            if (entry.first == u.fighter->cardId) return;
        _dead.emplace_back(u.fighter->cardId, round);
    }

    // One fighter's turn: the skills are tried in their order and the first that is usable and
    // passes its roll is the whole turn; if none does, a plain blow follows.
    void act(Side& from, Side& to, size_t i, bool self) {
        // A slot without a counterpart on the other side does nothing. With 3 fighters against 5,
        // the last two neither strike nor are struck directly; only a skill that hits the whole
        // side reaches them.
        if (i >= from.size() || i >= to.size() || !from[i].alive()) return;
        Unit& attacker = from[i];
        Unit& facing = to[i];
        const char* sideName = self ? "attack" : "defense";
        const auto index = static_cast<int64_t>(i);
        for (const BattleSkill& skill : attacker.fighter->skills) {
            // Type 1 strikes the facing fighter and needs it alive; other types hit the whole
            // side, so they can be used past a fallen opponent. An unusable skill is skipped
            // without a draw.
            const bool usable = skill.type == 1 ? facing.alive() : anyAlive(to);
            if (!usable || !roll(skill.rate)) continue;
            // A baseProperty of 50 gives a factor of 1.5; against a whole side that becomes about
            // 0.9 for each target.
            const double factor = 1.0 + static_cast<double>(skill.baseProperty) / 100.0;
            const Json head = Json::array({sideName, index, 2, skill.skillId});
            if (skill.type == 1) {
                int64_t amount = damage(attacker, facing, factor);
                hit(facing, amount, !self);
                _actions.push_back(Json::array({0, head, Json::array({index, amount})}));
                return;
            }
            Json hurts = Json::array();
            // Each living target gets its own spread draw. The fallen keep their place in the
            // vector, so t remains the index the record uses for this round.
            for (size_t t = 0; t < to.size(); ++t) {
                if (!to[t].alive()) continue;
                int64_t amount = damage(attacker, to[t], 0.6 * factor);
                hit(to[t], amount, !self);
                hurts.push_back(Json::array({static_cast<int64_t>(t), amount}));
            }
            _actions.push_back(Json::array({0, head, std::move(hurts)}));
            return;
        }
        if (!facing.alive()) return;  // nothing to strike: it waits
        const bool crit = roll(BattleResolver::critRate);
        int64_t amount = damage(attacker, facing, crit ? 1.5 : 1.0);
        hit(facing, amount, !self);
        // The third entry of the head tells the kind of action: 0 plain, 1 critical, 2 a skill,
        // which is followed by its id.
        _actions.push_back(Json::array(
            {0, Json::array({sideName, index, crit ? 1 : 0}), Json::array({index, amount})}));
    }

    Rng _rng;
    bool _tutorial = false;
    Side _self;
    Side _rival;
    Json _actions = Json::array();
    int64_t _round = 1;
    // Card id and the round it fell in, for the player's side only.
    std::vector<std::pair<int64_t, int64_t>> _dead;
};

}  // namespace

BattleResolver::Outcome BattleResolver::resolve(const std::vector<BattleFighter>& attack,
                                                const std::vector<BattleFighter>& defense,
                                                uint64_t seed, Rule rule) {
    // The Battle lives only within this expression, so its pointers into attack and defense stay
    // valid throughout.
    return Battle(attack, defense, seed, rule).run();
}

// The player id is mixed in between two generator steps. The fight number is multiplied by an odd
// constant, which maps different numbers to different 64-bit values, so two fights of one player
// under one server seed get different seeds.
uint64_t BattleResolver::seedOf(uint64_t serverSeed, int64_t userId, int64_t fight) {
    Rng mix(serverSeed);
    uint64_t value = mix.next() ^ static_cast<uint64_t>(userId);
    Rng second(value);
    return second.next() ^ (static_cast<uint64_t>(fight) * 0x9E3779B97F4A7C15ull);
}

}  // namespace tools::server
