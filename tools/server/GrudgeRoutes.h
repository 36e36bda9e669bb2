#pragma once

#include "FormParams.h"
#include "PlayerStore.h"
#include "RivalPlayers.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools::server {

// Friends, enemies and messages between players, kept in each player's stored state under
// "grudge": "friends" and "enemies" (player ids), "messages" (the messages the player received:
// "msg_id", "sender", "receiver", "mtype", "content", "time"), "next_msg" (the next message id
// of the player) and "opened" (the first list was given). A friendship is written on both
// players; enemies are one player's own list. Message kinds: 0 plain, 1 a pending friend
// request, 2 an accepted one. Every refusal changes nothing.
class GrudgeRoutes {
public:
    using Json = nlohmann::ordered_json;
    static constexpr size_t maxEnemies = 30;
    static constexpr size_t listedMessages = 50;
    // Messages a player keeps: the oldest beyond these are dropped.
    static constexpr size_t keptMessages = 200;
    static constexpr size_t recommended = 8;
    static constexpr size_t found = 20;
    static constexpr size_t maxKeywordUnits = 20;
    static constexpr size_t maxMessageUnits = 100;

    // now: the request's time (the greeting of a player's first list is dated with it).
    GrudgeRoutes(PlayerStore& store, const RivalPlayers& rivals, uint64_t seed, int64_t now);

    // One "/grudge/..." route for the player self; nothing for a route not served here.
    std::optional<Routes::Reply> handle(const std::string& route, const FormParams& params,
                                        int64_t self, int64_t now);
    static const std::vector<std::string>& routes();

    // The number of UTF-16 units of valid UTF-8 text without control characters, or nothing.
    static std::optional<size_t> plainTextUnits(const std::string& text);

private:
    Routes::Reply friends(int64_t self);
    Routes::Reply enemies(int64_t self);
    Routes::Reply messages(int64_t self);
    Routes::Reply recommend(int64_t self);
    Routes::Reply search(const FormParams& params, int64_t self);
    Routes::Reply requestFriend(const FormParams& params, int64_t self, int64_t now);
    Routes::Reply acceptFriend(const FormParams& params, int64_t self, int64_t now);
    Routes::Reply refuseFriend(const FormParams& params, int64_t self);
    Routes::Reply sendMessage(const FormParams& params, int64_t self, int64_t now);
    Routes::Reply deleteFriend(const FormParams& params, int64_t self);
    Routes::Reply addEnemy(const FormParams& params, int64_t self);
    Routes::Reply deleteEnemy(const FormParams& params, int64_t self);

    // A player's state with its "grudge" part made well-formed.
    std::optional<Json> load(int64_t userId);
    void save(int64_t userId, const Json& state);
    // The other player a parameter names: digits of an existing player who is not self.
    std::optional<int64_t> other(const FormParams& params, const char* key, int64_t self,
                                 Refusal& error);
    Json userEntry(int64_t userId);
    Json userList(const std::vector<int64_t>& ids);
    static void addMessage(Json& receiverState, int64_t receiver, int64_t sender, int64_t mtype,
                           const std::string& content, int64_t now);
    static bool holds(const Json& list, int64_t id);
    static void drop(Json& list, int64_t id);
    static bool pendingFrom(const Json& state, int64_t sender);
    // The first list of a new player: a friend request of a rival drawn from the seed.
    void greet(int64_t self, Json& state, int64_t now);

    PlayerStore& _store;
    const RivalPlayers& _rivals;
    uint64_t _seed;
    int64_t _now;
};

}  // namespace tools::server
