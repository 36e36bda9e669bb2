/*
 * Holds the player's owned cards as raw JSON objects in one array and answers lookups by scanning
 * it, mostly with a CardVo built for that answer. Fragments sit in a separate public container, an
 * object or a list, and both forms go through the same walk. The recruit and breakthrough state of
 * a fragment joins three sources: the template's rarity, the card_merge table and the owned card
 * of that template, if there is one. A refresh replaces the whole card array and refills the
 * picture pre-load lists, so raw pointers into the array must not be kept across an add, a remove
 * or a refresh.
 */
#include "game/managers/CardManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "game/Const.h"
#include "game/managers/FightingTeamManager.h"
#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/utils/UniqueIds.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::managers {
namespace {

using platform::Json;
using tools::Record;

// A function-local static is built on first use, so gi() and the reset entry can both reach the
// holder whatever the order of static initialisation.
platform::Ref<CardManager>& cardManagerInstance() {
    static platform::Ref<CardManager> single;
    return single;
}

bool contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Calls fn on every entry of a record or a list, in order; stops when fn answers true.
template <class J, class Fn>
void eachEntry(J& container, Fn&& fn) {
    // Null and scalar values end here, so an absent container counts as an empty one.
    if (!container.is_object() && !container.is_array()) return;
    for (auto& entry : container) {
        if (fn(entry)) return;
    }
}

platform::Ref<model::CardVo> makeCard(const Json& source) {
    return platform::make<model::CardVo>(source);
}

// The "card_merge" entry of a rule ("recruit" or "upgrade") for an order-1 rarity number.
// The row of card_merge's rule for that rarity; nullptr when the table has none.
const Json* mergeEntry(const char* rule, int32_t rarity) {
    // Two lookups: the rule's table, then the row under the rarity number in text form, so rarity
    // 4 reads key "4". A row that is no object counts as missing, which spares the callers that
    // check.
    const Json* table = Record::member(tools::Config::gi().card_merge, rule);
    const Json* entry = table ? Record::member(*table, std::to_string(rarity)) : nullptr;
    return entry && entry->is_object() ? entry : nullptr;
}

}  // namespace

// Built on demand: after a reset the next call makes a new manager with no cards, so fetch it
// again rather than keep the reference.
CardManager& CardManager::gi() {
    auto& single = cardManagerInstance();
    if (!single) single = platform::Ref<CardManager>::adopt(new CardManager());
    return *single;
}

const RunState::Entry CardManager::runState{RunState::Part::Services,
                                            [] { cardManagerInstance() = nullptr; }};

// Linear scan in the order received; the first match wins. The comparison is loose, so an id sent
// as text still matches a number. The pointer leads into _allCard itself.
const Json* CardManager::findCard(std::string_view key, int32_t value) const {
    if (!_allCard.is_array()) return nullptr;
    const Json wanted(value);
    for (const Json& card : _allCard) {
        const Json* v = Record::member(card, key);
        if (v && Record::looseEquals(*v, wanted)) return &card;
    }
    return nullptr;
}

// Shares the const search. The cast only takes off the const added in this line, since this
// overload runs on a non-const manager.
Json* CardManager::findCard(std::string_view key, int32_t value) {
    return const_cast<Json*>(static_cast<const CardManager*>(this)->findCard(key, value));
}

// The main card is set only here; a plain refreshUserCards leaves it as it was.
void CardManager::initUserCards(const Json& cards, int32_t mainId) {
    mainCardId = mainId;
    refreshUserCards(cards);
}

void CardManager::refreshUserCards(const Json& cards) {
    // Emptied before the type check, so an answer that is no list leaves an empty array rather
    // than the previous cards.
    _allCard = Json::array();
    if (!cards.is_array()) return;
    // The picture pre-load's lists: every owned card and its own skill, once; an id that is
    // not an integer names no picture.
    utils::UniqueIds ownedCards(Const::userCards), ownedSkills(Const::userSkills);
    for (const Json& card : cards) {
        // Each entry is stored, even one without a usable cardId; such an entry is only left out
        // of the pre-load list.
        _allCard.push_back(card);
        if (const auto cardId = Record::idField(card, "cardId")) ownedCards.add(*cardId);
        const auto skill = Record::idField(card, "skillId");
        // A skill id of 0 or less names no skill to load.
        if (skill && *skill > 0) ownedSkills.add(*skill);
    }
}

