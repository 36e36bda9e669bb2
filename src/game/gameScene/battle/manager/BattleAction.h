#pragma once

#include <cstdint>
#include <vector>

#include "game/RunState.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene::battle::manager {

// The reader of a battle record's action list, for the replay control: one replay at a time, so
// its state is class-level. The list opens with a round marker ([1]); each action is [0, head,
// hurts], the head [side, index, kind(, skill id)]. The second and third markers stop the reader
// and report the new round through `roundEndFun`.
//
// The record is the server's, but the reader never trusts its shape: an element that is no
// action reads as an action with nothing to show (`hasAction()` false, index -1), and reading
// past the end of the list reads nothing and ends the replay (`hasBattle()` false).
class BattleAction {
public:
    BattleAction() = delete;
    using Json = platform::Json;

    // Attack kinds.
    static constexpr int32_t NORMAL = 0;
    static constexpr int32_t CRIT = 1;
    static constexpr int32_t SKILL = 2;
    // Element kinds.
    static constexpr int32_t ACTION = 0;
    static constexpr int32_t ROUND = 1;

    // Called without arguments when a marker stops the reader; set by the replay control.
    static inline platform::Function roundEndFun;

    // Keeps the list and starts at its first element in round 0; `hasBattle` is left as it is.
    static void initActionData(const Json& actions);
    // Reads the element at `actIdx` (a first marker and the action after it together).
    static void resolveBattleData();

    static bool hasBattle();
    static void setHasBattle(bool value);
    static bool isSelf();
    static int32_t index();
    static int32_t actIdx();
    static void setActIdx(int32_t value);
    static int32_t round();
    static const Json& hurts();
    static int32_t battleType();
    static int32_t skillId();

    // The element read last was an action with a head (something to show).
    static bool hasAction();
    // The number of elements of the list kept.
    static int32_t length();
    // The skill ids of a list's skill actions, each once, in the order they first come; read as
    // `resolveBattleData` reads an action, whatever else the list holds.
    static std::vector<int32_t> skillIds(const Json& actions);

    // Put back by `resetGame()`.
    static const RunState::Entry runState;
};

}  // namespace game::gameScene::battle::manager
