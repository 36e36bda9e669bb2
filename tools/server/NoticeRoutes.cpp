/*
 * Builds a player's three notice lists and pays out the rewards of system notices. list() checks
 * the requested type, adds the welcome notice to a state not yet marked as welcomed, then leaves
 * the work to one of three builders, which hand their entries to newestFirst for sorting. Only
 * system notices are stored as notices, so reward() looks an id up among those alone. Both work on
 * the session's state in memory; the two Routes handlers save it, and only after a successful
 * reply.
 */
#include "NoticeRoutes.h"

#include "JsonFields.h"
#include "PlayerState.h"
#include "RewardGrant.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>
#include <utility>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

// The words of the notices; the texts table holds them too ("noticewelcome", "noticeduelwon",
// "noticeduellost", "noticerank", "noticetourney", "noticetourneycamp", "noticemessage"), so
// that the game's fonts draw them.
constexpr const char* kWelcome = "欢迎加入！这是为你准备的见面礼，请收下。";
// The sentences are cut where a number goes in: a sender named X and rank 5 give "X" + kDuelWon +
// "5" + kRank.
constexpr const char* kDuelWon = "向你发起了决斗，你守住了第";
constexpr const char* kDuelLost = "向你发起了决斗，你失利了，排名降至第";
constexpr const char* kRank = "名";
constexpr const char* kTourney = "阵营战结束，你获得了第";
// Begins with the character of kRank, so it takes the place of kRank after the number instead of
// following it.
constexpr const char* kTourneyCamp = "名，你的阵营赢得了胜利";
constexpr const char* kMessage = "给你留言：";

// A number of a request: plain decimal digits, nothing else.
std::optional<int64_t> noticeNumber(const std::optional<std::string>& text) {
    // At most 18 digits: the largest such number still fits in int64_t, so the conversion below
    // cannot overflow. With no sign allowed, the result is never negative.
    if (!text || text->empty() || text->size() > 18) return std::nullopt;
    for (char c : *text)
        if (c < '0' || c > '9') return std::nullopt;
    int64_t value = 0;
    std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}