// Looks up one particular card by cid, whereas getCardVoByCardId looks up the template, which
// several owned cards can share, and takes the first.
CardManager::CardRef CardManager::getAUserCardVo(int32_t cid) const {
    const Json* card = findCard("cid", cid);
    return card ? makeCard(*card) : nullptr;
}

CardManager::CardRef CardManager::getCardVoByCardId(int32_t cardId) const {
    if (cardId <= 0) return nullptr;
    const Json* card = findCard("cardId", cardId);
    return card ? makeCard(*card) : nullptr;
}

// Writes through this pointer change the stored card, unlike changes to the records that
// getAUserCardVo builds.
Json* CardManager::getUserCardObj(int32_t cid) {
    return findCard("cid", cid);
}

// There is no check for a cid already held: a second card with the same cid is appended, and
// lookups keep finding the earlier one.
void CardManager::addAUserCadVo(const Json& card) {
    if (!_allCard.is_array()) _allCard = Json::array();
    _allCard.push_back(card);
}

void CardManager::removeAUserCardVo(int32_t cid) {
    if (const Json* card = findCard("cid", cid)) {
        // Array elements lie side by side, so the distance from the first element is the index:
        // the third card gives 2. A match implies a non-empty array, so element 0 exists.
        _allCard.erase(_allCard.begin() + (card - &_allCard[0]));
    }
}

void CardManager::changAUserCardvo(const Json& card) {
    // A cid that is not owned changes nothing; this method does not add cards.
    if (Json* stored = findCard("cid", Record::intField(card, "cid")))
        *stored = tools::Reply::replacement(*stored, card);
}

std::vector<CardManager::CardRef> CardManager::returnAllUserCards(bool excludeLineUp) const {
    std::vector<CardRef> result;
    if (!_allCard.is_array()) return result;
    for (const Json& card : _allCard) {
        // The record is built before the line-up test because onDeck is read from the CardVo, not
        // from the raw object.
        CardRef record = makeCard(card);
        if (excludeLineUp && record->onDeck) continue;
        result.push_back(std::move(record));
    }
    return result;
}

std::optional<std::string> CardManager::getCardConfigName(int32_t cardId) const {
    const Json* row = model::CardInfoVo::row(cardId);
    return row ? Record::textField(*row, "name") : std::nullopt;
}

// Const only for the manager: the row belongs to the shared configuration, and the returned
// pointer lets callers write to it. A row that is no object is answered as missing, since "cardId"
// could not be stored in it as a member.
Json* CardManager::getCardConfigData(int32_t cardId) const {
    Json& cards = tools::Config::gi().cards;
    if (!cards.is_object()) return nullptr;
    auto it = cards.find(std::to_string(cardId));
    if (it == cards.end() || !it->is_object()) return nullptr;
    (*it)["cardId"] = cardId;
    return &*it;
}

CardManager::CardRef CardManager::getCardShadowVO(const Json& entry) const {
    return makeCard(entry);
}

std::vector<CardManager::CardRef> CardManager::getCardShadowData(bool withState) const {
    std::vector<CardRef> result;
    // The owned card of each template, as getCardVoByCardId finds it (the first), gathered once
    // rather than searched for every fragment entry.
    std::unordered_map<int32_t, const Json*> owned;
    if (withState && _allCard.is_array()) {
        for (const Json& card : _allCard) {
            const Json* id = Record::member(card, "cardId");
            // emplace keeps the first card of a repeated template. The stored pointers stay valid
            // because nothing below changes _allCard.
            if (const auto n = id ? Record::looseId(*id) : std::nullopt) owned.emplace(*n, &card);
        }
    }
    eachEntry(cardShadowData, [&](const Json& entry) {
        // Drops amounts of 0 or less; in the negated form a NaN would be dropped too. Answering
        // false moves the walk on to the next entry.
        if (!(Record::numberField(entry, "amount") > 0)) return false;
        CardRef record = getCardShadowVO(entry);
        // 0 means the state was not worked out; shadowStatus sets 1 for an owned template and 2
        // for one not owned.
        record->shaStatus = 0;
        if (withState) {
            // Keeps the rule of getCardVoByCardId that an id of 0 or less is never owned.
            const auto card = record->cardId > 0 ? owned.find(record->cardId) : owned.end();
            // The result can be ignored because shadowStatus writes into the record it is given.
            shadowStatus(record, Record::intField(entry, "amount"),
                         card == owned.end() ? nullptr : makeCard(*card->second));
        }
        result.push_back(std::move(record));
        return false;
    });
    return result;
}

