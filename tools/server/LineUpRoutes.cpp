/*
 * Stores a player's line-up and what each card wears in the JSON state. Both save routes check
 * their parameters before they write, so a refusal comes before the first change. A worn piece is
 * recorded on two sides, as the wearer's cid in the piece's "belonging" and as the piece's id on
 * the card, and saveCard keeps the two in step. It then copies levels and worth onto the card,
 * refreshes the fighting values and only after that builds the reply.
 */
#include "LineUpRoutes.h"

#include "CardValues.h"
#include "JsonFields.h"
#include "PlayerState.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

// A whole number from 0 up, or nothing.
std::optional<int64_t> parseCount(const std::string& text) {
    int64_t value = 0;
    // Ten digits at most fit easily in 64 bits. from_chars accepts a minus sign, which is why the
    // value is checked against 0 as well.
    if (text.empty() || text.size() > 10) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// The first card whose number under key ("cid" or "cardId") equals value. The pointer reaches into
// the state's own list, so writes through it change the state, and it must not be kept across a
// change to that list.
Json* cardBy(Json& state, const char* key, int64_t value) {
    auto found = state.find("user_cards");
    if (found == state.end() || !found->is_array()) return nullptr;
    Json& cards = *found;
    for (auto& card : cards)
        if (card.is_object() && integer(card, key) == value) return &card;
    return nullptr;
}

Json* skillById(Json& state, int64_t id) {
    auto found = state.find("skills_list");
    if (found == state.end() || !found->is_array()) return nullptr;
    Json& skills = *found;
    for (auto& skill : skills)
        if (skill.is_object() && integer(skill, "id") == id) return &skill;
    return nullptr;
}

// Unlike cards and skills, which are arrays to search, the equipment is an object keyed by the id
// as text: piece 15 is under "15".
Json* equipmentById(Json& state, int64_t id) {
    auto found = state.find("equipments_list");
    if (found == state.end() || !found->is_object()) return nullptr;
    Json& list = *found;
    auto it = list.find(std::to_string(id));
    return it != list.end() && it->is_object() ? &*it : nullptr;
}

struct Slot {
    const char* param;  // also the card's key of the worn piece's id
    bool skill;
    int64_t equipmentType;  // 1 weapon, 2 armour, 3 adornment
};
// The array wanted in saveCard runs parallel to this one, and its check for one skill in both
// places reads indexes 0 and 1, so the two skill slots have to stay first.
constexpr Slot slots[] = {{"bskill1", true, 0},
                          {"bskill2", true, 0},
                          {"weapon", false, 1},
                          {"armor", false, 2},
                          {"adorn", false, 3}};

const char* cardKey(const Slot& slot) {
    // Index 6 is the digit that ends "bskill1" or "bskill2".
    if (slot.skill) return slot.param[6] == '1' ? "BSkillId1" : "BSkillId2";
    return slot.param;
}

// Empties the slot of card that holds the piece.
void takeOff(Json& card, const Slot& slot) {
    // Only the card's side is cleared; the "belonging" of the piece is left to the caller.
    card[cardKey(slot)] = 0;
    if (!slot.skill) {
        card[std::string(slot.param) + "TypeId"] = 0;
        card[std::string(slot.param) + "Level"] = 0;
    }
}

// The card's copies of what it wears, which the price and a rival's view read: the template,
// level and worth of each slot skill and the worth of each piece; 0 for an empty slot.
void mirrorWorn(Json& state, Json& card) {
    for (int k = 1; k <= 2; ++k) {
        const Json* skill = skillById(state, integer(card, k == 1 ? "BSkillId1" : "BSkillId2"));
        // The copies are numbered one higher than the slots: BSkillId1 fills skillId2, and
        // BSkillId2 fills skillId3.
        const std::string n = std::to_string(k + 1);
        card["skillId" + n] = skill ? integer(*skill, "skillId") : 0;
        card["skillLevel" + n] = skill ? integer(*skill, "level") : 0;
        card["skillMoney" + n] = skill ? integer(*skill, "money") : 0;
    }
    for (const Slot& slot : slots) {
        if (slot.skill) continue;
        const Json* piece = equipmentById(state, integer(card, slot.param));
        card[std::string(slot.param) + "Money"] = piece ? integer(*piece, "money") : 0;
    }
}

}  // namespace

