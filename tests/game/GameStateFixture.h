#pragma once

#include <gtest/gtest.h>

#include "game/Const.h"
#include "game/RunState.h"
#include "game/managers/BaseManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/SkillUpgradeManager.h"
#include "game/tools/Config.h"

namespace game::testing {

// Starts every manager, the shared id lists and the tables the managers read afresh, and puts
// them back afterwards.
class GameStateFixture : public ::testing::Test {
protected:
    using Json = platform::Json;

    void SetUp() override { resetState(); }
    void TearDown() override { game::resetGame(); }

    // A clean game whose card, skill and equipment tables are empty.
    static void resetState() {
        game::resetGame();
        auto& c = tools::Config::gi();
        for (auto* table : {&c.cards, &c.cards_partner, &c.card_merge, &c.baseConfig, &c.skill,
                            &c.skill_level, &c.equipments})
            *table = Json::object();
    }

    static tools::Config& config() { return tools::Config::gi(); }

    // A "cards" row of a template with a rarity letter.
    static void addTemplate(int32_t id, const char* rarity, Json extra = Json::object()) {
        Json row{{"id", id}, {"name", "card" + std::to_string(id)}, {"rarity", rarity}};
        for (auto& [k, v] : extra.items()) row[k] = v;
        config().cards[std::to_string(id)] = row;
    }

private:
};

}  // namespace game::testing
