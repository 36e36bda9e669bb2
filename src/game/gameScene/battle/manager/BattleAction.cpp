/*
 * Walks a battle record's action list one element at a time and keeps what it decoded for the
 * accessors. `initActionData` stores the list and rewinds it. Each `resolveBattleData` then clears
 * the previous action and decodes the element at `actIdx`, or stops at a round marker. Apart from
 * stepping over a marker the reader never advances by itself: the caller raises `actIdx` between
 * two reads. `skillIds` works on a list passed to it and leaves the shared state alone.
 */
#include "game/gameScene/battle/manager/BattleAction.h"

#include <algorithm>

#include "game/tools/Record.h"

namespace game::gameScene::battle::manager {
namespace {

using tools::Record;
using Json = platform::Json;

// The list, `actIdx`, `round` and `hasBattle` last from one read to the next. The side, index,
// kind, hurts and `hasAction` describe the latest read only. `skillId` changes only when a skill
// action is read.
struct State {
    Json actions = Json::array();
    int32_t actIdx = 0;
    int32_t round = 0;
    bool hasBattle = false;
    bool isSelf = false;
    int32_t index = 0;
    int32_t battleType = 0;
    int32_t skillId = 0;
    Json hurts = Json::array();
    bool hasAction = false;
};

// A function-local static is built on first use, so it does not depend on the order in which
// static objects of different files are initialized.
State& battleActionState() {
    static State s;
    return s;
}

// The element at position, or null past either end.
const Json* elementAt(int32_t position) {
    const Json& list = battleActionState().actions;
    if (position < 0 || static_cast<size_t>(position) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(position)];
}

// The element's kind: its element 0 compared as a number ("1" counts as 1); -1 for anything
// that is not a list or has no element 0.
bool isKind(const Json& element, int32_t kind) {
    return element.is_array() && !element.empty() && Record::looseEquals(element[0], Json(kind));
}

// An action's head, or null when it has none that is a list.
const Json* headOf(const Json& element) {
    const Json* head = element.size() > 1 ? &element[1] : nullptr;
    return head && head->is_array() ? head : nullptr;
}

// Without a head it returns early, so the index stays at the -1 set by `resolveBattleData` and no
// fighter is found for it.
void readAction(const Json& element) {
    State& s = battleActionState();
    const Json* head = headOf(element);
    if (!head) return;
    s.hasAction = true;
    s.isSelf = !head->empty() && (*head)[0].is_string() && (*head)[0] == "attack";
    s.index = head->size() > 1 ? Record::intValue((*head)[1]) : 0;
    s.battleType = head->size() > 2 ? Record::intValue((*head)[2]) : 0;
    if (s.battleType == BattleAction::SKILL)
        s.skillId = head->size() > 3 ? Record::intValue((*head)[3]) : 0;
    if (element.size() > 2 && element[2].is_array()) s.hurts = element[2];
}

}  // namespace

void BattleAction::initActionData(const Json& actions) {
    State& s = battleActionState();
    s.actions = actions.is_array() ? actions : Json::array();
    s.round = 0;
    s.actIdx = 0;
}

// For [1], [0, ..], [1], [0, ..] the first read steps over the marker, sets round 1 and decodes
// element 1. With `actIdx` raised to 2, the next read moves it to 3, sets round 2 and stops; the
// read after that decodes element 3.
void BattleAction::resolveBattleData() {
    State& s = battleActionState();
    s.isSelf = false;
    s.hurts = Json::array();
    s.hasAction = false;
    s.index = -1;
    s.battleType = -1;
    const Json* element = elementAt(s.actIdx);
    if (element && isKind(*element, ROUND)) {
        s.actIdx += 1;
        s.round += 1;
        element = elementAt(s.actIdx);
        if (s.round > 1) {
            // Cleared before the callback, so a handler that sets it again is not overwritten. The
            // return follows at once because a handler that loads a new list would leave `element`
            // dangling.
            s.hasBattle = false;
            if (roundEndFun) roundEndFun();
            return;
        }
    }
    if (!element) {
        // Past the end: nothing more to replay.
        s.hasBattle = false;
        return;
    }
    if (isKind(*element, ACTION)) readAction(*element);
    s.hasBattle = true;
}

bool BattleAction::hasBattle() {
    return battleActionState().hasBattle;
}
void BattleAction::setHasBattle(bool value) {
    battleActionState().hasBattle = value;
}
bool BattleAction::isSelf() {
    return battleActionState().isSelf;
}
int32_t BattleAction::index() {
    return battleActionState().index;
}
int32_t BattleAction::actIdx() {
    return battleActionState().actIdx;
}
void BattleAction::setActIdx(int32_t value) {
    battleActionState().actIdx = value;
}
int32_t BattleAction::round() {
    return battleActionState().round;
}
const BattleAction::Json& BattleAction::hurts() {
    return battleActionState().hurts;
}
int32_t BattleAction::battleType() {
    return battleActionState().battleType;
}
int32_t BattleAction::skillId() {
    return battleActionState().skillId;
}
bool BattleAction::hasAction() {
    return battleActionState().hasAction;
}
int32_t BattleAction::length() {
    return static_cast<int32_t>(battleActionState().actions.size());
}

std::vector<int32_t> BattleAction::skillIds(const Json& actions) {
    std::vector<int32_t> ids;
    if (!actions.is_array()) return ids;
    for (const Json& element : actions) {
        if (!isKind(element, ACTION)) continue;
        const Json* head = headOf(element);
        // A skill head without an id is skipped here, whereas `readAction` gives it id 0.
        if (!head || head->size() < 4 || Record::intValue((*head)[2]) != SKILL) continue;
        const int32_t id = Record::intValue((*head)[3]);
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

const RunState::Entry BattleAction::runState{RunState::Part::Services, [] {
                                                 battleActionState() = State();
                                                 roundEndFun = platform::Function();
                                             }};

}  // namespace game::gameScene::battle::manager
