/*
 * Builds the JSON state of a new player, and the single cards, equipment pieces and skills that
 * can be added to a state afterwards. A new state starts from a leader checked against the
 * configured choices, then gains a deck, spare cards, equipment, skills, items and fragments from
 * the config tables, and has its card values refreshed last. The random picks share one generator,
 * so their order (leader, deck, skill) is part of the result. Later additions take their ids from
 * counters kept in the state. The grant after the tutorial works on that same state, once per
 * player, and relies on the starting weapon being piece 1.
 */
#include "NewPlayer.h"

#include "BattleRewards.h"
#include "CardRoutes.h"
#include "CardValues.h"

#include "JsonFields.h"
#include "PlayerState.h"
#include "SkillRoutes.h"
#include "tools/gamedata/ConfigBuilder.h"
#include "tools/gamedata/Rng.h"

#include <algorithm>
#include <string_view>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;
using tools::gamedata::Rng;

// A missing id, or a row that is not an object, gives a shared empty object, so callers can read
// fields without a check. The result is a reference into the table and lasts only as long as the
// table does.
const Json& row(const Json& table, int64_t id) {
    static const Json none = Json::object();
    auto it = table.find(std::to_string(id));
    return it == table.end() || !it->is_object() ? none : *it;
}

// A rarity stored as text passes through unchanged, and a number is turned into its letter. A
// number outside 1 to 4 gives an empty string, which fails the later tests for "C" and "D".
std::string pieceLetterOf(const Json& rarity) {
    if (rarity.is_string()) return rarity.get<std::string>();
    const int64_t code = JsonFields::toInteger(rarity);
    return code >= 1 && code <= 4
               ? tools::gamedata::ConfigBuilder::rarityLetter(static_cast<int>(code))
               : std::string();
}

// The potential a new card starts with: what its rarity's first breakthrough stage gives
// ("card_merge" "upgrade" "potence"[1]: D 5, C 10, B 15, A 20 in the generated table).
int64_t startingPotential(const ConfigFiles& config, const Json& cardRow) {
    // The rules are keyed by the rarity code written as text, hence the conversion.
    const Json& rule = JsonFields::member(JsonFields::member(config.table("card_merge"), "upgrade"),
                                          std::to_string(rarityCode(cardRow)).c_str());
    const Json& stages = JsonFields::member(rule, "potence");
    if (!stages.is_array() || stages.size() < 2) return 0;
    // The clamp keeps a negative or huge table value from reaching the card.
    return std::clamp<int64_t>(JsonFields::toInteger(stages[1]), 0, 1000000);
}

// Makes a level 1 card without touching any state. The cid is this one card's number, while cardId
// names the row it is built from. An id without a row still gives a card, so callers check the id
// beforehand.
Json card(const ConfigFiles& config, int64_t cid, int64_t userId, int32_t cardId, int64_t now) {
    const Json& r = row(config.table("cards"), cardId);
    // The four stats sit under "attr"."base" in some rows and directly on the row in others. The
    // contains tests must come first, because operator[] on a const object requires the key to
    // exist.
    const Json& base = r.contains("attr") && r["attr"].is_object() && r["attr"].contains("base")
                           ? r["attr"]["base"]
                           : r;
    Json c;
    c["cid"] = cid;
    c["userId"] = userId;
    c["cardId"] = cardId;
    c["exp"] = 0;
    c["nextExp"] = 100;
    c["totalExp"] = 0;
    c["level"] = 1;
    // The stats and their base copies start equal, both read from the same place.
    for (const char* stat : {"hp", "atk", "def", "wis"}) c[stat] = integer(base, stat);
    c["baseHp"] = integer(base, "hp");
    c["baseAtk"] = integer(base, "atk");
    c["baseDef"] = integer(base, "def");
    c["baseWis"] = integer(base, "wis");
    c["money"] = integer(r, "price");
    c["agi"] = integer(r, "baseAgi");
    c["potence"] = startingPotential(config, r);
    c["skillId"] = integer(r, "skillId1");
    // The own skill's (talent's) value starts at its template's.
    c["property"] = SkillRoutes::templateValue(config, integer(r, "skillId1"));
    c["BSkillId1"] = 0;
    c["BSkillId2"] = 0;
    // Slots 2 and 3 mirror the skills worn in the two skill slots: none yet.
    c["skillId2"] = 0;
    c["skillId3"] = 0;
    // Only the card's own skill has a level at the start; slots 2 and 3 hold no skill and so stay
    // at level 0.
    c["skillLevel"] = 1;
    c["skillLevel2"] = 0;
    c["skillLevel3"] = 0;
    c["skillExp"] = 0;
    c["skillExp2"] = 0;
    c["skillExp3"] = 0;
    c["skillMoney"] = 100;
    c["skillMoney2"] = 0;
    c["skillMoney3"] = 0;
    // Each slot gets four fields, for example "weapon", "weaponTypeId", "weaponLevel" and
    // "weaponMoney". A 0 in the first marks the slot as empty, which the grant after the tutorial
    // tests before it fills the weapon slot.
    for (const char* slot : {"weapon", "armor", "adorn"}) {
        const std::string s = slot;
        c[s] = 0;
        c[s + "TypeId"] = 0;
        c[s + "Level"] = 0;
        c[s + "Money"] = 0;
    }
    c["breach"] = 0;
    c["createdAt"] = now;
    c["updatedAt"] = now;
    return c;
}

