#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Stage.h"
#include "game/Global.h"
#include "game/Wiring.h"
#include "game/gameScene/RecordingScene.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/cardInfo/CardEquipment.h"
#include "game/gameScene/cardInfo/CardInfoScene.h"
#include "game/gameScene/cardInfo/CardSendURL.h"
#include "game/managers/BaseManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/SoundManager.h"
#include "game/managers/UserInfo.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/InfoWindowFixture.h"
#include "game/ui/windows/WindowsBgB.h"
#include "game/ui/windows/cardInfo/CardInfoWindow.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"
#include "game/ui/windows/lineup/LayLineUpWindow.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"

namespace game_test {

// The card detail scene's world: the program's wiring, a fresh controller whose other slots are
// recording placeholders, a scene layer and the window layer, the line-up opening table (two
// places from level 1, five from 10, eight from 30), card templates 11 to 18, the player's cards
// (cid = 10 x template id), skills 201 (template 501) and 202 (template 502), equipment 301
// (weapon, template 601), 302 (armor) and 303 (adorn), and the texts the scene shows.
class CardInfoFixture : public InfoWindowFixture {
protected:
    using Json = platform::Json;
    using Controller = game::gameScene::SceneController;
    using Scene = game::gameScene::cardInfo::CardInfoScene;
    using Row = game::gameScene::cardInfo::CardEquipment;

    CardInfoFixture() { withWiring = true; }
    void SetUp() override {
        InfoWindowFixture::SetUp();
        Controller::clearFactories();
        RecordingScene::registerForAllSlots();
        Scene::install();
        auto& c = game::tools::Config::gi();
        cache("u_arrowbutton", 120, 80);
        c.baseConfig = Json::parse(R"({"addCardLv": [{"lv": 1, "num": 2}, {"lv": 10, "num": 5},
            {"lv": 30, "num": 8}]})");
        c.cards = Json::object();
        const char* rarity[] = {"A", "B", "C", "D"};
        for (int id = 11; id <= 18; ++id)
            c.cards[std::to_string(id)] =
                Json{{"id", id}, {"rarity", rarity[(id - 11) % 4]}, {"name", "card"}};
        c.langConfig["button"].update(Json::parse(R"({"laylineup": "Line-up",
            "changecard": "Change", "sure": "Sure"})"));
        c.langConfig["sentence"].update(Json::parse(R"({"blood": "HP", "attack": "ATK",
            "defense": "DEF", "resolve": "WIS", "selectlineupcard": "Pick a card",
            "weapon": "Weapon", "armor": "Armor", "adorn": "Adorn"})"));
        game::tools::Lang::resetInstance();
        game::Global::sceneLayer = platform::make<engine::display::Sprite>();
        root()->addChildAt(game::Global::sceneLayer.get(), 0);
    }
    void TearDown() override {
        Controller::clearFactories();
        InfoWindowFixture::TearDown();
    }

    // The player at a level owns cards 11 to 18 and skills and equipment; the line-up holds the
    // given template ids in places 1, 2, ... Card 12 wears skill 201 in its first slot and all
    // three pieces; the others wear nothing.
    static void player(int level, const std::vector<int>& places) {
        game::managers::UserInfo::gi().level = level;
        Json cards = Json::array();
        for (int id = 11; id <= 18; ++id) {
            Json card{{"cid", id * 10},  {"cardId", id},     {"level", 3},    {"hp", 900 + id},
                      {"atk", 80},       {"def", 70},        {"wis", 60},     {"skillId", 500 + id},
                      {"skillLevel", 4}, {"skillMoney", 40}, {"property", 7}, {"money", 100}};
            if (id == 12)
                card.update(Json{{"BSkillId1", 201},
                                 {"weapon", 301},
                                 {"armor", 302},
                                 {"adorn", 303},
                                 {"skillMoney2", 20},
                                 {"weaponMoney", 30},
                                 {"adornMoney", 5}});
            cards.push_back(card);
        }
        game::managers::CardManager::gi().initUserCards(cards, 11);
        game::managers::SkillManager::gi().initAllSkills(Json::array(
            {Json{{"id", 201}, {"skillId", 501}, {"level", 2}, {"name", "Fire"}, {"money", 9}},
             Json{{"id", 202}, {"skillId", 502}, {"level", 1}, {"name", "Ice"}}}));
        Json pieces = Json::object();
        for (int i = 1; i <= 3; ++i)
            pieces[std::to_string(300 + i)] = Json{{"id", 300 + i},
                                                   {"eqTypeId", 600 + i},
                                                   {"type", i},
                                                   {"level", 1},
                                                   {"name", "Piece"}};
        game::managers::EquipmentManager::gi().initAllEquipment(pieces);
        Json deck = Json::object();
        for (size_t i = 0; i < places.size(); ++i)
            deck["cardId" + std::to_string(i + 1)] = places[i];
        game::managers::FightingTeamManager::gi().setData(deck);
    }

    static Controller* controller() { return Controller::gi(); }
    static RecordingScene* placeholder(std::string_view slot) {
        return dynamic_cast<RecordingScene*>(controller()->scene(slot));
    }
    // The slot of the scene switched to last, or "".
    static std::string currentSlot() {
        for (const auto& slot : Controller::slotNames())
            if (auto* scene = controller()->scene(slot);
                scene && scene == controller()->currentSnece)
                return slot;
        return "";
    }
    // The scene as the controller opens it from the home scene's line-up head.
    Scene* open(int32_t position) {
        controller()->gotoCardInfoScene(0, position);
        loop().runFrames(game::gameScene::SceneControllerBase::FIRST_SHOW_FRAMES);
        return dynamic_cast<Scene*>(controller()->scene("cardInfo"));
    }
    // The names of the scenes on the scene layer.
    static std::vector<std::string> onLayer() {
        std::vector<std::string> names;
        auto* layer = game::Global::sceneLayer.get();
        for (int i = 0; i < layer->numChildren(); ++i) {
            if (auto* p = dynamic_cast<RecordingScene*>(layer->getChildAt(i)))
                names.push_back(p->slot());
            else if (dynamic_cast<Scene*>(layer->getChildAt(i)))
                names.push_back("cardInfo");
        }
        return names;
    }

private:
};

}  // namespace game_test