// A value that is not a string reads as empty text, so a malformed record still gives a notice.
std::string textOf(const Json& object, const char* key) {
    const Json& value = JsonFields::member(object, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

// One listed notice, with its time for the ordering (taken off before the reply).
Json entry(int64_t id, const std::string& content, int64_t type, int64_t isRead, int64_t time) {
    return Json{
        {"id", id}, {"content", content}, {"type", type}, {"is_read", isRead}, {"time", time}};
}

// Newest first; notices of one time keep their order reversed (the later recorded first).
Json newestFirst(std::vector<Json> entries) {
    // Reversing first lets the stable sort keep the later of two equal times in front: A(10),
    // B(20), C(10) become C, B, A and then B, C, A.
    std::reverse(entries.begin(), entries.end());
    std::stable_sort(entries.begin(), entries.end(), [](const Json& a, const Json& b) {
        return JsonFields::integer(a, "time") > JsonFields::integer(b, "time");
    });
    Json list = Json::array();
    for (Json& e : entries) {
        e.erase("time");
        list.push_back(std::move(e));
    }
    return list;
}

}  // namespace

const std::vector<std::string>& NoticeRoutes::routes() {
    // addNoticeRoutes picks its handlers by position in this list, so a change of order here must
    // be made there too.
    static const std::vector<std::string> list{"/notice/get_notice_list", "/notice/get_reward"};
    return list;
}

Json NoticeRoutes::welcomeReward() {
    return Json::array({Json{{"kind", "item"}, {"id", 1001}, {"num", 1}},
                        Json{{"kind", "item"}, {"id", 1005}, {"num", 1}},
                        Json{{"kind", "item"}, {"id", 1009}, {"num", 2}}});
}

// Returns the stored notices after putting missing or wrongly typed fields in shape, so callers
// can use "list" and "next_id" unchecked. This can write to the state even when the caller only
// wants to read.
Json& NoticeRoutes::notices(Json& state) {
    Json& part = state["notices"];
    if (!part.is_object()) part = Json::object();
    if (!part["list"].is_array()) part["list"] = Json::array();
    if (!part["next_id"].is_number_integer() || JsonFields::integer(part, "next_id") < 1)
        part["next_id"] = 1;
    return part;
}

void NoticeRoutes::welcome(Json& state, int64_t now) {
    Json& part = notices(state);
    // Only a stored true counts as welcomed. The flag stands apart from the list, so the welcome
    // does not come back once its notice has been dropped as one of the oldest.
    if (JsonFields::member(part, "welcomed") == Json(true)) return;
    // The number is taken before the counter moves on: a fresh state gives this notice id 1 and
    // leaves "next_id" at 2.
    const int64_t id = JsonFields::integer(part, "next_id");
    part["next_id"] = id + 1;
    part["list"].push_back(Json{{"id", id},
                                {"content", kWelcome},
                                {"reward", welcomeReward()},
                                {"is_read", 0},
                                {"time", now}});
    while (part["list"].size() > keptNotices) part["list"].erase(part["list"].begin());
    part["welcomed"] = true;
}

Json NoticeRoutes::systemList(Json& state) {
    std::vector<Json> entries;
    for (const Json& n : notices(state)["list"]) {
        const Json& reward = JsonFields::member(n, "reward");
        // The type follows from the reward alone, so a notice whose reward was collected stays
        // type 0 and differs only in "is_read".
        const bool hasReward = reward.is_array() && !reward.empty();
        entries.push_back(entry(JsonFields::integer(n, "id"), textOf(n, "content"),
                                hasReward ? 0 : 1, JsonFields::integer(n, "is_read") != 0 ? 1 : 0,
                                JsonFields::integer(n, "time")));
    }
    return newestFirst(std::move(entries));
}

Json NoticeRoutes::battleList(const Json& state) {
    std::vector<Json> entries;
    const Json& log = JsonFields::member(state, "duel_log");
    int64_t i = 0;
    if (log.is_array())
        for (const Json& duel : log) {
            // "win" is the defender's: 1 when the player kept the rank.
            const bool kept = JsonFields::integer(duel, "win") == 1;
            const std::string rank = std::to_string(JsonFields::integer(duel, "rank"));
            // The id is the position in the log: the first duel gets 1000000, the second 1000001.
            // These notices carry no reward and go out as read, so nothing is stored for them.
            entries.push_back(
                entry(duelIdBase + i++,
                      textOf(duel, "name") + (kept ? kDuelWon : kDuelLost) + rank + kRank, 1, 1,
                      JsonFields::integer(duel, "time")));
        }
    const Json& battles = JsonFields::member(state, "battle_notices");
    // Tourney notices count from their own base. Records of another kind are skipped before the
    // counter moves, so tourney records at positions 0 and 2 around another kind get 2000000 and
    // 2000001.
    i = 0;
    if (battles.is_array())
        for (const Json& b : battles) {
            if (textOf(b, "kind") != "tourney") continue;
            const bool campWon = JsonFields::member(b, "camp_won") == Json(true);
            entries.push_back(entry(tourneyIdBase + i++,
                                    kTourney + std::to_string(JsonFields::integer(b, "place")) +
                                        (campWon ? kTourneyCamp : kRank),
                                    1, 1, JsonFields::integer(b, "time")));
        }
    return newestFirst(std::move(entries));
}

Json NoticeRoutes::messageList(PlayerStore& store, const Json& state) {
    std::vector<Json> entries;
    const Json& messages = JsonFields::member(JsonFields::member(state, "grudge"), "messages");
    if (!messages.is_array()) return Json::array();
    // Each sender's name is read once.
    std::map<int64_t, std::string> names;
    for (const Json& m : messages) {
        if (JsonFields::integer(m, "mtype") != 0) continue;
        const int64_t sender = JsonFields::integer(m, "sender");
        auto it = names.find(sender);
        if (it == names.end()) {
            // Inside a transaction that is not yet writing, this read also notes the sender's
            // version, so if the request ends up saving, a change to that sender meanwhile makes
            // the commit a conflict. A sender without a player gets an empty name, which is
            // remembered as well.
            const auto other = store.player(sender);
            it =
                names
                    .emplace(sender, other ? textOf(JsonFields::member(*other, "user_info"), "name")
                                           : std::string())
                    .first;
        }
        // The id comes from the message's own number, not from its position, so skipped messages
        // do not shift it.
        entries.push_back(entry(messageIdBase + JsonFields::integer(m, "msg_id"),
                                it->second + kMessage + textOf(m, "content"), 1, 1,
                                JsonFields::integer(m, "time")));
    }
    return newestFirst(std::move(entries));
}

Routes::Reply NoticeRoutes::list(PlayerStore& store, Json& state, const FormParams& params,
                                 int64_t now, bool& changed) {
    const auto type = noticeNumber(params.get("type"));
    // Only the upper bound needs a test, since noticeNumber gives no negative values.
    if (!type || *type > 2) return fail(Refusal::badParameters);
    // Read before welcome() sets the flag, and for each of the three types: asking for battle
    // notices first also adds the welcome notice. It must precede systemList for the first listing
    // to show it.
    changed = JsonFields::member(JsonFields::member(state, "notices"), "welcomed") != Json(true);
    if (changed) welcome(state, now);
    Routes::Reply reply;
    reply.data["list"] = *type == 0   ? systemList(state)
                         : *type == 1 ? battleList(state)
                                      : messageList(store, state);
    return reply;
}

Routes::Reply NoticeRoutes::reward(const ConfigFiles& config, Json& state, const FormParams& params,
                                   int64_t now) {
    const auto id = noticeNumber(params.get("id"));
    // A malformed id gets the same answer as an unknown one.
    if (!id) return fail(Refusal::noSuchNotice);
    Json* notice = nullptr;
    // The search runs to the end, so if two notices shared an id the later one would be taken.
    for (Json& n : notices(state)["list"])
        if (JsonFields::integer(n, "id") == *id) notice = &n;
    if (!notice) return fail(Refusal::noSuchNotice);
    const Json& grants = JsonFields::member(*notice, "reward");
    // The refusals come before the first grant, so a refused request hands out nothing. "is_read"
    // doubles as the mark of a collected reward.
    if (!grants.is_array() || grants.empty()) return fail(Refusal::noticeWithoutReward);
    if (JsonFields::integer(*notice, "is_read") != 0) return fail(Refusal::claimedAlready);
    Json entries = Json::array();
    for (const Json& g : grants) {
        Json granted =
            RewardGrant::grant(config, state, textOf(g, "kind"), JsonFields::integer(g, "id"),
                               JsonFields::integer(g, "num"), now);
        // A grant that comes back as null is left out of the reply's list.
        if (!granted.is_null()) entries.push_back(std::move(granted));
    }
    (*notice)["is_read"] = 1;
    Routes::Reply reply;
    reply.data["reward"] = entries;
    // Comes after the grants, so the player block shows the values they led to.
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply Routes::noticeList(const FormParams& params, int64_t now, Session& session) {
    bool changed = false;
    Reply reply = NoticeRoutes::list(_store, session.state, params, now, changed);
    // Later listings usually change nothing, and skipping the save spares them a write.
    if (reply.errnoValue == 0 && changed) _store.savePlayer(session.userId, session.state);
    return reply;
}

Routes::Reply Routes::noticeReward(const FormParams& params, int64_t now, Session& session) {
    Reply reply = NoticeRoutes::reward(_config, session.state, params, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

void Routes::addNoticeRoutes() {
    _handlers[NoticeRoutes::routes()[0]] = {&Routes::noticeList, true};
    _handlers[NoticeRoutes::routes()[1]] = {&Routes::noticeReward, true};
}

}  // namespace tools::server
