/*
 * Reads the player's level afresh on each call: at level 4 the two text checks give "5" plus the
 * sentence, at 5 an empty text; the dash check needs 11.
 */
#include "game/managers/LevelManager.h"

#include "game/managers/UserInfo.h"
#include "game/tools/Lang.h"

namespace game::managers {
namespace {

std::string closedUntilFive() {
    if (UserInfo::gi().level > 4) return "";
    std::string text("5");
    return text.append(tools::Lang::gi().getSentence("oflevelopen"));
}

}  // namespace

std::string LevelManager::openCampBattle() {
    return closedUntilFive();
}

std::string LevelManager::openDuelBattle() {
    return closedUntilFive();
}

bool LevelManager::openDashBattle() {
    return UserInfo::gi().level > 10;
}

}  // namespace game::managers
