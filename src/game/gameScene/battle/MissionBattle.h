#pragma once

#include <functional>
#include <string>

#include "platform/Function.h"

namespace game::gameScene::battle {

// Fights the player's current stage mission as the stages screen does: reads the missions
// ("/duplicate/getData"), checks the energy, keeps the header's level-up popup back, sends
// "/duplicate/start" with the mission's "id" and "copyId", adds the mission's name ("rivalName"),
// card experience ("cardExp") and coin ("coin") to the reply, books a win in the stage list and
// hands the reply to the scene controller as a stage battle (type 1).
class MissionBattle {
public:
    MissionBattle() = delete;
    // Called once: with "" when the battle was handed over, else with what stopped it.
    using Done = std::function<void(const std::string& failure)>;

    // `onBattleBegin` is the mode's callback: it runs each time the battle scene begins a replay.
    static void fightCurrent(Done done, platform::Function onBattleBegin = nullptr);
};

}  // namespace game::gameScene::battle
