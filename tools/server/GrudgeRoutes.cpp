/*
 * Serves friends, enemies and messages between players, held as JSON in the "grudge" part of each
 * stored state. Routes::grudge builds a GrudgeRoutes for one request, and handle passes it by path
 * to a private method. A method that changes something takes copies of one or two states from
 * load, which repairs the part and adds a new player's greeting, then checks its rules, edits the
 * copies and writes them back with save. A refusal returns before save, so the edited copies are
 * simply dropped. Player lists go out through userList, and new messages go in through addMessage.
 */
#include "GrudgeRoutes.h"

#include "JsonFields.h"
#include "tools/gamedata/Rng.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

// A player id or message id of a request: plain decimal digits, nothing else.
std::optional<int64_t> grudgeId(const std::optional<std::string>& text) {
    // Eighteen digits reach at most 999999999999999999, which fits int64_t, so the conversion
    // below cannot overflow. Leading zeros pass: "007" gives 7.
    if (!text || text->empty() || text->size() > 18) return std::nullopt;
    for (char c : *text)
        if (c < '0' || c > '9') return std::nullopt;
    int64_t value = 0;
    std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}

// Gives a list inside "grudge" for changing, after replacing a missing or wrongly typed value with
// an empty array. "grudge" itself must be an object or absent, which load sees to. The result
// points into state and lasts no longer than that copy.
Json& part(Json& state, const char* key) {
    Json& grudge = state["grudge"];
    Json& list = grudge[key];
    if (!list.is_array()) list = Json::array();
    return list;
}

// The words of the server's own messages; the texts table holds them too ("grudgegreeting",
// "grudgeaccepted"), so that the game's fonts draw them.
constexpr const char* kGreeting = "你好，我们交个朋友吧！";
constexpr const char* kAccepted = "我已同意你的好友请求，一起加油！";

}  // namespace

// The store and the rivals are kept by reference and must outlive this object.
GrudgeRoutes::GrudgeRoutes(PlayerStore& store, const RivalPlayers& rivals, uint64_t seed,
                           int64_t now)
    : _store(store), _rivals(rivals), _seed(seed), _now(now) {}

const std::vector<std::string>& GrudgeRoutes::routes() {
    static const std::vector<std::string> list{
        "/grudge/get_user_friends", "/grudge/get_user_enemies",   "/grudge/get_messages_list",
        "/grudge/get_recommand_users", "/grudge/search_user",     "/grudge/request_friend",
        "/grudge/accept_friend",    "/grudge/refuse_friend",      "/grudge/send_message",
        "/grudge/delete_friend",    "/grudge/add_enemy",          "/grudge/delete_enemy"};
    return list;
}

// self is the session's player and never comes from params, so a request cannot act in another
// player's name. An unknown path gives nothing, which Routes::grudge turns into routeNotServed.
std::optional<Routes::Reply> GrudgeRoutes::handle(const std::string& route,
                                                  const FormParams& params, int64_t self,
                                                  int64_t now) {
    if (route == "/grudge/get_user_friends") return friends(self);
    if (route == "/grudge/get_user_enemies") return enemies(self);
    if (route == "/grudge/get_messages_list") return messages(self);
    if (route == "/grudge/get_recommand_users") return recommend(self);
    if (route == "/grudge/search_user") return search(params, self);
    if (route == "/grudge/request_friend") return requestFriend(params, self, now);
    if (route == "/grudge/accept_friend") return acceptFriend(params, self, now);
    if (route == "/grudge/refuse_friend") return refuseFriend(params, self);
    if (route == "/grudge/send_message") return sendMessage(params, self, now);
    if (route == "/grudge/delete_friend") return deleteFriend(params, self);
    if (route == "/grudge/add_enemy") return addEnemy(params, self);
    if (route == "/grudge/delete_enemy") return deleteEnemy(params, self);
    return std::nullopt;
}

