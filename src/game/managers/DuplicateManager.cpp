/*
 * Keeps, for each story area, the list of missions the player can see and moves it forward as
 * battles are won. setDuplicateData builds the lists from the stage data in numeric area order and
 * marks the first unpassed mission as current and the second as shown. updataDupData then advances
 * by one mission: it closes the won record, makes the shown one current and appends the next one
 * to show. Repeated wins of a passed mission only touch that mission's record. The battle
 * hand-over values are static and outlive the instance, so a reset has to set them back
 * separately.
 */
#include "game/managers/DuplicateManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/RunState.h"
#include "game/managers/StandIns.h"
#include "game/managers/UserInfo.h"
#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"

namespace game::managers {
namespace {

using game::tools::Record;
using Json = platform::Json;
using model::DuplicateVO;

platform::Ref<DuplicateManager>& duplicateManagerSingle() {
    static platform::Ref<DuplicateManager> instance;
    return instance;
}

// One lasting null value, so that the table and row getters can return a reference even when
// nothing is found.
const Json& duplicateManagerNullJson() {
    static const Json none;
    return none;
}

const Json& duplicateTable(const char* name) {
    const Json* table = Record::member(tools::Config::gi().duplicate, name);
    return table ? *table : duplicateManagerNullJson();
}

// The configuration keys its rows by text, so key 7 is looked up as "7".
const Json& rowOf(const Json& table, int32_t key) {
    const Json* row = Record::member(table, std::to_string(key));
    return row ? *row : duplicateManagerNullJson();
}

// Any value other than 0 passes. At 0 the window is opened before the pop-up is added, each call
// only if has() finds it.
bool openBuyBack(int32_t value, int32_t type) {
    if (value != 0) return true;
    if (StandIns::has(StandIns::openWindow, "openWindow")) StandIns::openWindow(type);
    if (StandIns::has(StandIns::addPopUp, "addPopUp")) StandIns::addPopUp();
    return false;
}

}  // namespace

DuplicateManager& DuplicateManager::gi() {
    auto& instance = duplicateManagerSingle();
    if (!instance) instance = platform::Ref<DuplicateManager>::adopt(new DuplicateManager());
    return *instance;
}

// The area lists go with the instance; the static values below would otherwise carry over into the
// next run.
void DuplicateManager::resetInstance() {
    duplicateManagerSingle() = nullptr;
    battleData = Json();
    battleType = 0;
    battleReplayed = false;
    CDTime = std::numeric_limits<double>::quiet_NaN();
    enegyArr = Json();
    areaOpenNum = 1;
    lastWin = false;
}

const Json& DuplicateManager::getAreaData() const {
    return duplicateTable("area");
}

// The configured number of missions, which can exceed the length of the held list, since that
// holds only the missions seen so far.
int32_t DuplicateManager::getAreaDupNum(int32_t areaKey) const {
    return Record::intField(rowOf(getAreaData(), areaKey), "number");
}

bool DuplicateManager::hasArea(int32_t areaKey) const {
    return Record::hasOwn(getAreaData(), std::to_string(areaKey));
}

const Json& DuplicateManager::getAllAreaData() {
    if (!_areaArr) {
        _areaArr = Json::array();
        const Json& areas = getAreaData();
        if (areas.is_object()) {
            int32_t i = 1;
            // Reads keys 1, 2, 3 and on instead of iterating, because text order would put "10"
            // before "2". This expects the keys to run without gaps. The result is kept after the
            // first call, so the configuration must be loaded by then.
            for (size_t n = 0; n < areas.size(); ++n, ++i) _areaArr->push_back(rowOf(areas, i));
        }
    }
    return *_areaArr;
}

const Json& DuplicateManager::getMissionType(int32_t kind) const {
    return rowOf(duplicateTable("type"), kind);
}

const Json& DuplicateManager::getMissionConfigData(int32_t missionId) const {
    return rowOf(duplicateTable("mission"), missionId);
}

const Json* DuplicateManager::getMissionData(const Json& list, int32_t id) {
    if (!list.is_array()) return nullptr;
    for (const auto& element : list) {
        const Json* value = Record::member(element, "id");
        if (value && Record::looseEquals(*value, Json(id))) return &element;
    }
    return nullptr;
}

// The pointer stays good while other areas are added, but not past setDuplicateData, which clears
// the map.
DuplicateManager::AreaList* DuplicateManager::getMissionDataByAid(int32_t areaKey) {
    auto it = _dupData.find(areaKey);
    return it == _dupData.end() ? nullptr : &it->second;
}

platform::Ref<DuplicateVO> DuplicateManager::getDuplicateVO(int32_t areaKey, int32_t missionId) {
    AreaList* list = getMissionDataByAid(areaKey);
    if (!list) return nullptr;
    for (const auto& record : *list)
        if (record->id == missionId) return record;
    return nullptr;
}

void DuplicateManager::setDuplicateData(const Json& duplicateList) {
    missionNum = 0;
    enegyArr = Json::array();
    if (!duplicateList.is_object()) return;
    // A list asked again (a new server day) replaces the one held, with its open areas.
    _dupData.clear();
    // The first area is open from the start and each completed one below opens another, so two
    // complete areas give 3.
    areaOpenNum = 1;
    std::vector<std::pair<int32_t, const Json*>> entries;
    // An area that is no object is read as if the list lacked it.
    for (const auto& [key, entry] : duplicateList.items())
        if (entry.is_object()) entries.emplace_back(Record::intValue(Json(key)), &entry);
    // Sorted by number because the text keys would put "10" before "2", and the count of unpassed
    // missions below runs on from area to area.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    // Not reset per area: there is one current and one shown mission in the whole game. Stars of
    // 3, 0, 0, 0 give BOVER, CURR, SHOW, and the fourth keeps the status it was made with.
    int32_t notPassed = 0;
    for (const auto& [key, entry] : entries) {
        // The meal flag is a number; anything else reads as none.
        const Json* energy = Record::member(*entry, "energy");
        // Each area adds an element, null where there is no flag, so that the index still tells
        // the area; setEatEnergy relies on this.
        enegyArr.push_back(energy && tools::Reply::numberOf(*energy, "energy") ? *energy : Json());
        AreaList& list = _dupData[key];
        const Json* missions = tools::Reply::listMember(*entry, "missions");
        const size_t count = missions && missions->is_array() ? missions->size() : 0;
        // missionNum is the length of the longest area list, not a total.
        if (static_cast<int64_t>(count) > missionNum) missionNum = static_cast<int32_t>(count);
        bool complete = true;
        for (size_t i = 0; i < count; ++i) {
            const Json& pass = (*missions)[i];
            auto record =
                platform::make<DuplicateVO>(getMissionConfigData(Record::intField(pass, "id")));
            // The pass data must be laid over the configured row before star is read below, as
            // star decides the status.
            record->setPassData(pass);
            if (record->star < 1) {
                if (notPassed == 0)
                    record->status = DuplicateVO::CURR;
                else if (notPassed == 1)
                    record->status = DuplicateVO::SHOW;
                ++notPassed;
                complete = false;
            } else {
                record->status = DuplicateVO::BOVER;
            }
            list.push_back(record);
        }
        if (complete) ++areaOpenNum;
    }
}

void DuplicateManager::updataDupData(int32_t areaKey, int32_t missionId, int32_t stars,
                                     int32_t position, int32_t status) {
    // BOVER marks a mission that was already passed: winning it again opens nothing.
    if (status == DuplicateVO::BOVER) {
        updataDupOldData(areaKey, missionId, stars);
        return;
    }
    AreaList* list = getMissionDataByAid(areaKey);
    if (!list) return;
    // n counts the missions held, count those configured. With count 10 and a win at position 3,
    // the list holds two passed missions, the current one and the shown one, so n is 4.
    const auto n = static_cast<int64_t>(list->size());
    const int32_t count = getAreaDupNum(areaKey);
    lastWin = false;

    platform::Ref<DuplicateVO> won;
    platform::Ref<DuplicateVO> current;
    // The last mission of the last area opens nothing beyond it: only the won record changes.
    const bool lastOfAll = position == count && !hasArea(areaKey + 1);
    // At the end of an area the won mission is the last in its list, and the one to make current
    // is the first of the next area.
    if (position == count) {
        if (n >= 1) won = (*list)[static_cast<size_t>(n - 1)];
        if (!lastOfAll) {
            // Set only when the win finishes an area that has another one after it.
            lastWin = true;
            ++areaOpenNum;
            AreaList* next = getMissionDataByAid(areaKey + 1);
            if (next && !next->empty()) current = next->front();
        }
    } else {
        // Before the end of the area the list closes with the won mission and the shown one: with
        // n 4, index 2 was won and index 3 becomes current.
        if (n >= 2) won = (*list)[static_cast<size_t>(n - 2)];
        if (n >= 1) current = (*list)[static_cast<size_t>(n - 1)];
    }
    if (won) {
        won->star = stars;
        won->status = DuplicateVO::BOVER;
        won->times = Record::clampedSum(won->times, 1);
    }
    if (current) current->status = DuplicateVO::CURR;
    if (lastOfAll) return;

    // The won mission is followed by the current and then the shown one, so winning 14 makes 15
    // current and shows 16. This needs mission ids that run on by one, across areas too.
    const Json& row = getMissionConfigData(missionId + 2);
    if (row.is_object()) {
        auto shown = platform::make<DuplicateVO>(row);
        shown->status = DuplicateVO::SHOW;
        shown->limit_time = Record::intField(getMissionType(shown->type), "limit_times");
        // Decides which area the shown mission belongs to. With count 10, position 8 shows the
        // tenth mission of this area; positions 9 and 10 show the first and second of the next,
        // whose list is created if absent.
        if (position < count - 1)
            list->push_back(shown);
        else
            _dupData[areaKey + 1].push_back(shown);
    }
    // std::map keeps its nodes in place, so list is still valid after the insertion above.
    if (static_cast<int64_t>(list->size()) > missionNum)
        missionNum = static_cast<int32_t>(list->size());
}

void DuplicateManager::updataDupOldData(int32_t areaKey, int32_t missionId, int32_t stars) {
    auto record = getDuplicateVO(areaKey, missionId);
    if (!record) return;
    // The best result is kept: 2 stars stay 2 after a win with 1.
    if (record->star < stars) record->star = stars;
    // The play count stops at the limit, unlike in setDupTime, which sets or adds without looking
    // at it.
    if (record->times < record->limit_time) record->times += 1;
}

void DuplicateManager::setDupTime(int32_t areaKey, int32_t missionId, int32_t n, bool replace) {
    auto record = getDuplicateVO(areaKey, missionId);
    if (!record) return;
    record->times = replace ? n : Record::clampedSum(record->times, n);
}

void DuplicateManager::setEatEnergy(int32_t index) {
    // The index is the area's place in ascending key order, counted from 0, not its key.
    if (!enegyArr.is_array() || index < 0 || static_cast<size_t>(index) >= enegyArr.size()) return;
    enegyArr[static_cast<size_t>(index)] = 1;
}

bool DuplicateManager::checkHasEnergy() {
    return openBuyBack(UserInfo::gi().energy, 1);
}

bool DuplicateManager::checkHasPower() {
    return openBuyBack(UserInfo::gi().power, 2);
}

namespace {
const RunState::Entry duplicateManagerRunState{RunState::Part::Services,
                                               &DuplicateManager::resetInstance};
}  // namespace

}  // namespace game::managers