// The single-card form: it searches for the owned card itself, writes into the passed card and
// returns that same reference, which must not be null.
CardManager::CardRef CardManager::checkShadowStatus(const CardRef& card, int32_t amount) const {
    return shadowStatus(card, amount, getCardVoByCardId(card->cardId));
}

CardManager::CardRef CardManager::shadowStatus(const CardRef& card, int32_t amount,
                                               CardRef owned) const {
    const Json* row = model::CardInfoVo::row(card->cardId);
    // Uses the order-1 numbering, "A" 4 to "D" 1. A missing row or rarity gives code 0, so the
    // card_merge lookup then asks for key "0".
    const int32_t r = getRarityCode(row ? Record::textField(*row, "rarity").value_or("") : "", 1);
    // Cleared first, so that a record checked before keeps no old offer when a missing row returns
    // early.
    card->hasRecruit = false;
    card->hasBreach = false;
    // Without its card_merge row a template offers neither recruit nor breakthrough.
    if (!owned) {
        card->shaStatus = 2;
        const Json* recruit = mergeEntry("recruit", r);
        if (!recruit) {
            platform::trace("card_merge has no recruit row for rarity " + std::to_string(r));
            return card;
        }
        const int32_t need = Record::countField(*recruit, "amount");
        // Exactly enough is enough: with a need of 30, 30 fragments set hasRecruit, while 29 set
        // recruitNum to 30, the full need and not the 1 still lacking.
        if (need > amount)
            card->recruitNum = need;
        else
            card->hasRecruit = true;
    } else {
        card->shaStatus = 1;
        const Json* u = mergeEntry("upgrade", r);
        if (!u) {
            platform::trace("card_merge has no upgrade row for rarity " + std::to_string(r));
            return card;
        }
        // k is the breakthrough to reach, one above the owned card's: breach 2 gives k 3.
        const int32_t k = Record::clampedSum(owned->breach, 1);
        // The cost grows with k: a row amount of 20 and k 3 ask for 60 fragments.
        card->breachNum = Record::clampedInt(Record::numberField(*u, "amount") * k);
        // The potential is one number for every breakthrough, or a list by the breakthrough to
        // reach.
        const Json* potence = Record::member(*u, "potence");
        // The list is indexed by k itself, so a card at breach 0 reads element 1, not element 0. A
        // k past the end adds 0.
        if (potence && potence->is_array()) {
            card->addPotence = k >= 0 && static_cast<size_t>(k) < potence->size()
                                   ? Record::intValue((*potence)[static_cast<size_t>(k)])
                                   : 0;
        } else {
            // A single number is multiplied as the cost is: 5 at k 3 gives 15.
            card->addPotence = Record::clampedInt(Record::numberField(*u, "potence") * k);
        }
        card->hasBreach = card->breachNum <= amount;
    }
    return card;
}

// Builds a level 1 record from the template's base values, without looking at the owned cards.
CardManager::CardRef CardManager::getCardShaVO(int32_t cardId) const {
    const Json* row = getCardConfigData(cardId);
    CardRef record = model::CardVo::createEmptyVo();
    record->cardId = cardId;
    record->level = 1;
    const Json* attr = row ? Record::member(*row, "attr") : nullptr;
    const Json* base = attr ? Record::member(*attr, "base") : nullptr;
    // The conditional yields a temporary, a copy of the base values or null, and binding it to the
    // reference keeps it alive until the method ends.
    const Json& values = base ? *base : Json();
    record->atk = Record::intField(values, "atk");
    record->def = Record::intField(values, "def");
    record->hp = Record::intField(values, "hp");
    record->wis = Record::intField(values, "wis");
    return record;
}

