#include "RivalPlayers.h"

#include "CardValues.h"
#include "JsonFields.h"
#include "NewPlayer.h"
#include "PlayerState.h"
#include "tools/gamedata/Rng.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;
using tools::gamedata::Rng;

// Seeds of the name order and of each rival, apart from the new players' ones.
constexpr uint64_t nameSalt = 0x52495641u;
constexpr uint64_t rivalSalt = 0x4C494E45u;

// The name of position k of the seed's order of every family and given name pair.
std::vector<std::string> nameOrder(uint64_t seed) {
    const auto& family = RivalPlayers::familyNames();
    const auto& given = RivalPlayers::givenNames();
    std::vector<std::string> names;
    names.reserve(family.size() * given.size());
    for (const auto& f : family)
        for (const auto& g : given) names.push_back(f + g);
    Rng rng((seed * 0x9E3779B97F4A7C15ull) ^ nameSalt);
    for (size_t i = names.size() - 1; i > 0; --i) {
        const auto j = static_cast<size_t>(rng.range(0, static_cast<int32_t>(i)));
        std::swap(names[i], names[j]);
    }
    return names;
}

// A card of the template at the level, its values grown as a level's growth makes them.
Json cardAtLevel(const ConfigFiles& config, int64_t cid, int64_t userId, int64_t cardId,
                 int64_t level, int64_t now) {
    Json card = NewPlayer::cardPiece(config, cid, userId, static_cast<int32_t>(cardId), now);
    const Json& row = JsonFields::member(config.table("cards"), std::to_string(cardId).c_str());
    const Json& base = JsonFields::member(JsonFields::member(row, "attr"), "base");
    card["level"] = level;
    card["nextExp"] = std::max<int64_t>(
        0, integer(config.table("levelConfig"), std::to_string(level).c_str()));
    const std::pair<const char*, const char*> stats[] = {
        {"hp", "baseHp"}, {"atk", "baseAtk"}, {"def", "baseDef"}, {"wis", "baseWis"}};
    for (const auto& [stat, baseKey] : stats) {
        const int64_t value = BattleFighters::atLevel(integer(base, stat), level);
        card[stat] = value;
        card[baseKey] = value;
    }
    return card;
}

}  // namespace

const std::vector<std::string>& RivalPlayers::familyNames() {
    static const std::vector<std::string> names{"赵", "钱", "孙", "李", "周", "吴", "郑", "王",
                                                "冯", "陈", "卫", "蒋", "沈", "韩", "杨", "朱",
                                                "秦", "许", "何", "吕", "张", "孔", "曹", "严"};
    return names;
}

const std::vector<std::string>& RivalPlayers::givenNames() {
    static const std::vector<std::string> names{
        "天明", "云飞", "风华", "雷豪", "龙虎", "星河", "月影", "青山", "白石", "金刀", "银锋", "铁山",
        "海天", "火云", "水月", "剑心", "霜影", "雪青", "秋水", "夏光", "长风", "子文", "智信", "道心"};
    return names;
}

RivalPlayers::Rival RivalPlayers::Rival::of(int64_t userId, const Json& state) {
    Rival rival;
    rival.userId = userId;
    rival.id = std::to_string(userId);
    const Json& info = JsonFields::member(state, "user_info");
    const Json& name = JsonFields::member(info, "name");
    rival.name = name.is_string() ? name.get<std::string>() : std::string();
    rival.camp = integer(info, "camp");
    rival.level = integer(info, "level");
    const Json& deck = JsonFields::member(state, "deck_info");
    for (int place = 1; place <= static_cast<int>(BattleFighters::maxFighters); ++place) {
        const int64_t cardId = integer(deck, ("cardId" + std::to_string(place)).c_str());
        if (cardId > 0) rival.lineUp.push_back(cardId);
    }
    return rival;
}

RivalPlayers::RivalPlayers(PlayerStore& store, const ConfigFiles& config)
    : _store(store), _config(config) {}

bool RivalPlayers::inRange(int64_t userId) {
    return userId >= firstId && userId < firstId + maxCount;
}

void RivalPlayers::make(uint64_t seed, int count, int64_t now) {
    if (count < 0 || count > maxCount)
        throw std::invalid_argument("the number of rivals lies within 0 .. " +
                                    std::to_string(maxCount));
    _count = count;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        const int64_t userId = firstId + i;
        if (_store.hasPlayer(userId)) continue;
        if (names.empty()) names = nameOrder(seed);
        // The rival's own place in the order, or the next name nobody holds.
        std::string name;
        for (size_t k = 0; k < names.size() && name.empty(); ++k) {
            const std::string& candidate = names[(static_cast<size_t>(i) + k) % names.size()];
            if (!_store.nameTaken(candidate)) name = candidate;
        }
        if (name.empty()) throw std::runtime_error("the rivals' name lists are used up");
        _store.createReservedAccount(userId, "rival" + std::to_string(userId));
        _store.insertPlayer(userId, name, makeState(seed, userId, name, now));
    }
}

