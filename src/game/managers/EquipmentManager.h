#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "game/RunState.h"
#include "game/model/EquipmentVo.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::managers {

// The player's equipment, kept as the raw objects of the server in a record keyed by equipment
// id; hands out fresh records, filtered by kind and sorted for the equipment office.
class EquipmentManager : public platform::Object {
public:
    using Json = platform::Json;
    using EquipRef = platform::Ref<model::EquipmentVo>;

    static EquipmentManager& gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;
    PLATFORM_CLASS_NAME("managers::EquipmentManager")

    std::function<void()> refreshCallBack;
    // Equipment id (as text) to raw piece; null until the login data arrives.
    Json allEquipment;

    void initAllEquipment(const Json& list);
    // A record of defaults when there is no such id.
    EquipRef getEquipVo(int32_t id) const;
    // The first stored piece whose "id" is id, or nullptr.
    Json* getEquipInfo(int32_t id);
    // Keeps an entry that already has the piece's id.
    void addEquipInfo(const Json& piece);
    // Replaces the piece of the record's "id", as changAUserCardvo replaces a card.
    void updataEquipData(const Json& piece);
    void deleteAEquipment(int32_t id);
    void deleteEquipments(const Json& ids);
    EquipRef getConfigEqVOById(int32_t templateId) const;
    // kind 0 takes every kind; excludeWorn leaves out worn pieces and sorts "D" first, else
    // worn pieces come first.
    std::vector<EquipRef> getTypeEquipment(int32_t kind, bool excludeWorn) const;
    std::vector<EquipRef> getAllEquipVo() const { return getTypeEquipment(0, false); }
    std::vector<EquipRef> getWeaponEquipmentVo() const { return getTypeEquipment(1, false); }
    std::vector<EquipRef> getArmorEquipmentVo() const { return getTypeEquipment(2, false); }
    std::vector<EquipRef> getAdornEquipmentVo() const { return getTypeEquipment(3, false); }
    // Worn first (the higher card id first), then unworn "A" to "D", by template id within one.
    int32_t sortEquipByBelonging(const model::EquipmentVo& a, const model::EquipmentVo& b) const;
    // "D" first, then "C", "B", "A", then any other; by template id within one rarity.
    int32_t sortEquipByRarity(const model::EquipmentVo& a, const model::EquipmentVo& b) const;
    static int32_t getRarityCode(std::string_view rarity);
    // Keeps callback and asks the server for the player's equipment again, with the loading
    // spinner; the reply goes to refreshAllEquipment (a failed request leaves everything as it
    // was).
    void refresh(std::function<void()> callback);
    // Takes the reply's "equipments_list" over, then calls the pending refresh's callback once.
    void refreshAllEquipment(const Json& data);

private:
    EquipmentManager() = default;
};

}  // namespace game::managers