// Decodes one code point at a time: the lead byte gives the length and the top bits, and each
// following byte adds six bits. E4 BD A0 starts as 0x4, becomes 0x13D and then 0x4F60, one unit;
// F0 9F 98 80 becomes 0x1F600, which needs a surrogate pair and counts as two. Empty text gives 0,
// which callers must tell apart from nothing.
std::optional<size_t> GrudgeRoutes::plainTextUnits(const std::string& text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a character.
            return std::nullopt;
        }
        // The last byte of the character sits at i + extra. For E4 BD at the end of the text that
        // is one past the last byte, and the loop below would read beyond the text.
        if (i + extra >= text.size() && extra > 0) return std::nullopt;
        for (size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return std::nullopt;
            code = (code << 6) | (d & 0x3F);
        }
        // The smallest code point that needs each length, indexed by the number of following
        // bytes. C0 80 decodes to 0, below least[1] = 0x80, and is refused as an overlong form.
        // Surrogates are refused too, as UTF-8 does not allow them.
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        // Tab and line feed fall under this rule too, so accepted text has neither.
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return std::nullopt;
        units += code >= 0x10000 ? 2 : 1;
        i += extra + 1;
    }
    return units;
}

// Repairs and the greeting stay in this copy until the caller saves it. All three lists are made
// here, before callers hold references into "grudge": ordered_json keeps its members in a vector,
// so adding a key later could move the others.
std::optional<Json> GrudgeRoutes::load(int64_t userId) {
    auto state = _store.player(userId);
    if (!state) return std::nullopt;
    Json& grudge = (*state)["grudge"];
    if (!grudge.is_object()) grudge = Json::object();
    part(*state, "friends");
    part(*state, "enemies");
    part(*state, "messages");
    // Message ids start at 1; a missing, non-integer, zero or negative counter is set back to
    // that.
    if (!grudge["next_msg"].is_number_integer() || JsonFields::integer(grudge, "next_msg") < 1)
        grudge["next_msg"] = 1;
    // A player's first message is a rival's friend request, whatever reaches the lists first.
    if (!RivalPlayers::inRange(userId)) greet(userId, *state, _now);
    return state;
}

void GrudgeRoutes::save(int64_t userId, const Json& state) {
    _store.savePlayer(userId, state);
}

bool GrudgeRoutes::holds(const Json& list, int64_t id) {
    for (const auto& value : list)
        if (value.is_number_integer() && value.get<int64_t>() == id) return true;
    return false;
}

// Rebuilds the list without id: duplicates go as well, the order of the rest stays, and an absent
// id changes nothing.
void GrudgeRoutes::drop(Json& list, int64_t id) {
    Json kept = Json::array();
    for (const auto& value : list)
        if (!(value.is_number_integer() && value.get<int64_t>() == id)) kept.push_back(value);
    list = std::move(kept);
}

// state must have passed through load, since operator[] on a const object does not create missing
// keys. Kind 3 counts as waiting just like kind 1, the same pair that acceptFriend and
// refuseFriend take.
bool GrudgeRoutes::pendingFrom(const Json& state, int64_t sender) {
    const Json& list = state["grudge"]["messages"];
    for (const auto& m : list) {
        const int64_t kind = JsonFields::integer(m, "mtype");
        if (JsonFields::integer(m, "sender") == sender && (kind == 1 || kind == 3)) return true;
    }
    return false;
}

// Ids are counted per receiver and the counter only goes up here, so an id does not come back
// after its message is refused or dropped. With "next_msg" at 7 the message gets id 7 and the
// counter becomes 8.
void GrudgeRoutes::addMessage(Json& receiverState, int64_t receiver, int64_t sender,
                              int64_t mtype, const std::string& content, int64_t now) {
    Json& grudge = receiverState["grudge"];
    const int64_t id = JsonFields::integer(grudge, "next_msg");
    grudge["next_msg"] = id + 1;
    Json& list = part(receiverState, "messages");
    list.push_back(Json{{"msg_id", id},
                        {"sender", sender},
                        {"receiver", receiver},
                        {"mtype", mtype},
                        {"content", content},
                        {"time", now}});
    // Each call adds one message, so removing one holds the list at its limit: the 201st pushes
    // out the oldest, even a friend request still waiting.
    if (list.size() > keptMessages) list.erase(list.begin());
}