RivalPlayers::Json RivalPlayers::makeState(uint64_t seed, int64_t userId, const std::string& name,
                                           int64_t now) const {
    Rng rng((seed * 0x100000001B3ull) ^ rivalSalt ^ (static_cast<uint64_t>(userId) << 20));
    const int64_t camp = (userId - firstId) % 2 == 0 ? 1 : 2;
    const int64_t level = rng.range(static_cast<int32_t>(lowestLevel), static_cast<int32_t>(highestLevel));
    // Stronger rivals field more cards: 3 at the lowest level, 6 at the highest.
    const size_t size =
        static_cast<size_t>(3 + (level - lowestLevel) * 4 / (highestLevel - lowestLevel + 1));

    std::vector<int64_t> pool;
    for (const auto& [key, row] : _config.table("cards").items())
        if (row.is_object() && integer(row, "camp") == camp && integer(row, "id") > 0)
            pool.push_back(integer(row, "id"));
    std::vector<int64_t> lineUp;
    while (lineUp.size() < size && !pool.empty()) {
        const auto at = static_cast<size_t>(rng.range(0, static_cast<int32_t>(pool.size()) - 1));
        lineUp.push_back(pool[at]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }

    // A player's state as new players have it, with the rival's own cards, level and camp and
    // nothing in store.
    Json info;
    info["userid"] = userId;
    info["openid"] = userId;
    info["name"] = name;
    info["money"] = 0;
    info["coin"] = 0;
    info["energy"] = PlayerState::maxEnergy;
    info["power"] = PlayerState::maxPower;
    info["myCardId"] = lineUp.empty() ? 0 : lineUp.front();
    info["vipLevel"] = 0;
    info["prestige"] = 0;
    info["titleId"] = 0;
    info["createdAt"] = now;
    info["updatedAt"] = now;
    info["last_salary"] = "";
    info["level"] = level;
    info["exp"] = 0;
    info["camp"] = camp;
    info["guide"] = 1;
    Json state = Json::object();
    state["user_info"] = info;
    state["energy_since"] = now;
    state["power_since"] = now;
    state["user_formations"] = Json{{"1", Json{{"id", 1}, {"level", 1}}}};
    Json deck = Json::object();
    for (size_t place = 0; place < BattleFighters::maxFighters; ++place)
        deck["cardId" + std::to_string(place + 1)] = place < lineUp.size() ? lineUp[place] : 0;
    state["deck_info"] = deck;
    Json cards = Json::array();
    for (size_t i = 0; i < lineUp.size(); ++i)
        cards.push_back(cardAtLevel(_config, static_cast<int64_t>(i + 1), userId, lineUp[i],
                                    level, now));
    state["user_cards"] = cards;
    state["card_seq"] = static_cast<int64_t>(lineUp.size());
    state["equipments_list"] = Json::object();
    state["skills_list"] = Json::array();
    state["user_items"] = Json::object();
    state["user_cards_shadow"] = Json::array();
    state["equipment_paper"] = Json::object();
    state["skill_block_list"] = Json::array();
    state["user_block_items"] = Json::object();
    state["tutorial_grant"] = 1;
    CardValues::refresh(_config, state);
    return state;
}

std::optional<RivalPlayers::Json> RivalPlayers::state(int64_t userId) const {
    if (userId < firstId || userId >= firstId + _count) return std::nullopt;
    return _store.player(userId);
}

std::vector<RivalPlayers::Rival> RivalPlayers::list() const {
    std::vector<Rival> rivals;
    for (int i = 0; i < _count; ++i)
        if (auto r = rival(firstId + i)) rivals.push_back(std::move(*r));
    return rivals;
}

std::optional<RivalPlayers::Rival> RivalPlayers::rival(int64_t userId) const {
    auto stored = state(userId);
    if (!stored) return std::nullopt;
    return Rival::of(userId, *stored);
}

std::optional<RivalPlayers::Rival> RivalPlayers::rival(const std::string& id) const {
    int64_t value = 0;
    if (id.empty() || id.size() > 18 || id.front() < '0' || id.front() > '9') return std::nullopt;
    auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
    if (ec != std::errc() || end != id.data() + id.size()) return std::nullopt;
    return rival(value);
}

std::vector<BattleFighter> RivalPlayers::fighters(int64_t userId) const {
    auto stored = state(userId);
    if (!stored) return {};
    return BattleFighters::ofLineUp(_config, *stored);
}

int64_t RivalPlayers::strength(const std::vector<BattleFighter>& fighters) {
    int64_t sum = 0;
    for (const BattleFighter& f : fighters) sum += f.hp + f.atk + f.def + f.wis;
    return sum;
}

std::vector<int64_t> RivalPlayers::byStrength() const {
    std::vector<std::pair<int64_t, int64_t>> ranked;  // (strength, id)
    for (int i = 0; i < _count; ++i) {
        const int64_t id = firstId + i;
        if (_store.hasPlayer(id)) ranked.emplace_back(strength(fighters(id)), id);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<int64_t> ids;
    for (const auto& entry : ranked) ids.push_back(entry.second);
    return ids;
}

}  // namespace tools::server
