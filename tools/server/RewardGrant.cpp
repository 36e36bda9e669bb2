#include "RewardGrant.h"

#include "BattleFighters.h"
#include "BattleRewards.h"
#include "JsonFields.h"
#include "NewPlayer.h"

#include <algorithm>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

bool hasRow(const ConfigFiles& config, const char* table, int64_t id) {
    return id > 0 && id <= BattleFighters::maxValue &&
           JsonFields::member(config.table(table), std::to_string(id).c_str()).is_object();
}

// The member as a container of the kind given; replaced when stored damaged.
Json& rewardContainer(Json& state, const char* key, Json empty) {
    Json& value = state[key];
    if (value.type() != empty.type()) value = std::move(empty);
    return value;
}

int64_t playerId(const Json& state) {
    return JsonFields::integer(JsonFields::member(state, "user_info"), "userid");
}

}  // namespace

RewardGrant::Json RewardGrant::grant(const ConfigFiles& config, Json& state,
                                     const std::string& kind, int64_t id, int64_t num,
                                     int64_t now) {
    if (num < 1) return nullptr;
    const int64_t pieces = std::min(num, maxPieces);
    if (kind == "item") {
        if (!hasRow(config, "items", id)) return nullptr;
        const int64_t count = std::min(num, BattleFighters::maxValue);
        BattleRewards::addItem(config, state, id, count, now);
        return Json{{"type", "item"}, {"id", id}, {"num", count}};
    }
    Json made = Json::array();
    if (kind == "equipment") {
        if (!hasRow(config, "equipments", id)) return nullptr;
        for (int64_t i = 0; i < pieces; ++i) {
            const int64_t number = NewPlayer::newPieceId(state, "equipments_list");
            Json& list = rewardContainer(state, "equipments_list", Json::object());
            Json piece = NewPlayer::equipmentPiece(config, number, playerId(state),
                                                   static_cast<int32_t>(id), now);
            list[std::to_string(number)] = piece;
            made.push_back(std::move(piece));
        }
    } else if (kind == "skill") {
        if (!hasRow(config, "skill", id)) return nullptr;
        for (int64_t i = 0; i < pieces; ++i) {
            const int64_t number = NewPlayer::newPieceId(state, "skills_list");
            Json piece = NewPlayer::skillPiece(config, number, static_cast<int32_t>(id));
            rewardContainer(state, "skills_list", Json::array()).push_back(piece);
            made.push_back(std::move(piece));
        }
    } else if (kind == "card") {
        // The client books one card object an entry: one card whatever the count.
        if (!hasRow(config, "cards", id)) return nullptr;
        Json card = NewPlayer::addCard(config, state, static_cast<int32_t>(id), now);
        // The client numbers its gift kinds: 5 is a card.
        return Json{{"type", 5}, {"id", id}, {"num", 1}, {"info", std::move(card)}};
    } else {
        return nullptr;
    }
    return Json{
        {"type", kind}, {"id", id}, {"num", pieces}, {"info", pieces == 1 ? made.front() : made}};
}

}  // namespace tools::server