// The belonging value is the cid of the card that wears the piece, or 0 for a piece in store. The
// id is written twice, as "id" and "cId", and the two must agree.
Json equipmentOf(const Json& equipments, int64_t id, int64_t userId, int32_t typeId,
                 int64_t belonging, int64_t now) {
    const Json& r = row(equipments, typeId);
    Json e;
    e["id"] = id;
    e["cId"] = id;
    e["userId"] = userId;
    e["eqTypeId"] = typeId;
    // The value call throws on anything but an object; row gives an object even for an unknown
    // type, so the text is then just empty.
    e["name"] = r.value("name", "");
    e["description"] = r.value("description", "");
    e["level"] = 1;
    e["rarity"] = pieceLetterOf(r.contains("rarity") ? r["rarity"] : Json());
    e["type"] = integer(r, "type");
    e["improve"] = integer(r, "improve");
    e["nextImprove"] = integer(r, "nextImprove");
    e["money"] = integer(r, "money");
    e["property"] = r.contains("property") ? r["property"] : Json::object();
    e["salePrice"] = integer(r, "salePrice");
    e["upgradePrice"] = integer(r, "upgradePrice");
    e["belonging"] = belonging;
    e["createdAt"] = now;
    e["updatedAt"] = now;
    return e;
}

// The first id of the table (in key order) that matches, or 0.
int32_t firstOfType(const Json& equipments, int64_t type) {
    // The id comes from the row's own "id" field, not from the key. Callers take 0 to mean that
    // the table has no such piece.
    for (const auto& [key, r] : equipments.items())
        if (r.is_object() && integer(r, "type") == type)
            return static_cast<int32_t>(integer(r, "id"));
    return 0;
}

// The first weapon of the table (in key order) of rarity "C" or "D" other than the one given, or 0.
int32_t firstCommonWeapon(const Json& equipments, int32_t other) {
    for (const auto& [key, r] : equipments.items()) {
        if (!r.is_object() || integer(r, "type") != 1) continue;
        const auto id = static_cast<int32_t>(integer(r, "id"));
        const std::string letter = pieceLetterOf(r.contains("rarity") ? r["rarity"] : Json());
        // Leaving out the given id matters when the starting weapon is itself common: the search
        // then goes on to the next one instead of handing out the same weapon twice.
        if (id != other && (letter == "C" || letter == "D")) return id;
    }
    return 0;
}

}  // namespace

// The piece comes back in store and is not added to a state; the caller supplies an id that is
// still free, such as one from newPieceId.
Json NewPlayer::equipmentPiece(const ConfigFiles& config, int64_t id, int64_t userId,
                               int32_t typeId, int64_t now) {
    return equipmentOf(config.table("equipments"), id, userId, typeId, 0, now);
}

// Unlike addCard, this neither numbers the card, nor refreshes its values, nor puts it in a state.
Json NewPlayer::cardPiece(const ConfigFiles& config, int64_t cid, int64_t userId, int32_t cardId,
                          int64_t now) {
    return card(config, cid, userId, cardId, now);
}

