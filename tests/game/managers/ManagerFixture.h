#pragma once

#include <gtest/gtest.h>

#include "game/Global.h"
#include "game/RunState.h"
#include "game/gameScene/cardInfo/CardSendURL.h"
#include "game/managers/BattleManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/StandIns.h"
#include "game/managers/UserInfo.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"

namespace game_testing {

using Json = platform::Json;

// Every manager of the stages, items and rewards starts fresh, on small configuration tables of
// the test's own, with a player of zeros; the tables, the texts and the stand-ins (the game's
// own services unless a test replaces one) are put back afterwards.
class ManagerFixture : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { game::resetGame(); }

public:
    // A clean game with the fixture's item table and texts; the managers' refresh flags down.
    static void resetAll() {
        game::resetGame();
        auto& config = game::tools::Config::gi();
        config.items = Json::parse(R"({"name": "items",
            "1004": {"id": 1004, "name": "box", "type": 3},
            "1008": {"id": 1008, "name": "key", "type": 4},
            "17": {"id": 17, "name": "potion", "type": 7, "money": 5},
            "21": {"id": 21, "name": "scroll", "type": 2}})");
        config.langConfig = Json::parse(R"({"name": "langConfig",
            "UI": {"ucoin": "Gold", "usermoney": "Silver"},
            "sentence": {"oflevelopen": " opens at this level"}})");
        game::Global::refreshCards = false;
        game::Global::refreshEquips = false;
        game::Global::refreshSkills = false;
    }
};

}  // namespace game_testing
