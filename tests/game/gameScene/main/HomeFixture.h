#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Stage.h"
#include "engine/events/TouchPhase.h"
#include "engine/events/TouchProcessor.h"
#include "game/Global.h"
#include "game/Wiring.h"
#include "game/gameScene/RecordingScene.h"
#include "game/gameScene/SceneController.h"
#include "game/managers/BaseManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/SoundManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/tools/PictureFixture.h"
#include "game/ui/MainPage.h"
#include "game/ui/PictureLoader.h"
#include "game/ui/WidgetAssets.h"

namespace game_test {

// A 640 x 960 stage with the scene layer and the window layer on it, the main-page atlas with
// the home scene's pictures, a fresh controller whose slots get placeholders, the line-up
// opening table, cards of the four rarities, the texts of the flying texts, and card art that
// never arrives. `setLevel` sets the player's level for the line-up and the mode gates.
class HomeFixture : public PictureFixture {
protected:
    using Json = platform::Json;
    using Placeholder = RecordingScene;
    using Controller = game::gameScene::SceneController;

    HomeFixture() {
        engineWidth = 640;
        engineHeight = 960;
    }

    void SetUp() override {
        PictureFixture::SetUp();
        // The game's own services first; the doubles below replace some of them.
        game::Wiring::connect();
        Controller::clearFactories();
        RecordingScene::registerForAllSlots();
        auto& c = game::tools::Config::gi();
        game::ui::MainPage::disposeUI();
        writeGridAtlas("mainScene", {"u_mainboxA", "u_mainboxB", "u_mainboxC", "u_mainboxD",
                                     "u_bigadd", "u_mainlock", "u_centerbg", "u_camp",
                                     "u_mbutten01", "u_mbutten03", "u_mbutten05", "u_mbutten07"});
        game::ui::MainPage::initUI();
        // Card art is asked for and never arrives.
        game::ui::WidgetAssets::pictureLoader = [] { return platform::make<SilentLoader>(); };
        c.baseConfig = Json::parse(R"({"addCardLv": [{"lv": 1, "num": 2}, {"lv": 10, "num": 4},
            {"lv": 20, "num": 7}, {"lv": 30, "num": 8}]})");
        c.cards = Json::object();
        const char* rarity[] = {"A", "B", "C", "D"};
        for (int id = 11; id <= 18; ++id)
            c.cards[std::to_string(id)] = Json{{"id", id}, {"rarity", rarity[(id - 11) % 4]}};
        c.langConfig = Json::parse(R"({"name": "langConfig", "button": {},
            "sentence": {"oflevelopen": " level opens it", "nextopencard": " opens a place"}})");
        game::tools::Lang::resetInstance();

        game::managers::SoundManager::setSceneSoundOpen(true);
        game::Global::sceneLayer = platform::make<engine::display::Sprite>();
        game::Global::windowLayer = platform::make<engine::display::Sprite>();
        engineObject->stage()->addChild(game::Global::sceneLayer.get());
        engineObject->stage()->addChild(game::Global::windowLayer.get());
    }
    void TearDown() override {
        Controller::clearFactories();
        PictureFixture::TearDown();
    }

    // The player owns the cards 11 to 18; the line-up holds the given ids in places 1, 2, ...
    static void lineUp(const std::vector<int>& places) {
        Json cards = Json::array();
        for (int id = 11; id <= 18; ++id)
            cards.push_back(Json{{"cid", id * 10}, {"cardId", id}, {"level", 1}});
        game::managers::CardManager::gi().initUserCards(cards, 11);
        Json deck = Json::object();
        for (size_t i = 0; i < places.size(); ++i)
            deck["cardId" + std::to_string(i + 1)] = places[i];
        game::managers::FightingTeamManager::gi().setData(deck);
    }

    static Controller* controller() { return Controller::gi(); }
    static Placeholder* placeholder(std::string_view slot) {
        return dynamic_cast<Placeholder*>(controller()->scene(slot));
    }
    // The flying text shown last, or "".
    static std::string flown() {
        auto* tf = game::tools::AlertManager::gi()->langTf();
        auto* strip = game::tools::AlertManager::gi()->langSpr();
        return tf && strip && strip->parent() ? tf->text() : "";
    }

    // A finger down and up on the middle of the object, a frame each.
    void tapOn(engine::display::DisplayObject* object) {
        loop().runFrames(1);
        auto bounds = object->getBounds(engineObject->stage());
        const double x = bounds.x + bounds.width / 2;
        const double y = bounds.y + bounds.height / 2;
        engineObject->touchProcessor()->enqueue(0, engine::events::TouchPhase::BEGAN, x, y);
        loop().runFrames(1);
        engineObject->touchProcessor()->enqueue(0, engine::events::TouchPhase::ENDED, x, y);
        loop().runFrames(1);
    }

    class SilentLoader : public game::ui::PictureLoader {
    public:
        void load(const std::string& name, bool, int) override { loads.push_back(name); }
        std::vector<std::string> loads;
    };

    static void setLevel(int32_t value) { game::managers::UserInfo::gi().level = value; }

private:
};

}  // namespace game_test