Json* CardManager::findShadow(int32_t cardId) {
    Json* found = nullptr;
    const Json wanted(cardId);
    // Matches each entry's own "cardId" rather than its key, so that an object and a list are
    // searched alike; the first match ends the walk.
    eachEntry(cardShadowData, [&](Json& entry) {
        const Json* v = Record::member(entry, "cardId");
        if (v && Record::looseEquals(*v, wanted)) found = &entry;
        return found != nullptr;
    });
    return found;
}

// With add the amount is raised, otherwise overwritten: 12 held and num 5 give 17 or 5. A template
// without an entry gets one holding num in both cases.
void CardManager::addCardShadow(int32_t cardId, int32_t num, bool add) {
    if (Json* entry = findShadow(cardId)) {
        (*entry)["amount"] =
            add ? Record::clampedSum(Record::countField(*entry, "amount"), num) : num;
        return;
    }
    Json entry{{"cardId", cardId}, {"amount", num}};
    // Keeps the form the container already has; null or a scalar becomes an object keyed by
    // template id.
    if (cardShadowData.is_array())
        cardShadowData.push_back(std::move(entry));
    else {
        if (!cardShadowData.is_object()) cardShadowData = Json::object();
        cardShadowData[std::to_string(cardId)] = std::move(entry);
    }
}

void CardManager::removeCardShadow(int32_t cardId, int32_t num) {
    if (Json* entry = findShadow(cardId)) {
        const double left = Record::numberField(*entry, "amount") - num;
        // Whole results go back as integers, so 12 less 5 is stored as 7 and not 7.0. The bound
        // lies below 2^53, up to which a double holds every whole number exactly, and well inside
        // int64_t. NaN and infinity fail the test and stay doubles.
        if (left == std::trunc(left) && std::abs(left) < 9.0e15)
            (*entry)["amount"] = static_cast<int64_t>(left);
        else
            (*entry)["amount"] = left;
    }
}

std::string CardManager::getCardName(std::string_view name) {
    return "【" + std::string(name) + "】";
}

bool CardManager::checkCardsPartner(const Json& partner, const model::CardVo& card) const {
    const Json* type = Record::member(partner, "type");
    const Json* data = Record::member(partner, "data");
    // A condition without data asks for nothing, so a known type is then met; without a type it is
    // not met.
    const Json need = data ? *data : Json::array();
    if (!type) return false;
    // This kind looks at the player's line-up and ignores the card argument; the other two look at
    // the card.
    if (Record::looseEquals(*type, Json(PCARD)))
        return returnHasEquip(FightingTeamManager::gi().deckArr, need);
    if (Record::looseEquals(*type, Json(PSKILL)))
        return returnHasEquip({card.skillId2, card.skillId3}, need);
    if (Record::looseEquals(*type, Json(PEQUIP)))
        return returnHasEquip({card.adornTypeId, card.armorTypeId, card.weaponTypeId}, need);
    return false;
}

// Only presence counts: need [7, 7] is met by a single 7 in have. An empty need, or one that is no
// list, is met.
bool CardManager::returnHasEquip(const std::vector<int32_t>& have, const Json& need) {
    if (!need.is_array()) return true;
    for (const Json& id : need) {
        if (!contains(have, Record::intValue(id))) return false;
    }
    return true;
}

int32_t CardManager::getRarityCode(std::string_view rarity, int32_t order) {
    static constexpr std::string_view letters[] = {"A", "B", "C", "D"};
    for (int32_t i = 0; i < 4; ++i) {
        // For "A", i is 0, giving 4 in order 1 and 1 in order 2. The match is exact, so other
        // text, lower case included, ends at 0.
        if (rarity == letters[i]) return order == 1 ? 4 - i : i + 1;
    }
    return 0;
}

std::string CardManager::getRarityByCode(int32_t code, int32_t order) {
    // The check must come first because the code becomes an array index. Code 0, which
    // getRarityCode gives for unknown text, turns into an empty string.
    if (code < 1 || code > 4) return "";
    static const char* const letters[] = {"A", "B", "C", "D"};
    return letters[order == 1 ? 4 - code : code - 1];
}

}  // namespace game::managers
