#pragma once

#include "BattleFighters.h"
#include "ConfigFiles.h"
#include "PlayerStore.h"
#include "json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools::server {

// The rival players: players the server makes itself so that the ranking, the tourney and the
// friend lists have someone to meet. They are stored as players of accounts in the reserved
// range (ids from 900001 on) that no sign-in reaches, and are made once with the store: the
// same seed gives the same rivals, and a restart finds them as they were. Each has a unique
// name of the project's two name lists, a camp (1 and 2 alternating), a level of 3 to 40, a
// line-up of 3 to 6 different cards of its camp at its level, and the tutorial done.
class RivalPlayers {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int64_t firstId = PlayerStore::firstReservedId;
    static constexpr int defaultCount = 40;
    static constexpr int maxCount = 500;
    static constexpr int64_t lowestLevel = 3;
    static constexpr int64_t highestLevel = 40;

    // A player as others see it: a rival, or any stored player (Rival::of).
    struct Rival {
        int64_t userId = 0;
        std::string id;  // the user id as text, as replies carry it
        std::string name;
        int64_t camp = 0;
        int64_t level = 0;
        std::vector<int64_t> lineUp;  // card ids in place order, without empty places

        // The summary of a stored player's state.
        static Rival of(int64_t userId, const Json& state);
        bool operator==(const Rival& other) const = default;
    };

    RivalPlayers(PlayerStore& store, const ConfigFiles& config);

    // Makes the rivals 1 .. count that the store lacks (count within 0 .. maxCount); the
    // caller runs it inside a transaction. Those the store holds already stay as they are.
    void make(uint64_t seed, int count, int64_t now);
    // The rivals made by make() (the count it was given).
    int count() const { return _count; }

    // The id lies in the rivals' range (whether or not that rival was made).
    static bool inRange(int64_t userId);
    // The rivals in id order.
    std::vector<Rival> list() const;
    // One rival: nothing for an id that is not a made rival. The text form takes plain decimal
    // digits only.
    std::optional<Rival> rival(int64_t userId) const;
    std::optional<Rival> rival(const std::string& id) const;
    // A rival's stored state (nothing for a player who is not a made rival).
    std::optional<Json> state(int64_t userId) const;
    // A rival's line-up as battle fighters (empty for a player who is not a made rival).
    std::vector<BattleFighter> fighters(int64_t userId) const;
    // The strength of a line-up: the sum of its fighters' hp, atk, def and wis.
    static int64_t strength(const std::vector<BattleFighter>& fighters);
    // The rivals' ids, strongest first (ties by id): the order of their first ranks.
    std::vector<int64_t> byStrength() const;

    // The project's name lists, exposed for the tests.
    static const std::vector<std::string>& familyNames();
    static const std::vector<std::string>& givenNames();

private:
    Json makeState(uint64_t seed, int64_t userId, const std::string& name, int64_t now) const;

    PlayerStore& _store;
    const ConfigFiles& _config;
    int _count = 0;
};

}  // namespace tools::server