// Sets error only when it returns nothing. Refusing self matters to callers that load both
// players: two copies of one state would be saved in turn, and the second save would undo the
// first.
std::optional<int64_t> GrudgeRoutes::other(const FormParams& params, const char* key, int64_t self,
                                           Refusal& error) {
    const auto id = grudgeId(params.get(key));
    if (!id) {
        error = Refusal::badParameters;
        return std::nullopt;
    }
    if (*id == self) {
        error = Refusal::notYourself;
        return std::nullopt;
    }
    if (!_store.hasPlayer(*id)) {
        error = Refusal::noSuchPlayer;
        return std::nullopt;
    }
    return id;
}

// The id goes out as text. Without a stored state the name stays empty and the level 0.
Json GrudgeRoutes::userEntry(int64_t userId) {
    Json entry{{"userid", std::to_string(userId)}, {"name", ""}, {"level", 0}};
    if (auto state = _store.player(userId)) {
        const auto rival = RivalPlayers::Rival::of(userId, *state);
        entry["name"] = rival.name;
        entry["level"] = rival.level;
    }
    return entry;
}

Json GrudgeRoutes::userList(const std::vector<int64_t>& ids) {
    Json list = Json::array();
    for (int64_t id : ids)
        if (_store.hasPlayer(id)) list.push_back(userEntry(id));
    return list;
}

// Nothing is saved here. A greeting that load adds for a new player is lost with this copy and
// drawn again on the next load.
Routes::Reply GrudgeRoutes::friends(int64_t self) {
    auto state = load(self);
    if (!state) return fail(Refusal::noPlayerYet);
    std::vector<int64_t> ids;
    for (const auto& v : (*state)["grudge"]["friends"])
        if (v.is_number_integer()) ids.push_back(v.get<int64_t>());
    Routes::Reply reply;
    reply.data["friends_list"] = userList(ids);
    return reply;
}

Routes::Reply GrudgeRoutes::enemies(int64_t self) {
    auto state = load(self);
    if (!state) return fail(Refusal::noPlayerYet);
    std::vector<int64_t> ids;
    for (const auto& v : (*state)["grudge"]["enemies"])
        if (v.is_number_integer()) ids.push_back(v.get<int64_t>());
    Routes::Reply reply;
    reply.data["enemies_list"] = userList(ids);
    return reply;
}

// "opened" is set before a rival is looked for, so a player is greeted at most once, even when
// there are no rivals or the drawn one is already a friend. The draw depends only on the seed, the
// player and the rivals, so repeating it after an unsaved load picks the same rival.
void GrudgeRoutes::greet(int64_t self, Json& state, int64_t now) {
    Json& grudge = state["grudge"];
    if (grudge.value("opened", false)) return;
    grudge["opened"] = true;
    const auto rivals = _rivals.list();
    if (rivals.empty()) return;
    // The multiplier is odd, so different player ids give different products modulo 2^64 and thus
    // different generator seeds.
    tools::gamedata::Rng rng(_seed ^ (static_cast<uint64_t>(self) * 0x9E3779B97F4A7C15ull) ^
                             0x67727564676500ull);
    const auto& rival = rivals[static_cast<size_t>(
        rng.range(0, static_cast<int32_t>(rivals.size()) - 1))];
    if (holds(grudge["friends"], rival.userId)) return;
    addMessage(state, self, rival.userId, 1, kGreeting, now);
}

