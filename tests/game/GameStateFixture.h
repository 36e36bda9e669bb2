#pragma once

#include <gtest/gtest.h>

#include "game/Const.h"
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

    void SetUp() override {
        auto& c = tools::Config::gi();
        mSaved = {c.cards, c.cards_partner, c.card_merge, c.baseConfig,
                  c.skill, c.skill_level,   c.equipments};
        c.cards = Json::object();
        c.cards_partner = Json::object();
        c.card_merge = Json::object();
        c.baseConfig = Json::object();
        c.skill = Json::object();
        c.skill_level = Json::object();
        c.equipments = Json::object();
        resetState();
    }

    void TearDown() override {
        auto& c = tools::Config::gi();
        c.cards = mSaved[0];
        c.cards_partner = mSaved[1];
        c.card_merge = mSaved[2];
        c.baseConfig = mSaved[3];
        c.skill = mSaved[4];
        c.skill_level = mSaved[5];
        c.equipments = mSaved[6];
        resetState();
    }

    static void resetState() {
        managers::CardManager::resetForTesting();
        managers::FightingTeamManager::resetForTesting();
        managers::BaseManager::resetForTesting();
        managers::SkillManager::resetForTesting();
        managers::SkillUpgradeManager::resetForTesting();
        managers::EquipmentManager::resetForTesting();
        Const::userCards.clear();
        Const::userSkills.clear();
        Const::userEquips.clear();
    }

    static tools::Config& config() { return tools::Config::gi(); }

    // A "cards" row of a template with a rarity letter.
    static void addTemplate(int32_t id, const char* rarity, Json extra = Json::object()) {
        Json row{{"id", id}, {"name", "card" + std::to_string(id)}, {"rarity", rarity}};
        for (auto& [k, v] : extra.items()) row[k] = v;
        config().cards[std::to_string(id)] = row;
    }

private:
    std::vector<Json> mSaved;
};

}  // namespace game::testing