// Numbers, builds, refreshes and appends a card. The returned card is a copy, so changing it
// afterwards does not change the one in the state.
Json NewPlayer::addCard(const ConfigFiles& config, Json& state, int32_t cardId, int64_t now) {
    // The number first: it writes "card_seq", which would move a reference into the state.
    const int64_t cid = CardRoutes::newCid(state);
    const int64_t userId = integer(JsonFields::member(state, "user_info"), "userid");
    Json made = card(config, cid, userId, cardId, now);
    CardValues::refreshCard(config, state, made);
    // A missing list is created here as null, and anything that is not an array is replaced by an
    // empty one before the append.
    Json& cards = state["user_cards"];
    if (!cards.is_array()) cards = Json::array();
    cards.push_back(made);
    return made;
}

namespace {

// Skills have their own number sequence; any other list name falls to the equipment one.
const char* pieceCounter(std::string_view list) {
    return list == "skills_list" ? "skill_seq" : "equip_seq";
}

// Takes the larger of the counter and the highest id in the list. With a counter of 4 and pieces
// 1, 2 and 5 it gives 5; with a counter of 7 and the same pieces it gives 7, so the number of a
// removed piece is not used again.
int64_t highestPiece(const Json& state, const char* list) {
    int64_t last = std::max<int64_t>(0, integer(state, pieceCounter(list)));
    const Json& pieces = JsonFields::member(state, list);
    // Skills are kept in an array and equipment in an object keyed by id; looping over either
    // gives the pieces themselves.
    if (pieces.is_array() || pieces.is_object())
        for (const Json& piece : pieces) last = std::max(last, integer(piece, "id"));
    return last;
}

}  // namespace

// Reserves the next id and stores it at once, so a second call gives another id even if the first
// piece has not been added yet. With pieces 1 to 4 and no counter, the result is 5.
int64_t NewPlayer::newPieceId(Json& state, const char* list) {
    // The limit is applied before adding 1, so the id can reach maxValue but not pass it.
    const int64_t id = std::min(highestPiece(state, list), BattleFighters::maxValue - 1) + 1;
    state[pieceCounter(list)] = id;
    return id;
}

// Writes the counters a state lacks and leaves existing ones alone. It has to run before pieces
// are removed: if piece 4 of 4 goes first, the counter starts at 3 and 4 is given out again.
void NewPlayer::notePieceCounters(Json& state) {
    if (!state.is_object()) return;
    for (const char* list : {"equipments_list", "skills_list"})
        if (!state.contains(pieceCounter(list)))
            state[pieceCounter(list)] = highestPiece(state, list);
}

Json NewPlayer::skillPiece(const ConfigFiles& config, int64_t id, int32_t skillId) {
    const Json& r = row(config.table("skill"), skillId);
    // Every skill starts at its template's value, in the shape the skill list holds it: a
    // strengthening skill's (type 3) as {"rate": n}.
    const int64_t value = SkillRoutes::templateValue(config, skillId);
    // Each inner pair begins with a string, which is what makes the library read the braces as an
    // object and not as an array. For a value of 15, "property" is {"rate": 15} for type 3 and
    // plain 15 otherwise.
    return Json{{"id", id},
                {"skillId", skillId},
                {"level", 1},
                {"exp", 0},
                {"baseProperty", integer(r, "baseProperty")},
                {"attr", integer(r, "attr")},
                {"rarity", pieceLetterOf(r.contains("rarity") ? r["rarity"] : Json())},
                {"type", integer(r, "type")},
                {"name", r.value("name", "")},
                {"comment", r.value("comment", "")},
                {"belonging", 0},
                {"money", integer(r, "money")},
                {"property", integer(r, "type") == 3 ? Json{{"rate", value}} : Json(value)}};
}

