/*
 * Prepares a popup stage on which battle result screens and popups can be built with no server and
 * no real pictures. SetUp replaces the shared state they read: the battle atlas, the widget sizes,
 * the picture loader, the scene factories, the configuration tables, the user's cards and the
 * line-up. A test then stores a reply through battle(), builds a screen, and reads back the screen
 * itself or the RecordingScene that scene() finds for a slot. TearDown clears the factories and
 * lets go of the texture page before the base fixture cleans up.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Stage.h"
#include "engine/textures/TextureAtlas.h"
#include "game/Global.h"
#include "game/gameScene/RecordingScene.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/battle/BattleMainUI.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/SkillManager.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/tools/TextureCache.h"
#include "game/ui/PictureLoader.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/baseUI/PanelFixture.h"
#include "platform/geom/Rectangle.h"

namespace game_test {

// The result screens and the award and gifts popups on the popup stage, through the game's
// wiring: the battle atlas's result pictures at the sizes the art draws them, short texts,
// configuration of three cards, an equipment, a skill and an item, a player who owns the three
// cards (levels 5, 6, 7), scenes that write down what they are handed, and pictures by name that
// never arrive.
class ResultFixture : public PanelFixture {
protected:
    using Controller = game::gameScene::SceneController;
    using DuplicateManager = game::managers::DuplicateManager;

    // The empty load dispatches no event, so whatever a widget does once its picture is loaded
    // does not run in these tests.
    class QuietLoader : public game::ui::PictureLoader {
    public:
        void load(const std::string&, bool, int) override {}
    };

    // The base SetUp goes first, since the later steps build on what the class inherits: the sizes
    // table and the root that the scene layer is put under.
    void SetUp() override {
        PanelFixture::SetUp();
        auto& c = game::tools::Config::gi();
        page = engine::textures::Texture::fromColor(1024, 1024, 0xFF884422u);
        auto atlas = platform::make<engine::textures::TextureAtlas>(page.get());
        struct Region {
            const char* name;
            double width, height;
        };
        // Regions are stacked down the left edge, each starting where the one before ended:
        // win_starbai covers y 0 to 48, win_logoleft 48 to 128, b_win03 128 to 228. The heights
        // add up to 480 and the widest region is 500, so they fit the 1024 by 1024 page; a region
        // added here has to fit as well.
        double y = 0;
        for (const Region& r : {Region{"win_starbai", 48, 48},
                                {"win_logoleft", 62, 80},
                                {"b_win03", 500, 100},
                                {"win_logoline", 400, 20},
                                {"lose_logoleft", 62, 80},
                                {"lose_kuang2", 500, 100},
                                {"lose_logoline", 420, 20},
                                {"b_winEXP01", 150, 16},
                                {"b_winEXP02", 150, 16}}) {
            atlas->addRegion(r.name, platform::geom::Rectangle(0, y, r.width, r.height));
            y += r.height;
        }
        game::gameScene::battle::BattleMainUI::battleTextureAtlas = atlas;
        for (const char* name : {"u_buttenB01", "u_buttenB03"}) sizes[name] = {150, 64};
        for (const char* name : {"u_buttenF01", "u_buttenF03"}) sizes[name] = {54, 54};
        sizes["u_snumbg"] = {82, 34};
        sizes["u_snumbigbg"] = {110, 34};
        for (const char* name : {"u_banner02", "u_bannerLV", "icon_exp"}) sizes[name] = {26, 26};
        // Each call makes a new loader. The lambda captures nothing, so it does not depend on this
        // fixture object being alive.
        game::ui::WidgetAssets::pictureLoader = [] {
            return platform::Ref<game::ui::PictureLoader>(platform::make<QuietLoader>());
        };

        // Factories left by an earlier test go first, then the recording ones are registered;
        // scene() relies on the slots yielding RecordingScene objects.
        Controller::clearFactories();
        RecordingScene::registerForAllSlots();
        game::Global::sceneLayer = platform::make<engine::display::Sprite>();
        root()->addChildAt(game::Global::sceneLayer.get(), 0);

        c.langConfig = platform::Json::parse(R"({"name": "langConfig",
            "button": {"onclose": "Close", "repeat": "Again", "open": "Open", "use": "Use",
                       "receive": "Take", "gotoseize": "Seize", "viewshadow": "View",
                       "chapter": " chapter ", "shadow": " soul"},
            "UI": {"hahapickedup": "Found", "haveskillcha": "Piece", "hassuprise": "Surprise"},
            "sentence": {"battleround": "Rounds", "will": "Exp", "firstfail": "Fell in 1",
                         "secondfail": "Fell in 2", "lastfail": "Fell in 3",
                         "discription": "About", "zhnum": "one,two,three",
                         "haschapterinfo1": "Got {0}", "haschapterinfo2": "{0} of {1}: {2}",
                         "congreceive": "Got "},
            "activity": {"dashlaststar": "Stars", "dashwin": "Won", "dashlose": "Lost",
                         "dashagaddpro": "Buff in {0}", "dashagconaw": "Reward in {0}"}})");
        // Reset after langConfig is replaced, so that an instance made with earlier texts is not
        // used any further.
        game::tools::Lang::resetInstance();
        c.cards = platform::Json::parse(R"({"name": "cards",
            "11": {"id": 11, "name": "Lin", "rarity": "B", "comment": "A swordsman"},
            "12": {"id": 12, "name": "Mo", "rarity": "C", "comment": "An archer"},
            "13": {"id": 13, "name": "Qi", "rarity": "A", "comment": "A sage"}})");
        c.equipments = platform::Json::parse(R"({"name": "equipments",
            "30": {"id": 30, "eqTypeId": 30, "name": "Sword", "description": "Sharp", "rarity": "B"}})");
        c.skill = platform::Json::parse(R"({"name": "skill",
            "7": {"id": 7, "name": "Blaze", "description": "Burns", "rarity": "A", "type": 1}})");
        c.items = platform::Json::parse(R"({"name": "items",
            "1027": {"id": 1027, "name": "Ore", "comment": "For the forge", "type": 2}})");
        // Card 11 gets cid 110 and level 5, card 13 gets cid 130 and level 7. The two kinds of id
        // never coincide, so code that takes one for the other finds no match.
        platform::Json cards = platform::Json::array();
        for (int id = 11; id <= 13; ++id)
            cards.push_back(platform::Json{{"cid", id * 10},
                                           {"cardId", id},
                                           {"level", id - 6},
                                           {"exp", 40},
                                           {"nextExp", 100}});
        game::managers::CardManager::gi().initUserCards(cards, 11);
        lineUp({11, 12, 13});
        // Cleared after the cards and the line-up are loaded, so a test that finds the flag true
        // knows it was set later.
        game::Global::refreshCards = false;
    }
    // The factories are static and would otherwise go on serving RecordingScene objects to the
    // next test.
    void TearDown() override {
        Controller::clearFactories();
        page = nullptr;
        PanelFixture::TearDown();
    }
    // The line-up holds the ids in places 1, 2, ...
    static void lineUp(const std::vector<int>& places) {
        // The ids 11, 12, 13 become cardId1, cardId2 and cardId3. An empty list gives an empty
        // object, not null.
        platform::Json deck = platform::Json::object();
        for (size_t i = 0; i < places.size(); ++i)
            deck["cardId" + std::to_string(i + 1)] = places[i];
        game::managers::FightingTeamManager::gi().setData(deck);
    }
    // Call this before a screen's setData, which works from the stored reply. Both members are
    // static, so the values outlast the call and hold until they are set again.
    static void battle(const platform::Json& reply, int32_t type) {
        DuplicateManager::battleData = reply;
        DuplicateManager::battleType = type;
    }
    uint32_t stageColor() const { return engineObject->stage()->color(); }
    // The cast gives null for a scene of another type as well as for a null scene, so check the
    // result before using it.
    static RecordingScene* scene(std::string_view slot) {
        return dynamic_cast<RecordingScene*>(Controller::gi()->scene(slot));
    }

    // The atlas is handed only a plain pointer to the page; this reference keeps the page alive
    // until TearDown.
    platform::Ref<engine::textures::Texture> page;

private:
};

}  // namespace game_test
