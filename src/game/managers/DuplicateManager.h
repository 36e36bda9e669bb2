#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "game/model/DuplicateVO.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::managers {

// The story stages: per area key, the missions the player sees (passed, current, shown), kept
// up to date after won battles; and, class-level, what a battle hands from the screen that
// started it to the battle screen.
class DuplicateManager : public platform::Object {
public:
    using Json = platform::Json;
    using DuplicateVO = game::model::DuplicateVO;
    using AreaList = std::vector<platform::Ref<DuplicateVO>>;

    // Battle types (the battle hand-over's `battleType`).
    static constexpr int32_t DUPLICATE = 1;
    static constexpr int32_t DUEL = 2;
    static constexpr int32_t DASH = 3;
    static constexpr int32_t CAMP = 4;
    static constexpr int32_t CHAP = 5;
    static constexpr int32_t TI = 1;
    static constexpr int32_t ST = 2;

    static inline Json battleData;
    static inline int32_t battleType = 0;
    // The battle is a development replay of a saved reply: nothing of it is booked, and the
    // result shows the reply's own cards rather than the player's.
    static inline bool battleReplayed = false;
    // Seconds left of the batch-battle cool-down.
    static inline double CDTime = std::numeric_limits<double>::quiet_NaN();
    // Per area in ascending key order, its meal-energy value (1 once taken); null until the
    // stage data arrives.
    static inline Json enegyArr;
    static inline int32_t areaOpenNum = 1;
    static inline bool lastWin = false;

    static DuplicateManager& gi();
    // Drops the single instance and sets the class-level values back (program end, tests).
    static void resetInstance();

    Json dupConfig = Json::object();
    int32_t missionNum = 0;
    int32_t currDupIndex = 0;
    int32_t currMissionId = 0;
    int32_t currentSelectDup = 0;

    // The "duplicate" configuration's tables and rows (null when missing).
    const Json& getAreaData() const;
    int32_t getAreaDupNum(int32_t areaKey) const;
    // The area rows of keys 1 to N, built on the first call.
    const Json& getAllAreaData();
    const Json& getMissionType(int32_t kind) const;
    const Json& getMissionConfigData(int32_t missionId) const;
    // The first element of list whose "id" equals id loosely (a text id matches a number).
    static const Json* getMissionData(const Json& list, int32_t id);

    AreaList* getMissionDataByAid(int32_t areaKey);
    platform::Ref<DuplicateVO> getDuplicateVO(int32_t areaKey, int32_t missionId);
    const std::map<int32_t, AreaList>& areaLists() const { return _dupData; }

    // Builds the area lists from the stage data's "duplicateList", in place of any held.
    void setDuplicateData(const Json& duplicateList);
    // A won stage battle: position counts from 1 in the mission's area list.
    void updataDupData(int32_t areaKey, int32_t missionId, int32_t stars, int32_t position,
                       int32_t status);
    void updataDupOldData(int32_t areaKey, int32_t missionId, int32_t stars);
    void setDupTime(int32_t areaKey, int32_t missionId, int32_t n, bool replace);
    static void setEatEnergy(int32_t index);

    // Whether the player has energy (power) left; when not, opens the buy-back window.
    static bool checkHasEnergy();
    static bool checkHasPower();

private:
    DuplicateManager() = default;
    bool hasArea(int32_t areaKey) const;

    std::optional<Json> _areaArr;
    std::map<int32_t, AreaList> _dupData;
};

}  // namespace game::managers