// Reads the leader choices from "create_user"."choose_camp", where each camp key holds an array of
// texts with the card id after "##". An entry such as "x##12" gives card 12. Malformed entries are
// skipped, and a missing section gives an empty list, which create reports as an error.
std::vector<NewPlayer::Leader> NewPlayer::leaders(const ConfigFiles& config) {
    std::vector<Leader> result;
    const Json& cards = config.table("cards");
    const Json& base = config.table("baseConfig");
    if (!base.contains("create_user") || !base["create_user"].is_object()) return result;
    const Json& createUser = base["create_user"];
    if (!createUser.contains("choose_camp") || !createUser["choose_camp"].is_object())
        return result;
    for (const auto& [camp, entries] : createUser["choose_camp"].items()) {
        if (!entries.is_array()) continue;
        for (const auto& entry : entries) {
            if (!entry.is_string()) continue;
            const std::string text = entry.get<std::string>();
            const size_t sep = text.find("##");
            if (sep == std::string::npos) continue;
            Leader leader;
            // std::stoi throws when no digits follow the mark or the number does not fit an int;
            // that loses only the one entry.
            try {
                leader.cardId = std::stoi(text.substr(sep + 2));
            } catch (const std::exception&) {
                continue;
            }
            leader.camp = static_cast<int32_t>(integer(row(cards, leader.cardId), "camp"));
            // The camp on the card's own row comes first. The config key decides only when the row
            // gives 0: "hy" means 1 and any other key means 2.
            if (leader.camp == 0) leader.camp = camp == "hy" ? 1 : 2;
            result.push_back(leader);
        }
    }
    return result;
}