// The stored state is read before load, because load sets "opened" in its own copy and would hide
// whether the greeting was saved already. The first reading saves it, which fixes its id and time;
// later readings write nothing.
Routes::Reply GrudgeRoutes::messages(int64_t self) {
    const auto stored = _store.player(self);
    if (!stored) return fail(Refusal::noPlayerYet);
    const auto kept = stored->find("grudge");
    const bool greeted = kept != stored->end() && kept->is_object() && kept->value("opened", false);
    auto state = load(self);
    if (!state) return fail(Refusal::noPlayerYet);
    if (!greeted) save(self, *state);
    const Json& list = (*state)["grudge"]["messages"];
    Json out = Json::array();
    // Walks backwards, so the newest messages come first and older ones beyond the limit are left
    // out.
    for (auto it = list.rbegin(); it != list.rend() && out.size() < listedMessages; ++it) {
        const int64_t sender = JsonFields::integer(*it, "sender");
        out.push_back(Json{{"msg_id", JsonFields::integer(*it, "msg_id")},
                           {"send_username", _store.playerName(sender).value_or("")},
                           {"content", it->value("content", std::string())},
                           {"mtype", JsonFields::integer(*it, "mtype")},
                           {"userid", std::to_string(sender)}});
    }
    Routes::Reply reply;
    reply.data["message_list"] = std::move(out);
    return reply;
}

// Reads the state of every player who is neither self nor a friend, so the cost grows with the
// number of players.
Routes::Reply GrudgeRoutes::recommend(int64_t self) {
    auto state = load(self);
    if (!state) return fail(Refusal::noPlayerYet);
    const int64_t level = RivalPlayers::Rival::of(self, *state).level;
    const Json& friendsList = (*state)["grudge"]["friends"];
    std::vector<std::pair<int64_t, int64_t>> candidates;  // (level distance, id)
    for (const auto& [id, name] : _store.playerNames()) {
        if (id == self || holds(friendsList, id)) continue;
        auto other = _store.player(id);
        if (!other) continue;
        const int64_t distance = std::llabs(RivalPlayers::Rival::of(id, *other).level - level);
        candidates.emplace_back(distance, id);
    }
    // Pairs compare by distance, then by id. For a level 10 player, id 5 at level 12 and id 3 at
    // level 8 are both 2 away, and id 3 comes first.
    std::stable_sort(candidates.begin(), candidates.end());
    std::vector<int64_t> ids;
    for (size_t i = 0; i < candidates.size() && ids.size() < recommended; ++i)
        ids.push_back(candidates[i].second);
    Routes::Reply reply;
    reply.data["user_list"] = userList(ids);
    return reply;
}

// An empty keyword is valid but finds nobody, instead of matching every name.
Routes::Reply GrudgeRoutes::search(const FormParams& params, int64_t self) {
    const std::string keyword = params.getOr("keyword", "");
    const auto units = plainTextUnits(keyword);
    if (!units) return fail(Refusal::badKeyword);
    if (*units > maxKeywordUnits) return fail(Refusal::badKeyword);
    std::vector<int64_t> ids;
    if (!keyword.empty())
        for (const auto& [id, name] : _store.playerNames()) {
            if (ids.size() >= found) break;
            // The match is byte for byte and may sit anywhere in the name, so upper and lower case
            // differ.
            if (id != self && name.find(keyword) != std::string::npos) ids.push_back(id);
        }
    Routes::Reply reply;
    reply.data["user_list"] = userList(ids);
    return reply;
}

