#include "StageRoutes.h"

#include "JsonFields.h"
#include "PlayerState.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

int64_t integer(const Json& object, const char* key) {
    return JsonFields::integer(object, key);
}

std::optional<int64_t> parseId(const std::string& text) {
    int64_t value = 0;
    if (text.empty() || text.size() > 10) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

Routes::Reply fail(std::string error) {
    Routes::Reply reply;
    reply.errnoValue = -1;
    reply.error = std::move(error);
    return reply;
}

struct Mission {
    int64_t id = 0;
    int64_t area = 0;
    int64_t limit = 0;
    const Json* row = nullptr;
};

// Every mission of the configuration in fighting order (area, then id).
std::vector<Mission> missions(const ConfigFiles& config) {
    const Json& duplicate = config.table("duplicate");
    const Json& rows = JsonFields::member(duplicate, "mission");
    const Json& types = JsonFields::member(duplicate, "type");
    std::vector<Mission> list;
    if (!rows.is_object()) return list;
    for (const auto& [key, row] : rows.items()) {
        if (!row.is_object()) continue;
        Mission m;
        m.id = integer(row, "id");
        m.area = integer(row, "area");
        m.limit = integer(JsonFields::member(types, std::to_string(integer(row, "type")).c_str()),
                          "limit_times");
        m.row = &row;
        list.push_back(m);
    }
    std::stable_sort(list.begin(), list.end(), [](const Mission& a, const Mission& b) {
        return a.area != b.area ? a.area < b.area : a.id < b.id;
    });
    return list;
}

// The player's progress, with today's fight counts cleared on a new day.
Json& progress(Json& state, int64_t now) {
    Json& p = state["duplicate"];
    if (!p.is_object()) p = Json{{"missions", Json::object()}, {"energy", Json::object()}};
    if (!p["missions"].is_object()) p["missions"] = Json::object();
    if (!p["energy"].is_object()) p["energy"] = Json::object();
    const int64_t day = now / 86400;
    if (integer(p, "day") != day) {
        for (auto& [key, m] : p["missions"].items())
            if (m.is_object()) m["times"] = 0;
        p["day"] = day;
    }
    return p;
}

int64_t starsOf(const Json& progressMissions, int64_t id) {
    return integer(JsonFields::member(progressMissions, std::to_string(id).c_str()), "star");
}

// The index of the current mission (the first not won); the list's size when all are won.
size_t currentIndex(const std::vector<Mission>& list, const Json& progressMissions) {
    for (size_t i = 0; i < list.size(); ++i)
        if (starsOf(progressMissions, list[i].id) < 1) return i;
    return list.size();
}

Json passRecord(const Mission& m, const Json& progressMissions) {
    const Json& own = JsonFields::member(progressMissions, std::to_string(m.id).c_str());
    return Json{{"id", m.id},
                {"times", integer(own, "times")},
                {"star", integer(own, "star")},
                {"limit_times", m.limit}};
}

// The player's fighters: the line-up's cards in place order.
Json attackers(const Json& state) {
    Json list = Json::array();
    const Json& deck = JsonFields::member(state, "deck_info");
    const Json& cards = JsonFields::member(state, "user_cards");
    for (int place = 1; place <= 8; ++place) {
        const int64_t cardId = integer(deck, ("cardId" + std::to_string(place)).c_str());
        if (cardId == 0 || !cards.is_array()) continue;
        for (const auto& card : cards) {
            if (integer(card, "cardId") != cardId) continue;
            list.push_back(Json{{"cardId", cardId},
                                {"hp", integer(card, "hp")},
                                {"will", 0},
                                {"rarity", 0},
                                {"skill", Json::array({integer(card, "skillId")})},
                                {"index", place - 1}});
            break;
        }
    }
    return list;
}

// The mission's opponents: cards of the configuration picked by the mission id.
Json defenders(const ConfigFiles& config, int64_t missionId) {
    std::vector<const Json*> rows;
    for (const auto& [key, row] : config.table("cards").items())
        if (row.is_object()) rows.push_back(&row);
    Json list = Json::array();
    if (rows.empty()) return list;
    const int count = 1 + static_cast<int>(missionId % 3);
    for (int i = 0; i < count; ++i) {
        const Json& row = *rows[static_cast<size_t>(missionId * 7 + i * 13) % rows.size()];
        const Json& base = JsonFields::member(JsonFields::member(row, "attr"), "base");
        list.push_back(Json{{"cardId", integer(row, "id")},
                            {"hp", integer(base, "hp") + 10 * missionId},
                            {"will", 0},
                            {"rarity", 0},
                            {"skill", Json::array({integer(row, "skillId1")})},
                            {"index", i}});
    }
    return list;
}

// Adds num of an item to the player's items (a new entry from the item's row when not held).
void addItem(const ConfigFiles& config, Json& state, int64_t itemId, int64_t num, int64_t now) {
    Json& items = state["user_items"];
    if (!items.is_object()) items = Json::object();
    const std::string key = std::to_string(itemId);
    if (items.contains(key) && items[key].is_object()) {
        items[key]["num"] = JsonFields::addClamped(integer(items[key], "num"), num);
        items[key]["updatedAt"] = now;
        return;
    }
    const Json& row = JsonFields::member(config.table("items"), key.c_str());
    items[key] = Json{{"itemId", itemId},
                      {"userId", integer(JsonFields::member(state, "user_info"), "userid")},
                      {"num", num},
                      {"type", integer(row, "type")},
                      {"name", row.is_object() ? row.value("name", "") : ""},
                      {"comment", row.is_object() ? row.value("comment", "") : ""},
                      {"money", integer(row, "money")},
                      {"inbag", 1},
                      {"createdAt", now},
                      {"updatedAt", now}};
}

}  // namespace

