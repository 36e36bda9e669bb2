/*
 * Holds the player's pieces of equipment as raw JSON in one object keyed by id, and builds
 * EquipmentVo records from them on request. Some methods go by the key and others by the "id"
 * member inside the piece, so the two have to agree. A refresh loads the list anew through the
 * API: the callback is stored first, the answer replaces the list if it is usable, and the
 * callback runs last.
 */
#include "game/managers/EquipmentManager.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "game/Const.h"
#include "game/managers/CardManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/utils/UniqueIds.h"
#include "game/utils/stableSort.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::managers {
namespace {

using platform::Json;
using tools::Record;

platform::Ref<EquipmentManager>& equipmentManagerInstance() {
    static platform::Ref<EquipmentManager> single;
    return single;
}

// The key a piece is stored under: its "id" in text form.
std::string equipmentManagerKeyOf(const Json& id) {
    // An id without a text form is filed under "null", so there is always a key.
    return Record::textValue(id).value_or("null");
}

// Compares the "id" inside each piece loosely instead of using the key. The pointer leads into the
// container and lasts only until pieces are added or removed.
Json* findById(Json& pieces, const Json& id) {
    if (!pieces.is_object()) return nullptr;
    for (Json& piece : pieces) {
        const Json* v = Record::member(piece, "id");
        if (v && Record::looseEquals(*v, id)) return &piece;
    }
    return nullptr;
}

int32_t rarityOf(const model::EquipmentVo& e) {
    return EquipmentManager::getRarityCode(e.rarity.value_or(""));
}

int32_t byTemplate(const model::EquipmentVo& a, const model::EquipmentVo& b) {
    // Subtracted as doubles because the difference of two int32_t ids may not fit into an int32_t.
    return platform::toInt32(static_cast<double>(a.eqTypeId) - b.eqTypeId);
}

}  // namespace

EquipmentManager& EquipmentManager::gi() {
    auto& single = equipmentManagerInstance();
    if (!single) single = platform::Ref<EquipmentManager>::adopt(new EquipmentManager());
    return *single;
}

const RunState::Entry EquipmentManager::runState{RunState::Part::Services,
                                                 [] { equipmentManagerInstance() = nullptr; }};

void EquipmentManager::initAllEquipment(const Json& list) {
    allEquipment = list;
    if (!allEquipment.is_object()) return;
    // The picture pre-load's list: every equipment type owned, once.
    utils::UniqueIds owned(Const::userEquips);
    for (const Json& piece : allEquipment) {
        if (const auto templateId = Record::idField(piece, "eqTypeId")) owned.add(*templateId);
    }
}

// Finds the piece by key. The answer is a record even for an unknown id, then built from null, so
// callers cannot test for null to see whether a piece is owned.
EquipmentManager::EquipRef EquipmentManager::getEquipVo(int32_t id) const {
    const Json* piece = Record::member(allEquipment, std::to_string(id));
    return platform::make<model::EquipmentVo>(piece ? *piece : Json());
}

Json* EquipmentManager::getEquipInfo(int32_t id) {
    return findById(allEquipment, Json(id));
}

void EquipmentManager::addEquipInfo(const Json& piece) {
    if (!allEquipment.is_object()) allEquipment = Json::object();
    const Json* id = Record::member(piece, "id");
    // Pieces without an id share this one key, so only the first of them is kept.
    const std::string key = id ? equipmentManagerKeyOf(*id) : "undefined";
    // A piece already held under the key is not overwritten; changes go through updataEquipData,
    // which in turn never adds one.
    if (!allEquipment.contains(key)) allEquipment[key] = piece;
}

void EquipmentManager::updataEquipData(const Json& piece) {
    const Json* id = Record::member(piece, "id");
    if (!id) return;
    if (Json* stored = findById(allEquipment, *id))
        *stored = tools::Reply::replacement(*stored, piece);
}

void EquipmentManager::deleteAEquipment(int32_t id) {
    if (allEquipment.is_object()) allEquipment.erase(std::to_string(id));
}