// Asks a player for friendship. An ordinary player only receives a kind 1 message, and the friends
// lists stay as they are until acceptFriend; a rival becomes a friend at once.
Routes::Reply GrudgeRoutes::requestFriend(const FormParams& params, int64_t self, int64_t now) {
    Refusal error = Refusal::badParameters;
    const auto target = other(params, "receiver_userid", self, error);
    if (!target) return fail(error);
    auto mine = load(self);
    auto theirs = load(*target);
    if (!mine || !theirs) return fail(Refusal::noSuchPlayer);
    if (holds((*mine)["grudge"]["friends"], *target)) return fail(Refusal::alreadyFriends);
    // Looks both ways: an own request still waiting there, or one from the target waiting here,
    // which is to be accepted instead. The greeting counts too, so the rival who sent it cannot be
    // asked while it waits.
    if (pendingFrom(*theirs, self) || pendingFrom(*mine, *target))
        return fail(Refusal::friendRequestWaiting);
    if (RivalPlayers::inRange(*target) && _rivals.rival(*target)) {
        // A rival takes every request at once and says so.
        part(*mine, "friends").push_back(*target);
        // Only the own list was checked above, so the other side is checked here to keep out a
        // duplicate.
        if (!holds((*theirs)["grudge"]["friends"], self)) part(*theirs, "friends").push_back(self);
        addMessage(*mine, self, *target, 0, kAccepted, now);
    } else {
        addMessage(*theirs, *target, self, 1, kGreeting, now);
    }
    // Both copies are saved in either case, which also keeps a greeting that load may have added
    // to them.
    save(self, *mine);
    save(*target, *theirs);
    return Routes::Reply{};
}

// Turns a waiting request into a friendship on both sides. The message stays in the list as kind
// 2, so accepting it a second time ends in noSuchMessage.
Routes::Reply GrudgeRoutes::acceptFriend(const FormParams& params, int64_t self, int64_t) {
    const auto id = grudgeId(params.get("msg_id"));
    if (!id) return fail(Refusal::badParameters);
    auto mine = load(self);
    if (!mine) return fail(Refusal::noPlayerYet);
    Json* message = nullptr;
    for (auto& m : part(*mine, "messages"))
        if (JsonFields::integer(m, "msg_id") == *id) message = &m;
    if (!message) return fail(Refusal::noSuchMessage);
    const int64_t kind = JsonFields::integer(*message, "mtype");
    if (kind != 1 && kind != 3) return fail(Refusal::noSuchMessage);
    const int64_t sender = JsonFields::integer(*message, "sender");
    // A message from self is refused before loading, as two copies of the same state would
    // overwrite each other.
    auto theirs = sender == self ? std::nullopt : load(sender);
    if (!theirs) return fail(Refusal::noSuchPlayer);
    (*message)["mtype"] = 2;
    if (!holds((*mine)["grudge"]["friends"], sender)) part(*mine, "friends").push_back(sender);
    if (!holds((*theirs)["grudge"]["friends"], self)) part(*theirs, "friends").push_back(self);
    save(self, *mine);
    save(sender, *theirs);
    return Routes::Reply{};
}

// The request is removed entirely and its sender gets no message about it.
Routes::Reply GrudgeRoutes::refuseFriend(const FormParams& params, int64_t self) {
    const auto id = grudgeId(params.get("msg_id"));
    if (!id) return fail(Refusal::badParameters);
    auto mine = load(self);
    if (!mine) return fail(Refusal::noPlayerYet);
    Json& list = part(*mine, "messages");
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (JsonFields::integer(*it, "msg_id") != *id) continue;
        const int64_t kind = JsonFields::integer(*it, "mtype");
        if (kind != 1 && kind != 3) return fail(Refusal::noSuchMessage);
        // Erasing invalidates the iterator and the loop's end, so the method must return without
        // another step.
        list.erase(it);
        save(self, *mine);
        return Routes::Reply{};
    }
    return fail(Refusal::noSuchMessage);
}