// On failure this sets the error text and returns an empty object; on success it leaves the error
// text as it was, so the caller should clear it beforehand.
Json NewPlayer::create(const ConfigFiles& config, uint64_t seed, int64_t userId,
                       const std::string& name, int32_t cardId, int64_t now, std::string& error) {
    const auto choices = leaders(config);
    if (choices.empty()) {
        error = "the server's configuration names no leader cards";
        return Json::object();
    }
    // The same seed and user id start the same sequence, and two users under one seed start from
    // different values. The multiplication wraps at 64 bits, which is well defined for unsigned
    // numbers.
    Rng rng(seed * 0x100000001B3ull ^ static_cast<uint64_t>(userId));
    Leader leader;
    // A cardId of 0 asks for a random leader. A named leader uses up no draw, so the deck picks
    // that follow start one step earlier in the sequence.
    if (cardId != 0) {
        auto it = std::find_if(choices.begin(), choices.end(),
                               [cardId](const Leader& l) { return l.cardId == cardId; });
        if (it == choices.end()) {
            error = "card " + std::to_string(cardId) + " is not a leader card";
            return Json::object();
        }
        leader = *it;
    } else {
        leader =
            choices[static_cast<size_t>(rng.range(0, static_cast<int32_t>(choices.size()) - 1))];
    }

    const Json& cards = config.table("cards");
    const Json& equipments = config.table("equipments");
    const Json& skills = config.table("skill");

    // Two more cards of the leader's camp, drawn from the common ones.
    std::vector<int32_t> pool;
    for (const auto& [key, r] : cards.items()) {
        if (!r.is_object() || integer(r, "camp") != leader.camp) continue;
        const std::string letter = pieceLetterOf(r.contains("rarity") ? r["rarity"] : Json());
        const auto id = static_cast<int32_t>(integer(r, "id"));
        // The leader is kept out of the pool so that it cannot be dealt a second time.
        if ((letter == "D" || letter == "C") && id != leader.cardId) pool.push_back(id);
    }
    std::vector<int32_t> deck{leader.cardId};
    for (int i = 0; i < 2 && !pool.empty(); ++i) {
        const auto at = static_cast<size_t>(rng.range(0, static_cast<int32_t>(pool.size()) - 1));
        deck.push_back(pool[at]);
        // Removing the drawn card prevents a repeat and leaves in the pool only cards not yet
        // dealt, which the spare cards and fragments below depend on. A pool of one gives a deck
        // of two cards, an empty pool the leader alone.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }

    Json state = Json::object();
    Json info;
    info["userid"] = userId;
    info["openid"] = userId;
    info["name"] = name;
    info["money"] = 20000;
    info["coin"] = 5000;
    info["energy"] = PlayerState::maxEnergy;
    info["power"] = PlayerState::maxPower;
    info["myCardId"] = leader.cardId;
    info["vipLevel"] = 0;
    info["prestige"] = 0;
    info["titleId"] = 0;
    info["createdAt"] = now;
    info["updatedAt"] = now;
    info["last_salary"] = "";
    info["level"] = 1;
    info["exp"] = 0;
    info["camp"] = leader.camp;
    info["guide"] = 0;
    state["user_info"] = info;
    state["energy_since"] = now;
    state["power_since"] = now;
    state["user_formations"] = Json{{"1", Json{{"id", 1}, {"level", 1}}}};

    Json deckInfo = Json::object();
    // The eight places hold card ids, not cids. A deck of three fills "cardId1" to "cardId3" and
    // puts 0 in the other five.
    for (size_t place = 0; place < 8; ++place)
        deckInfo["cardId" + std::to_string(place + 1)] = place < deck.size() ? deck[place] : 0;
    state["deck_info"] = deckInfo;

    Json userCards = Json::array();
    // The cids follow deck order from 1, so the leader is cid 1.
    for (size_t i = 0; i < deck.size(); ++i)
        userCards.push_back(card(config, static_cast<int64_t>(i + 1), userId, deck[i], now));

    // Practice: two spare cards of the camp outside the line-up, so that a new player has
    // cards to feed.
    for (int i = 0; i < 2 && pool.size() > 1; ++i) {
        // Numbering goes on from the list's size, so after three deck cards the spares get 4 and
        // 5. The loop stops while one card is left in the pool, which keeps an unowned card for
        // the fragments. Taking from the back uses no random draw.
        userCards.push_back(
            card(config, static_cast<int64_t>(userCards.size() + 1), userId, pool.back(), now));
        pool.pop_back();
    }

    // Each piece below has a fixed id equal to its key, even when an earlier one is absent from
    // the table. The grant after the tutorial looks for the starting weapon under "1".
    const int32_t weapon = firstOfType(equipments, 1);
    const int32_t armour = firstOfType(equipments, 2);
    Json equipmentList = Json::object();
    // The starting weapon is kept in store, not worn: the tutorial's equipment choice puts on
    // the weapon its second fight drops.
    if (weapon != 0) equipmentList["1"] = equipmentOf(equipments, 1, userId, weapon, 0, now);
    if (armour != 0) equipmentList["2"] = equipmentOf(equipments, 2, userId, armour, 0, now);
    // The equipment office: a second weapon (a common one, to sell or to swap in) and an
    // adornment, both in store.
    const int32_t spareWeapon = firstCommonWeapon(equipments, weapon);
    if (spareWeapon != 0)
        equipmentList["3"] = equipmentOf(equipments, 3, userId, spareWeapon, 0, now);
    const int32_t adornment = firstOfType(equipments, 3);
    if (adornment != 0) equipmentList["4"] = equipmentOf(equipments, 4, userId, adornment, 0, now);
    // The counter starts at the last cid handed out, 5 for five cards, so later cards do not reuse
    // a number.
    state["card_seq"] = static_cast<int64_t>(userCards.size());
    state["user_cards"] = userCards;
    state["equipments_list"] = equipmentList;

    Json skillList = Json::array();
    {
        // One random skill gets id 1 and goes in before the starter skills are added. An empty
        // table skips the draw, since there would be nothing to index.
        std::vector<int32_t> ids;
        for (const auto& [key, r] : skills.items())
            if (r.is_object()) ids.push_back(static_cast<int32_t>(integer(r, "id")));
        if (!ids.empty()) {
            const int32_t skillId =
                ids[static_cast<size_t>(rng.range(0, static_cast<int32_t>(ids.size()) - 1))];
            skillList.push_back(skillPiece(config, 1, skillId));
        }
    }
    // Three free skills to strengthen one with the others.
    SkillRoutes::addStarterSkills(config, skillList);
    state["skills_list"] = skillList;

    const Json& items = config.table("items");
    Json userItems = Json::object();
    // Pairs of item id and count; the entry is keyed by the id as text, so the first pair gives
    // "1025" with "num" 2.
    for (auto [itemId, num] :
         {std::pair<int32_t, int32_t>{1025, 2}, {1026, 2}, {1004, 1}, {1008, 1}, {1013, 1}}) {
        const Json& r = row(items, itemId);
        // An item the table does not have is left out instead of being stored without a name or
        // type.
        if (r.empty()) continue;
        userItems[std::to_string(itemId)] = Json{{"itemId", itemId},
                                                 {"userId", userId},
                                                 {"num", num},
                                                 {"type", integer(r, "type")},
                                                 {"name", r.value("name", "")},
                                                 {"comment", r.value("comment", "")},
                                                 {"money", integer(r, "money")},
                                                 {"inbag", 1},
                                                 {"createdAt", now},
                                                 {"updatedAt", now}};
    }
    // Potential medicine for the first training runs.
    if (const Json& r = row(items, 1029); !r.empty())
        userItems["1029"] = Json{{"itemId", 1029},
                                 {"userId", userId},
                                 {"num", 10},
                                 {"type", integer(r, "type")},
                                 {"name", r.value("name", "")},
                                 {"comment", r.value("comment", "")},
                                 {"money", integer(r, "money")},
                                 {"inbag", 1},
                                 {"createdAt", now},
                                 {"updatedAt", now}};
    state["user_items"] = userItems;
    // Fragments: some of the leader (toward its first breakthrough) and of a common card of the
    // camp that the player does not own (toward recruiting it).
    Json shadow = Json::array();
    shadow.push_back(Json{{"cardId", leader.cardId}, {"amount", 5}});
    // The front of the pool is still unowned here, because the spare cards were taken from the
    // back and the last one was left.
    if (!pool.empty()) shadow.push_back(Json{{"cardId", pool.front()}, {"amount", 10}});
    // The leader's fragments reach its first breakthrough.
    {
        const std::string letter = pieceLetterOf(row(cards, leader.cardId).contains("rarity")
                                                     ? row(cards, leader.cardId)["rarity"]
                                                     : Json());
        // Turns the letter back into the code that keys the merge rules: D is 1, C is 2, B is 3
        // and A is 4. Any other rarity gives 0.
        const int64_t code =
            letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'D' ? 'D' - letter[0] + 1 : 0;
        const Json& rule =
            JsonFields::member(JsonFields::member(config.table("card_merge"), "upgrade"),
                               std::to_string(code).c_str());
        const Json& perStage = JsonFields::member(rule, "amount");
        const double need = perStage.is_number() ? perStage.get<double>() : 0;
        // Entry 0 is the leader's, pushed first. The amount is at least 5: a need of 3 gives 5 and
        // a need of 12.5 gives 12. The clamp comes before the cast because converting a double too
        // large for the integer type is undefined.
        shadow[0]["amount"] =
            std::max<int64_t>(5, static_cast<int64_t>(std::clamp(need, 0.0, 1e6)));
    }
    state["user_cards_shadow"] = shadow;
    state["equipment_paper"] = Json::object();
    state["skill_block_list"] = Json::array();
    state["user_block_items"] = Json::object();
    // This comes last so that cards, equipment and skills are all in place when the card values
    // are worked out.
    CardValues::refresh(config, state);
    return state;
}

// The card office's grant after the tutorial.
void NewPlayer::grantAfterTutorial(const ConfigFiles& config, Json& state, int64_t now) {
    if (!state.is_object() || integer(state, "tutorial_grant") != 0) return;
    // The flag is set before the work because the weapon step below has several early returns;
    // whichever is taken, the cards and items are not granted again.
    state["tutorial_grant"] = 1;
    // Every key the grant writes exists before references into the state are taken: a key
    // added later would move the others.
    if (!state.contains("card_seq")) state["card_seq"] = 0;
    if (!state["user_cards"].is_array()) state["user_cards"] = Json::array();
    if (!state["user_cards_shadow"].is_array() && !state["user_cards_shadow"].is_object())
        state["user_cards_shadow"] = Json::array();
    if (!state["user_items"].is_object()) state["user_items"] = Json::object();
    // An ordered_json object keeps its members in a vector, so these references hold only while no
    // key is added to the state.
    Json& cards = state["user_cards"];
    Json& shadow = state["user_cards_shadow"];
    // The list is captured by reference, so the later fragment step also counts the cards granted
    // in between as owned.
    auto owned = [&cards](int64_t cardId) {
        return std::any_of(cards.begin(), cards.end(), [cardId](const Json& c) {
            return c.is_object() && integer(c, "cardId") == cardId;
        });
    };
    auto hasFragments = [&shadow](int64_t cardId) {
        return std::any_of(shadow.begin(), shadow.end(), [cardId](const Json& e) {
            return e.is_object() && integer(e, "cardId") == cardId;
        });
    };
    const Json& info = JsonFields::member(state, "user_info");
    const int64_t camp = integer(info, "camp");
    const int64_t userId = integer(info, "userid");
    // The first common cards of the camp that are neither owned nor being collected.
    std::vector<int32_t> picks;
    for (const auto& [key, r] : config.table("cards").items()) {
        // Picks follow table order with no random draw, so the same table and the same holdings
        // give the same two cards.
        if (picks.size() == 2) break;
        if (!r.is_object() || integer(r, "camp") != camp) continue;
        const std::string letter = pieceLetterOf(r.contains("rarity") ? r["rarity"] : Json());
        const auto id = static_cast<int32_t>(integer(r, "id"));
        if ((letter == "D" || letter == "C") && id > 0 && !owned(id) && !hasFragments(id))
            picks.push_back(id);
    }
    const Json& levels = config.table("levelConfig");
    for (size_t i = 0; i < picks.size(); ++i) {
        Json card = cardPiece(config, CardRoutes::newCid(state), userId, picks[i], now);
        // The second pick is raised with the sum of the table's values for levels 1 to 4, enough
        // for level 5 if each is the step to the next level. Values of 100, 200, 300 and 400 would
        // give 1000; negative ones count as 0. The first pick stays as built.
        if (i == 1) {
            int64_t exp = 0;
            for (int level = 1; level < 5; ++level)
                exp += std::max<int64_t>(0, integer(levels, std::to_string(level).c_str()));
            // The experience goes in while the card is still a local value, so no reference into
            // the card list is held when the append moves its elements.
            BattleRewards::addCardExp(config, state, card, exp);
        }
        cards.push_back(std::move(card));
    }
    BattleRewards::addItem(config, state, CardRoutes::highMedicine, 1, now);
    BattleRewards::addItem(config, state, CardRoutes::commonMedicine, 2, now);
    for (auto& entry : shadow) {
        // Raises fragments of unowned cards to what recruiting needs and does not lower them: with
        // a need of 30, 10 becomes 30 and 40 stays. Owned cards, the leader among them, are passed
        // over.
        if (!entry.is_object() || owned(integer(entry, "cardId"))) continue;
        const int64_t need = CardRoutes::recruitNeed(config, integer(entry, "cardId"));
        if (integer(entry, "amount") < need) entry["amount"] = need;
    }
    // The leader takes up the starting weapon, kept in store through the tutorial, when its
    // weapon slot is empty and no card wears the piece.
    auto pieces = state.find("equipments_list");
    if (pieces == state.end() || !pieces->is_object() || !pieces->contains("1")) return;
    Json& weapon = (*pieces)["1"];
    // A piece that is not a weapon, or that some card already wears, is left as it is.
    if (!weapon.is_object() || integer(weapon, "type") != 1 || integer(weapon, "belonging") != 0)
        return;
    // This points into the card list, so no card may be added between finding the leader and
    // writing its slot.
    Json* leader = nullptr;
    for (auto& card : cards) {
        if (!card.is_object()) continue;
        // The loop goes on after the leader is found because any card wearing piece 1 ends the
        // step, even when the piece itself says it is in store.
        if (integer(card, "weapon") == 1) return;
        if (!leader && integer(card, "cardId") == integer(info, "myCardId")) leader = &card;
    }
    if (!leader || integer(*leader, "weapon") != 0) return;
    (*leader)["weapon"] = 1;
    (*leader)["weaponTypeId"] = integer(weapon, "eqTypeId");
    (*leader)["weaponLevel"] = integer(weapon, "level");
    (*leader)["weaponMoney"] = integer(weapon, "money");
    // The link is kept on both sides: the card holds the piece's id, and the piece holds the
    // card's cid, not its cardId. Changing one without the other would leave them in disagreement.
    weapon["belonging"] = integer(*leader, "cid");
    CardValues::refresh(config, state);
}

}  // namespace tools::server
