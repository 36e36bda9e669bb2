#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/cardOffice/CardOfficeFixture.h"
#include "game/gameScene/skillScene/SkillExchangeScene.h"
#include "game/gameScene/skillScene/SkillOfficeScene.h"
#include "game/gameScene/skillScene/SkillSelectPonderScene.h"
#include "game/gameScene/skillScene/SkillUpgradeScene.h"
#include "game/managers/SkillUpgradeManager.h"
#include "game/model/SkillVo.h"
#include "game/tools/AppTimer.h"
#include "game/tools/TimerUtil.h"

namespace game_test {

// The skill screens on the card office's world, with the player's skills replaced: 201 (template
// 501, "A", level 2) worn by card 120 in its first slot; free ones 202 "D", 203 "C", 204 "B",
// 205 "D", 206 "A" (level 1) and 207 "C" of type 3 (its value a rate of 12); a strengthening
// table whose cost is 100 x rarity code x level and whose rate is 25 x the sacrifice's code for
// a target "A" and 50 for any other pair.
class SkillSceneFixture : public CardOfficeFixture {
protected:
    using SkillOffice = game::gameScene::skillScene::SkillOfficeScene;
    using Upgrade = game::gameScene::skillScene::SkillUpgradeScene;
    using Chooser = game::gameScene::skillScene::SkillSelectPonderScene;
    using Exchange = game::gameScene::skillScene::SkillExchangeScene;
    using Strings = std::vector<std::string>;

    void SetUp() override {
        game::tools::AppTimer::reset();
        CardOfficeFixture::SetUp();
        SkillOffice::registerScene();
        Upgrade::registerScene();
        Chooser::registerScene();
        Exchange::registerScene();
        officePlayer({11, 12}, 0, 0);
        auto& c = game::tools::Config::gi();
        c.skill_level = Json::parse(R"({"type": {
            "A": {"1": {"cost": 400}, "2": {"cost": 800}, "3": {"cost": 1200}},
            "B": {"1": {"cost": 300}}, "C": {"1": {"cost": 200}},
            "D": {"1": {"cost": 100}, "2": {"cost": 200}}},
            "rate": {"A": {"A": 100, "B": 75, "C": 50, "D": 25},
                     "B": {"A": 50, "B": 50, "C": 50, "D": 50},
                     "C": {"A": 50, "B": 50, "C": 50, "D": 50},
                     "D": {"A": 50, "B": 50, "C": 50, "D": 50}}})");
        c.langConfig["button"].update(Json::parse(R"({"uprange": "Up", "downrange": "Down",
            "commskill": "Skills", "ponderskill": "Strengthen", "selectdisskill": "Feed",
            "selchangeskill": "Change", "goonupgrade": "Go on", "keyputin": "Put all"})"));
        c.langConfig["sentence"].update(Json::parse(R"({"ponderskillinfo": "Pick a skill",
            "selectskillinfo": "Pick five", "ponderskill": "Strengthen",
            "clickputskillinfo": "Tap a slot", "ponderperfail": "Chance", "strengthneed": "Cost",
            "upgradesucc": "Success", "upgradefail": "Failure"})"));
        game::tools::Lang::resetInstance();
        game::managers::SkillManager::gi().initAllSkills(Json::parse(R"([
            {"id": 201, "skillId": 501, "level": 2, "rarity": "A", "name": "Fire", "type": 1,
             "property": 30, "baseProperty": 20, "belonging": 120},
            {"id": 202, "skillId": 502, "level": 1, "rarity": "D", "name": "Ice", "type": 1,
             "property": 10},
            {"id": 203, "skillId": 503, "level": 1, "rarity": "C", "name": "Wind", "type": 2,
             "property": 15},
            {"id": 204, "skillId": 504, "level": 1, "rarity": "B", "name": "Rock", "type": 1,
             "property": 20},
            {"id": 205, "skillId": 505, "level": 1, "rarity": "D", "name": "Mud", "type": 1,
             "property": 8},
            {"id": 206, "skillId": 506, "level": 1, "rarity": "A", "name": "Bolt", "type": 1,
             "property": 40, "attr": 2},
            {"id": 207, "skillId": 507, "level": 1, "rarity": "C", "name": "Ward", "type": 3,
             "property": {"rate": 12}}])"));
        game::Global::refreshSkills = true;
        game::Global::refreshCurrCard = false;
    }
    void TearDown() override {
        controller()->selectSkillItems.clear();
        CardOfficeFixture::TearDown();
    }

    static platform::Ref<game::model::SkillVo> skill(int id) {
        return game::managers::SkillManager::gi().getSkillVo(id);
    }
    SkillOffice* skillOffice() {
        controller()->gotoSkillOfficeScene();
        loop().runFrames(1);
        return dynamic_cast<SkillOffice*>(controller()->scene("skillOffice"));
    }
    // Strengthening a skill as the office's row button opens it (from the office when no
    // screen is shown yet).
    Upgrade* upgrade(int id, int cardId = 0, bool talent = false) {
        if (!controller()->currentSnece) skillOffice();
        controller()->gotoSkillUpgradeScene(platform::Value(skill(id)), cardId, talent);
        loop().runFrames(1);
        return dynamic_cast<Upgrade*>(controller()->scene("skillUpgrade"));
    }
    // The chooser as a tap on a sacrifice slot opens it.
    Chooser* chooser(Upgrade* from) {
        from->onAddClick(nullptr);
        loop().runFrames(1);
        return dynamic_cast<Chooser*>(controller()->scene("skillSelectPonder"));
    }
    // The skill ids the shared list shows.
    static std::vector<int> skillRows() {
        std::vector<int> ids;
        for (int i = 0; auto* row = CardList::gi()->rowAt(i); ++i) {
            if (i >= CardList::gi()->itemLen()) break;
            auto* vo = dynamic_cast<game::model::SkillVo*>(row->vo());
            ids.push_back(vo ? vo->id : -1);
        }
        return ids;
    }
    // The ids of the strengthening scene's choice.
    static std::vector<int> chosen() {
        std::vector<int> ids;
        for (const auto& v : controller()->selectSkillItems)
            ids.push_back(v.as<game::model::SkillVo>() ? v.as<game::model::SkillVo>()->id : -1);
        return ids;
    }
    static bool owned(int id) { return game::managers::SkillManager::gi().getSkillInfo(id); }

private:
};

}  // namespace game_test
