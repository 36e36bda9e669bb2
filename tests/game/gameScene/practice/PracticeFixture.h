#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Global.h"
#include "game/gameScene/practice/PracticeData.h"
#include "game/gameScene/practice/PracticeInfoScene.h"
#include "game/gameScene/practice/PracticeTypePan.h"
#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/StandIns.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/net/NetFixture.h"
#include "game/tools/AppTimer.h"
#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "game/ui/SystemPan.h"
#include "game/ui/windows/InfoWindowFixture.h"
#include "game/ui/windows/WindowsBgB.h"

namespace game_test {

// Practice on the info windows' stage: an "annex" table (blood, defence and attack open at
// level 1, will at 30; a step of 100 and 5 a level; a card gives 7, 10, 20, 30, 80 by rarity
// code, a fragment 1, 2, 4, 8, 16), card templates 11 (B), 12 (A), 13 (an unknown letter),
// 14 (D), 15 (C), 1005 (C), 1012 (D) with their head pictures in the cache, a player owning
// cards 17 (template 11), 23 (12), 30 (14, in the line-up) and 40 (15, wearing piece 301 and
// skill 201), fragments 1005 x 3, 1012 x 1 and 13 x 2, and the request client talking to a
// scripted server.
class PracticeFixture : public InfoWindowFixture {
protected:
    using Json = platform::Json;
    using Pan = game::gameScene::practice::PracticeTypePan;
    using Scene = game::gameScene::practice::PracticeInfoScene;

    // Whether the cards' head pictures are at hand in the picture cache.
    bool withHeads = true;

    void SetUp() override {
        InfoWindowFixture::SetUp();
        auto& config = game::tools::Config::gi();
        config.annex = Json::parse(R"({"name": "annex",
            "type": {"hp": {"grow_exp": 100, "grow_attr": 5, "unlock_level": 1},
                     "wis": {"grow_exp": 100, "grow_attr": 5, "unlock_level": 30},
                     "def": {"grow_exp": 100, "grow_attr": 5, "unlock_level": 1},
                     "atk": {"grow_exp": 100, "grow_attr": 5, "unlock_level": 1}},
            "exp": {"card": [7, 10, 20, 30, 80], "shadow": [1, 2, 4, 8, 16]}})");
        config.cards = Json::parse(R"({"name": "cards",
            "11": {"id": 11, "name": "Lin", "rarity": "B"},
            "12": {"id": 12, "name": "Hua", "rarity": "A"},
            "13": {"id": 13, "name": "Mo", "rarity": "Q"},
            "14": {"id": 14, "name": "Du", "rarity": "D"},
            "15": {"id": 15, "name": "Cao", "rarity": "C"},
            "1005": {"id": 1005, "name": "Wu", "rarity": "C"},
            "1012": {"id": 1012, "name": "Li", "rarity": "D"}})");
        if (withHeads)
            for (int id : {11, 12, 13, 14, 15, 1005, 1012})
                cache("cardHead_" + std::to_string(id), 90, 90);
        config.langConfig = Json::parse(R"({"name": "langConfig",
            "button": {"practice": "Practice", "upgrade": "Up", "miss": "Drop", "sure": "Sure",
                       "onclose": "Close"},
            "sentence": {"bloodannex": "Blood", "resolveannex": "Will", "defenseannex": "Defence",
                         "attackannex": "Attack", "current": "Now", "soulnum": "Soul",
                         "oflevelopen": "opens", "success": " done", "nextlevel": "Next",
                         "practiceinfo": "Feed cards"}})");
        game::tools::Lang::resetInstance();
        // No nine-slice plates: the rows stand on unframed plates of their size.
        game::ui::WidgetAssets::scale9BgUI = [](const std::string&) {
            return platform::Ref<toolkit::textures::Scale9Textures>();
        };
        player();

        systemLayer = platform::make<engine::display::Sprite>();
        root()->addChild(systemLayer.get());
        game::Global::systemLayer = systemLayer;
        game::tools::IAlertManager::install(&alerts);
        game::net::ApiLoader::setServerUrl(server.url());
        game::net::ApiLoader::openId = "5";
        game::net::ApiLoader::serverId = 1;
        game::Global::refreshCards = false;
    }
    void TearDown() override {
        systemLayer = nullptr;
        InfoWindowFixture::TearDown();
    }
    static void player(bool spare = true, bool fragments = true) {
        Json cards = Json::array({Json{{"cid", 30}, {"cardId", 14}, {"level", 1}}});
        if (spare) {
            cards.push_back(Json{{"cid", 17}, {"cardId", 11}, {"level", 1}});
            cards.push_back(Json{{"cid", 23}, {"cardId", 12}, {"level", 1}});
            cards.push_back(Json{
                {"cid", 40}, {"cardId", 15}, {"level", 1}, {"weapon", 301}, {"BSkillId1", 201}});
        }
        auto& manager = game::managers::CardManager::gi();
        manager.initUserCards(cards, 14);
        manager.cardShadowData = fragments ? Json::parse(R"({"1005": {"cardId": 1005, "amount": 3},
                                         "1012": {"cardId": 1012, "amount": 1},
                                         "13": {"cardId": 13, "amount": 2}})")
                                           : Json::object();
        game::managers::FightingTeamManager::gi().setData(Json{{"cardId1", 14}});
        game::managers::EquipmentManager::gi().initAllEquipment(
            Json{{"301", Json{{"id", 301}, {"eqTypeId", 601}, {"type", 1}, {"belonging", 40}}}});
        game::managers::SkillManager::gi().initAllSkills(
            Json::array({Json{{"id", 201}, {"skillId", 501}, {"belonging", 40}}}));
    }

    // The head of a template in a list, or nullptr.
    static game::items::CardHeadItem* headOf(game::gameScene::practice::PracticeCard* list,
                                             int32_t cardId) {
        for (auto* head : list->heads())
            if (head->vo() && head->vo()->cardId == cardId) return head;
        return nullptr;
    }
    // A tap on a head as the head reports it.
    static void choose(game::items::CardHeadItem* head) {
        ASSERT_NE(head, nullptr);
        head->dispatchEventWith(game::items::CardHeadIcon::CLICK_ON_CARD_HEAD, false,
                                platform::Value(head->vo()));
    }
    static std::vector<int32_t> templatesOf(game::gameScene::practice::PracticeCard* list) {
        std::vector<int32_t> ids;
        for (auto* head : list->heads()) ids.push_back(head->vo()->cardId);
        return ids;
    }
    void waitForReplies() {
        ASSERT_TRUE(runUntil([] { return game::net::ApiLoader::pendingCount() == 0; }))
            << "timed out";
    }
    // An attribute record as the scene hands it to the panel.
    static Json record(int level, int exp, int val = 0, int need = 100, double grow = 5) {
        return Json{{"status", 1},  {"level", level}, {"exp", exp},     {"val", val},
                    {"need", need}, {"grow", grow},   {"name", "Blood"}};
    }

    platform::TraceCapture traceLog;
    platform::Ref<engine::display::Sprite> systemLayer;
    AlertLog alerts;
    ScriptedServer server;

private:
};

}  // namespace game_test