void EquipmentManager::deleteEquipments(const Json& ids) {
    if (!ids.is_array() || !allEquipment.is_object()) return;
    // As deleteAEquipment once per id, in one pass over the pieces.
    std::unordered_set<std::string> named;
    // Ids are put into text form to match the keys; an id named twice counts once.
    for (const Json& id : ids) named.insert(std::to_string(Record::intValue(id)));
    auto& pieces = allEquipment.get_ref<Json::object_t&>();
    Json kept = Json::object();
    auto& keptPieces = kept.get_ref<Json::object_t&>();
    keptPieces.reserve(pieces.size());
    for (auto& [key, piece] : pieces) {
        // Appends to the underlying container directly, passing over the key search of a normal
        // insertion; the keys come from an object and are already unique. Survivors keep their
        // order. The moved-from pieces stay in allEquipment until it is replaced below.
        if (!named.count(key)) keptPieces.Container::emplace_back(key, std::move(piece));
    }
    allEquipment = std::move(kept);
}

// Reads the equipment table, not the owned pieces; an unknown template gives a record built from
// null.
EquipmentManager::EquipRef EquipmentManager::getConfigEqVOById(int32_t templateId) const {
    const Json* row = Record::member(tools::Config::gi().equipments, std::to_string(templateId));
    return platform::make<model::EquipmentVo>(row ? *row : Json());
}

std::vector<EquipmentManager::EquipRef> EquipmentManager::getTypeEquipment(int32_t kind,
                                                                           bool excludeWorn) const {
    std::vector<EquipRef> result;
    if (allEquipment.is_object()) {
        for (const Json& piece : allEquipment) {
            auto record = platform::make<model::EquipmentVo>(piece);
            // A kind of 0 lets every type through.
            if (kind != 0 && record->type != kind) continue;
            // A belonging above 0 marks a piece as worn.
            if (excludeWorn && record->belonging > 0) continue;
            result.push_back(std::move(record));
        }
    }
    // Without worn pieces there is no wearer to sort by, so rarity alone leads; otherwise
    // belonging comes first.
    if (excludeWorn)
        utils::stableSort(result, [this](const EquipRef& a, const EquipRef& b) {
            return sortEquipByRarity(*a, *b);
        });
    else
        utils::stableSort(result, [this](const EquipRef& a, const EquipRef& b) {
            return sortEquipByBelonging(*a, *b);
        });
    return result;
}

int32_t EquipmentManager::sortEquipByBelonging(const model::EquipmentVo& a,
                                               const model::EquipmentVo& b) const {
    if (a.belonging < b.belonging) return 1;
    // Rarity and template decide only between two unworn pieces.
    if (a.belonging == 0 && b.belonging == 0)
        return rarityOf(a) == rarityOf(b) ? byTemplate(a, b) : rarityOf(a) - rarityOf(b);
    return -1;
}

int32_t EquipmentManager::sortEquipByRarity(const model::EquipmentVo& a,
                                            const model::EquipmentVo& b) const {
    // Runs against the rarity order of sortEquipByBelonging: "A" (1) against "D" (4) gives 3 here
    // and -3 there. Equal rarities fall back to the template id in both.
    return rarityOf(a) == rarityOf(b) ? byTemplate(a, b) : rarityOf(b) - rarityOf(a);
}

int32_t EquipmentManager::getRarityCode(std::string_view rarity) {
    return CardManager::sortRarityCode(rarity);
}

void EquipmentManager::refresh(std::function<void()> callback) {
    // Stored before the request starts, so that it is in place when the answer arrives. There is
    // one slot: a later refresh replaces a callback still waiting.
    refreshCallBack = std::move(callback);
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::REFRESHEQUIPMENT, {},
        platform::Function::weak(this, &EquipmentManager::refreshAllEquipment));
}

void EquipmentManager::refreshAllEquipment(const Json& data) {
    // A success without the list, or with one that is no object, keeps the list held: it never
    // empties the player's own.
    tools::Reply::takeObject(data, "equipments_list", allEquipment, tools::Reply::REQUIRED);
    // Taken out and cleared before the call, so that a callback may start another refresh without
    // its new callback being wiped. The explicit nullptr is needed because a moved-from
    // std::function need not be empty.
    auto callback = std::move(refreshCallBack);
    refreshCallBack = nullptr;
    if (callback) callback();
}

}  // namespace game::managers
