#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "PlayerStore.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools::server {

// The player's mail, in three kinds ("type" of the list request):
// 0 system notices, kept in the player's state under "notices" ("list" of {"id", "content",
//   "reward" (grants: "kind", "id", "num"), "is_read", "time"}, "next_id", "welcomed"); the
//   first listing adds the welcome notice with its reward;
// 1 battle notices, read from the state: the duels other players fought against the player
//   (the duel's log) and the player's tourney results;
// 2 the plain messages other players left for the player (the friends routes' messages).
// Listed newest first as {"id", "content", "type" (0 with a reward, 1 without), "is_read"}.
// "/notice/get_reward" grants a system notice's reward once.
class NoticeRoutes {
public:
    using Json = nlohmann::ordered_json;
    // The system notices a player keeps: the oldest beyond these are dropped.
    static constexpr size_t keptNotices = 50;
    // Ids of the notices read from other records: a base a kind, above any system notice id.
    static constexpr int64_t duelIdBase = 1000000;
    static constexpr int64_t tourneyIdBase = 2000000;
    static constexpr int64_t messageIdBase = 3000000;

    static const std::vector<std::string>& routes();

    // The list of one kind; changed tells whether the state was changed (the welcome notice).
    static Routes::Reply list(PlayerStore& store, Json& state, const FormParams& params,
                              int64_t now, bool& changed);
    // Grants the reward of the player's uncollected system notice "id".
    static Routes::Reply reward(const ConfigFiles& config, Json& state, const FormParams& params,
                                int64_t now);

    // The welcome notice's reward: the grants it books.
    static Json welcomeReward();

private:
    static Json& notices(Json& state);
    static void welcome(Json& state, int64_t now);
    static Json systemList(Json& state);
    static Json battleList(const Json& state);
    static Json messageList(PlayerStore& store, const Json& state);
};

}  // namespace tools::server