int LineUpRoutes::placesAt(const ConfigFiles& config, int64_t level) {
    const Json& rows = JsonFields::member(config.table("baseConfig"), "addCardLv");
    if (!rows.is_array() || rows.empty()) return places;
    // The last matching row wins, so the rows have to stand in rising order of "lv". With rows (lv
    // 1, num 3) and (lv 10, num 5), level 12 ends at 5 and level 9 at 3; a level below the first
    // row leaves 1.
    int64_t open = 1;
    for (const Json& row : rows)
        if (row.is_object() && integer(row, "lv") <= level) open = integer(row, "num");
    return static_cast<int>(std::clamp<int64_t>(open, 1, places));
}

Routes::Reply LineUpRoutes::saveDeck(const ConfigFiles& config, const FormParams& params,
                                     Json& state, int64_t now, int extraPlaces) {
    std::vector<int64_t> deck;
    std::set<int64_t> seen;
    // Places may be left out ("card1", "card3"): the line-up closes up in place order.
    for (int place = 1; place <= places; ++place) {
        const auto text = params.get("card" + std::to_string(place));
        if (!text) continue;
        const auto cardId = parseCount(*text);
        if (!cardId || *cardId == 0 || !cardBy(state, "cardId", *cardId))
            return fail(Refusal::cardNotYours);
        if (!seen.insert(*cardId).second) return fail(Refusal::cardTwiceInLineUp);
        deck.push_back(*cardId);
    }
    if (params.get("card" + std::to_string(places + 1)))
        return fail(Refusal::lineUpTooLong, std::to_string(places));
    if (deck.empty()) return fail(Refusal::lineUpEmpty);
    // The places open with the player's level (a longer line-up would fight with every card).
    // As on the line-up screens, a line-up already longer keeps its length but does not grow.
    int held = 0;
    for (const Json& cardId : PlayerState::deckCards(state))
        held += JsonFields::toInteger(cardId) > 0 ? 1 : 0;
    // With 4 places from the level, 1 extra and 6 cards held, up to 6 cards pass; with 3 held, the
    // limit is 5.
    const int open = std::max(
        placesAt(config, integer(JsonFields::member(state, "user_info"), "level")) + extraPlaces,
        held);
    if (deck.size() > static_cast<size_t>(open))
        return fail(Refusal::lineUpTooLong, std::to_string(open));

    // Working on a copy of the stored object keeps its other members. Places past the end of the
    // new line-up are written as 0, so a shorter one leaves no old card behind: ids 7 and 9 sent
    // as "card1" and "card3" become cardId1 and cardId2, with 0 in the rest.
    Json deckInfo = JsonFields::member(state, "deck_info");
    if (!deckInfo.is_object()) deckInfo = Json::object();
    for (int place = 1; place <= places; ++place)
        deckInfo["cardId" + std::to_string(place)] =
            static_cast<size_t>(place) <= deck.size() ? deck[static_cast<size_t>(place - 1)] : 0;
    state["deck_info"] = deckInfo;

    Routes::Reply reply;
    Json cards = Json::array();
    for (int64_t cardId : deck) cards.push_back(*cardBy(state, "cardId", cardId));
    reply.data["cards"] = cards;
    reply.data["deck_info"] = deckInfo;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply LineUpRoutes::saveCard(const ConfigFiles& config, const FormParams& params,
                                     Json& state, int64_t now) {
    const auto cid = parseCount(params.getOr("cid", ""));
    if (!cid || !cardBy(state, "cid", *cid)) return fail(Refusal::cardNotYours);
    int64_t wanted[std::size(slots)] = {};
    for (size_t i = 0; i < std::size(slots); ++i) {
        const Slot& slot = slots[i];
        // A slot left out of the request counts as 0, which empties it; it does not keep what the
        // card wore there.
        const auto id = parseCount(params.getOr(slot.param, "0"));
        if (!id) return fail(Refusal::badParameters);
        wanted[i] = *id;
        if (*id == 0) continue;
        if (slot.skill && !skillById(state, *id)) return fail(Refusal::skillNotYours);
        if (!slot.skill) {
            Json* piece = equipmentById(state, *id);
            if (!piece) return fail(Refusal::pieceNotYours);
            if (integer(*piece, "type") != slot.equipmentType)
                return fail(Refusal::pieceWrongPlace);
        }
    }
    if (wanted[0] != 0 && wanted[0] == wanted[1]) return fail(Refusal::skillInBothPlaces);

    // Pieces the card wore and no longer wears are free again; pieces worn elsewhere move over.
    Json wareoff = Json::object();
    for (size_t i = 0; i < std::size(slots); ++i) {
        const Slot& slot = slots[i];
        // Looked up anew for each slot; the earlier check of cid guarantees that the card is
        // found.
        Json& card = *cardBy(state, "cid", *cid);
        const int64_t before = integer(card, cardKey(slot));
        if (before != 0 && before != wanted[i]) {
            bool stillWorn = false;
            // A skill that only changes places stays the card's. With 5 in BSkillId1 and 0 and 5
            // wanted, the first slot finds 5 wanted in the second and leaves its "belonging"
            // alone. Ids are compared within one kind only, since a skill and a piece of equipment
            // may share a number.
            for (size_t k = 0; k < std::size(slots); ++k)
                stillWorn = stillWorn || (slots[k].skill == slot.skill && wanted[k] == before);
            Json* piece = slot.skill ? skillById(state, before) : equipmentById(state, before);
            if (piece && !stillWorn) (*piece)["belonging"] = 0;
        }
        if (wanted[i] == 0) {
            takeOff(card, slot);
            continue;
        }
        Json* piece = slot.skill ? skillById(state, wanted[i]) : equipmentById(state, wanted[i]);
        const int64_t owner = integer(*piece, "belonging");
        if (owner != 0 && owner != *cid) {
            // The former wearer loses the piece in whichever slot of the same kind holds it, so a
            // skill may move from one card's first slot to another's second. If no card has the
            // owner's cid, the piece is simply taken over.
            if (Json* other = cardBy(state, "cid", owner)) {
                for (const Slot& s : slots)
                    if (s.skill == slot.skill && integer(*other, cardKey(s)) == wanted[i])
                        takeOff(*other, s);
                // Keyed by the owner's cid, so a card that loses several pieces appears once; this
                // copy is replaced after the values are refreshed.
                wareoff[std::to_string(owner)] = *other;
            }
        }
        (*piece)["belonging"] = *cid;
        Json& wearer = *cardBy(state, "cid", *cid);
        wearer[cardKey(slot)] = wanted[i];
        if (!slot.skill) {
            wearer[std::string(slot.param) + "TypeId"] = integer(*piece, "eqTypeId");
            wearer[std::string(slot.param) + "Level"] = integer(*piece, "level");
        }
    }
    mirrorWorn(state, *cardBy(state, "cid", *cid));
    // What a card wears moves the values it fights with.
    CardValues::refresh(config, state);
    // A card that lost a piece shows its final state.
    for (auto& [owner, other] : wareoff.items()) {
        const auto ownerId = parseCount(owner);
        if (Json* card = ownerId ? cardBy(state, "cid", *ownerId) : nullptr) {
            mirrorWorn(state, *card);
            other = *card;
        }
    }

    Routes::Reply reply;
    reply.data["card_info"] = *cardBy(state, "cid", *cid);
    if (!wareoff.empty()) reply.data["wareoff"] = wareoff;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server