Routes::Reply StageRoutes::getData(const ConfigFiles& config, Json& state, int64_t now) {
    const std::vector<Mission> list = missions(config);
    Json& p = progress(state, now);
    const size_t current = currentIndex(list, p["missions"]);
    // Seen: the won missions, the current one and the next one, shown but not open.
    const size_t seen = std::min(list.size(), current + 2);
    Json areas = Json::object();
    for (size_t i = 0; i < seen; ++i) {
        const std::string area = std::to_string(list[i].area);
        if (!areas.contains(area)) {
            const Json& energy = JsonFields::member(p["energy"], area.c_str());
            areas[area] =
                Json{{"energy", energy.is_null() ? Json(0) : energy}, {"missions", Json::array()}};
        }
        areas[area]["missions"].push_back(passRecord(list[i], p["missions"]));
    }
    Routes::Reply reply;
    const int64_t cooldownEnd = integer(p, "batch_cooldown_end");
    if (cooldownEnd > now) reply.data["batch_cooldown"] = cooldownEnd - now;
    reply.data["duplicateList"] = areas;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply StageRoutes::start(const ConfigFiles& config, uint64_t seed, const FormParams& params,
                                 Json& state, int64_t now) {
    const auto id = parseId(params.getOr("id", ""));
    const auto area = parseId(params.getOr("copyId", ""));
    if (!id || !area) return fail("the mission is not named");
    const std::vector<Mission> list = missions(config);
    auto it = std::find_if(list.begin(), list.end(), [&](const Mission& m) { return m.id == *id; });
    if (it == list.end()) return fail("no such mission");
    if (it->area != *area) return fail("the mission is not in that area");
    Json& p = progress(state, now);
    const size_t index = static_cast<size_t>(it - list.begin());
    if (index > currentIndex(list, p["missions"])) return fail("the mission is not open yet");
    const std::string key = std::to_string(*id);
    if (integer(JsonFields::member(p["missions"], key.c_str()), "times") >= it->limit)
        return fail("no more fights of this mission today");
    const Json attack = attackers(state);
    if (attack.empty()) return fail("the line-up is empty");
    if (!PlayerState::spend(state, "energy", energyCost, now)) return fail("not enough energy");

    // Taken after spending, which may add members to the state.
    Json& own = state["duplicate"]["missions"][key];
    if (!own.is_object()) own = Json{{"star", 0}, {"times", 0}};
    // The server decides: a line-up wins every story stage, with 1 to 3 stars.
    const int64_t stars = 1 + static_cast<int64_t>((seed + static_cast<uint64_t>(*id)) % 3);
    own["times"] = JsonFields::addClamped(integer(own, "times"), 1);
    own["star"] = std::max(integer(own, "star"), stars);

    const Json& row = *it->row;
    Json& info = state["user_info"];
    const int64_t addExp = integer(row, "exp");
    const int64_t addCoin = integer(row, "coin");
    info["exp"] = JsonFields::addClamped(integer(info, "exp"), addExp);
    info["money"] = JsonFields::addClamped(integer(info, "money"), addCoin);
    Json award = Json::array();
    const Json& awards = JsonFields::member(row, "award");
    if (awards.is_array()) {
        for (const auto& entry : awards) {
            // Items are the only story rewards; anything else is shown as sent.
            const Json& type = JsonFields::member(entry, "type");
            if ((type.is_string() && type.get<std::string>() == "item") ||
                (type.is_number() && integer(entry, "type") == 4))
                addItem(config, state, integer(entry, "id"), integer(entry, "num"), now);
            award.push_back(entry);
        }
    }

    Routes::Reply reply;
    Json record{{"unit_init", Json{{"attack", attack}, {"defense", defenders(config, *id)}}},
                {"actions", Json::array()}};
    reply.data["battle"] = Json{{"result", true}, {"star", stars}, {"record", record}};
    reply.data["award"] = award;
    reply.data["block"] = Json::array();
    reply.data["deck_info"] = JsonFields::member(state, "deck_info");
    reply.data["add_exp"] = addExp;
    reply.data["add_coin"] = addCoin;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server
