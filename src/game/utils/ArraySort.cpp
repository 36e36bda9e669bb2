/*
 * Orders lists of cards, equipment, skills and plain JSON records in place. The overload of
 * sortArray fixes the list type, the mode picks the comparator, and stableSort does the moving,
 * acting only on positive answers. Cards compare by level and then by a rarity read from their
 * template, whereas equipment and skills carry their own rarity. A card sort shares one
 * TemplateCodes cache per call; sortCardVOByRarity and sortShadowList work without it and look
 * templates up afresh.
 */
#include "game/utils/ArraySort.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "game/managers/CardManager.h"
#include "game/model/CardInfoVo.h"
#include "game/tools/Record.h"
#include "game/utils/stableSort.h"
#include "platform/Convert.h"

namespace game::utils {
namespace {

using platform::Json;
using tools::Record;

// A card without a template row and a row without a rarity text both reach sortRarityCode as an
// empty string, so they rank alike.
int32_t templateRarityCode(int32_t cardId) {
    const Json* row = model::CardInfoVo::row(cardId);
    const std::optional<std::string> rarity =
        row ? Record::textField(*row, "rarity") : std::nullopt;
    return managers::CardManager::sortRarityCode(rarity.value_or(""));
}

int32_t rarityCode(const std::optional<std::string>& rarity) {
    return managers::CardManager::sortRarityCode(rarity.value_or(""));
}

// The card comparators look a card's template up for every comparison; a sort looks each one up
// once.
class TemplateCodes {
public:
    // The map belongs to one sort, so a template is looked up at most once per card id there and
    // nothing stale is carried into the next sort.
    int32_t operator()(int32_t cardId) {
        auto it = mCodes.find(cardId);
        if (it == mCodes.end()) it = mCodes.emplace(cardId, templateRarityCode(cardId)).first;
        return it->second;
    }

private:
    std::unordered_map<int32_t, int32_t> mCodes;
};

// Higher level first, then rarity "A" to "D"; equal pairs keep their order.
int32_t byLevelThenRarity(const model::CardVo& a, const model::CardVo& b, int32_t codeA,
                          int32_t codeB) {
    if (a.level != b.level) return a.level > b.level ? -1 : 1;
    // Codes 1 and 3 give −2 and keep a in front; equal codes give 0, on which stableSort moves
    // nothing.
    return codeA - codeB;
}

int32_t byRarity(const model::CardVo& a, const model::CardVo& b, TemplateCodes& codes) {
    return byLevelThenRarity(a, b, codes(a.cardId), codes(b.cardId));
}

// Fragments ready for a breakthrough first, then as the cards.
int32_t shadow(const model::CardVo& a, const model::CardVo& b, TemplateCodes& codes) {
    // The flag outranks the level: a level 1 card with hasBreach goes before a level 50 card
    // without it.
    if (a.hasBreach != b.hasBreach) return a.hasBreach ? -1 : 1;
    return byRarity(a, b, codes);
}

}  // namespace

void ArraySort::sortArray(int32_t mode, CardList& list) {
    // Captured by reference below, because stableSort takes its comparator by value and the codes
    // gathered must land in this one cache.
    TemplateCodes codes;
    using Card = platform::Ref<model::CardVo>;
    auto byRarityRefs = [&](const Card& a, const Card& b) { return byRarity(*a, *b, codes); };
    switch (mode) {
        case CARD_RARITY:
            stableSort(list, byRarityRefs);
            break;
        case SHADOW_LIST:
            stableSort(list, [&](const Card& a, const Card& b) { return shadow(*a, *b, codes); });
            break;
        case CARD_LIST:
            stableSort(list, byRarityRefs);
            stableSort(list, [](const Card& a, const Card& b) { return sortCardList(*a, *b); });
            break;
        default:
            break;
    }
}

void ArraySort::sortArray(int32_t mode, EquipList& list) {
    if (mode != EQUIP_RARITY) return;
    stableSort(
        list, [](const platform::Ref<model::EquipmentVo>& a,
                 const platform::Ref<model::EquipmentVo>& b) { return sortEquipByRarity(*a, *b); });
}

void ArraySort::sortArray(int32_t mode, SkillList& list) {
    if (mode != SKILL_RARITY) return;
    stableSort(list,
               [](const platform::Ref<model::SkillVo>& a, const platform::Ref<model::SkillVo>& b) {
                   return sortSkillByRarity(*a, *b);
               });
}

void ArraySort::sortArray(int32_t mode, std::vector<Json>& list) {
    if (mode != COMM_SORT) return;
    stableSort(list, sortById);
}

void ArraySort::sortArray(int32_t mode, Json& list) {
    if (mode != COMM_SORT || !list.is_array()) return;
    // Moved out rather than copied, so nested records are not duplicated; the sorted vector then
    // becomes a new array, and references into the old elements must not be kept.
    std::vector<Json> items(std::make_move_iterator(list.begin()),
                            std::make_move_iterator(list.end()));
    stableSort(items, sortById);
    list = Json(std::move(items));
}

int32_t ArraySort::sortById(const Json& a, const Json& b) {
    // The operands are swapped to get a descending order: ids 7 for a and 12 for b give 5, a
    // positive answer, so b goes first.
    return platform::toInt32(Record::numberField(b, "id") - Record::numberField(a, "id"));
}

int32_t ArraySort::sortCardVOByRarity(const model::CardVo& a, const model::CardVo& b) {
    return byLevelThenRarity(a, b, templateRarityCode(a.cardId), templateRarityCode(b.cardId));
}

int32_t ArraySort::sortCardList(const model::CardVo& a, const model::CardVo& b) {
    return a.onDeck || b.onDeck ? -1 : 0;
}

int32_t ArraySort::sortEquipByRarity(const model::EquipmentVo& a, const model::EquipmentVo& b) {
    return rarityCode(a.rarity) - rarityCode(b.rarity);
}

int32_t ArraySort::sortSkillByRarity(const model::SkillVo& a, const model::SkillVo& b) {
    return rarityCode(a.rarity) - rarityCode(b.rarity);
}

int32_t ArraySort::sortShadowList(const model::CardVo& a, const model::CardVo& b) {
    if (a.hasBreach != b.hasBreach) return a.hasBreach ? -1 : 1;
    return sortCardVOByRarity(a, b);
}

}  // namespace game::utils
