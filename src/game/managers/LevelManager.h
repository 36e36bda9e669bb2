#pragma once

#include <cstdint>
#include <string>

namespace game::managers {

// The player levels from which the camp tourney, the duel ranking and the daily stage climb
// open, and the text shown for a mode that is still closed.
class LevelManager {
public:
    LevelManager() = delete;

    static constexpr int32_t openCampLevel = 5;
    static constexpr int32_t openDuelLevel = 5;
    static constexpr int32_t openDashLevel = 11;

    // Empty when the camp tourney (duel ranking) is open; else "5" and the "oflevelopen"
    // sentence.
    static std::string openCampBattle();
    static std::string openDuelBattle();
    static bool openDashBattle();
};

}  // namespace game::managers