// Only the receiver's state is loaded and saved. If the receiver is new, load puts the greeting in
// first as id 1, and this message becomes id 2.
Routes::Reply GrudgeRoutes::sendMessage(const FormParams& params, int64_t self, int64_t now) {
    Refusal error = Refusal::badParameters;
    const auto target = other(params, "receiver_userid", self, error);
    if (!target) return fail(error);
    const std::string content = params.getOr("content", "");
    const auto units = plainTextUnits(content);
    if (!units) return fail(Refusal::messageBadCharacters);
    if (*units == 0) return fail(Refusal::messageEmpty);
    if (*units > maxMessageUnits)
        return fail(Refusal::messageTooLong, std::to_string(maxMessageUnits));
    auto theirs = load(*target);
    if (!theirs) return fail(Refusal::noSuchPlayer);
    addMessage(*theirs, *target, self, 0, content, now);
    save(*target, *theirs);
    return Routes::Reply{};
}

// Ends the friendship on both sides. Only the own list decides whether there is one; dropping self
// from the other list does nothing if it is absent.
Routes::Reply GrudgeRoutes::deleteFriend(const FormParams& params, int64_t self) {
    Refusal error = Refusal::badParameters;
    const auto target = other(params, "f_userid", self, error);
    if (!target) return fail(error);
    auto mine = load(self);
    auto theirs = load(*target);
    if (!mine || !theirs) return fail(Refusal::noSuchPlayer);
    if (!holds((*mine)["grudge"]["friends"], *target)) return fail(Refusal::notFriends);
    drop(part(*mine, "friends"), *target);
    drop(part(*theirs, "friends"), self);
    save(self, *mine);
    save(*target, *theirs);
    return Routes::Reply{};
}

Routes::Reply GrudgeRoutes::addEnemy(const FormParams& params, int64_t self) {
    Refusal error = Refusal::badParameters;
    const auto target = other(params, "enemy_userid", self, error);
    if (!target) return fail(error);
    auto mine = load(self);
    if (!mine) return fail(Refusal::noPlayerYet);
    Json& list = part(*mine, "enemies");
    // Checked before the limit, so a player already listed gives alreadyEnemy even when the list
    // is full.
    if (holds(list, *target)) return fail(Refusal::alreadyEnemy);
    if (list.size() >= maxEnemies) return fail(Refusal::enemiesFull, std::to_string(maxEnemies));
    list.push_back(*target);
    save(self, *mine);
    return Routes::Reply{};
}

// Parses the id itself instead of calling other, so an enemy who is no longer in the store can
// still be removed.
Routes::Reply GrudgeRoutes::deleteEnemy(const FormParams& params, int64_t self) {
    const auto target = grudgeId(params.get("enemy_userid"));
    if (!target) return fail(Refusal::badParameters);
    if (*target == self) return fail(Refusal::notYourself);
    auto mine = load(self);
    if (!mine) return fail(Refusal::noPlayerYet);
    Json& list = part(*mine, "enemies");
    if (!holds(list, *target)) return fail(Refusal::notEnemy);
    drop(list, *target);
    save(self, *mine);
    return Routes::Reply{};
}

}  // namespace tools::server

// The hooks of the routes table (members of Routes, kept beside the routes they serve).
namespace tools::server {

// The object lives for one call, so the time given to its constructor and the time given to handle
// are the same.
Routes::Reply Routes::grudge(size_t route, const FormParams& params, int64_t now,
                             Session& session) {
    GrudgeRoutes grudgeRoutes(_store, _rivals, _seed, now);
    auto reply = grudgeRoutes.handle(GrudgeRoutes::routes().at(route), params, session.userId, now);
    return reply ? *reply : fail(Refusal::routeNotServed);
}

// The index sequence needs a compile-time count while the list is built at run time, so the two
// are compared first. Without the check a shorter list would be indexed past its end and a longer
// one would leave routes unregistered.
void Routes::addGrudgeRoutes() {
    constexpr size_t count = 12;
    if (GrudgeRoutes::routes().size() != count)
        throw std::logic_error("the friends routes and their handlers differ in number");
    [this]<size_t... I>(std::index_sequence<I...>) {
        ((_handlers[GrudgeRoutes::routes()[I]] = {&Routes::grudgeRoute<I>, true}), ...);
    }(std::make_index_sequence<count>());
}

}  // namespace tools::server
