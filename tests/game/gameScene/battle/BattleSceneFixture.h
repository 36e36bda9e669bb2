/*
 * Sets up a real BattleScene inside the scene controller with recording doubles around it, so a
 * test can play a reply on a manual clock and look at what the scene did. play() opens the battle
 * from a placeholder scene, runUntil() steps the clock frame by frame, and the result screen
 * double keeps the callbacks it is given. A test closes or repeats a battle by calling those
 * callbacks itself. reply() builds the server answer that the battle plays.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ReplayFixture.h"
#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/RecordingScene.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/battle/BattleScene.h"
#include "game/gameScene/battle/IBattleResultScreen.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/UserInfo.h"

namespace game_test {

// A result screen and popups that record what the battle scene asks of them.
class RecordingResultScreen : public game::gameScene::battle::IBattleResultScreen {
public:
    // Nothing closes by itself here: the callbacks wait in repeat and close until a test calls
    // them. Values are appended, so the size of shown is the number of results since the list was
    // last cleared.
    void show(const Values& values, platform::Function onRepeat,
              platform::Function onClose) override {
        calls.push_back("show");
        shown.push_back(values);
        repeat = std::move(onRepeat);
        close = std::move(onClose);
    }
    void takeOff() override { calls.push_back("takeOff"); }
    void release() override { calls.push_back("release"); }
    void openAward(const platform::Json& entry, bool isBlock,
                   platform::Function closeFun) override {
        // An entry reads like "award block {...}" for a block and "award {...}" otherwise, so a
        // test compares kind and content in one string.
        calls.push_back(std::string("award ") + (isBlock ? "block " : "") + entry.dump());
        awardClose = std::move(closeFun);
    }
    void openGifts(const platform::Json& entry) override {
        calls.push_back("gifts " + entry.dump());
    }
    void noviceCloseAward() override { calls.push_back("noviceCloseAward"); }

    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    std::vector<std::string> calls;
    std::vector<Values> shown;
    platform::Function repeat, close, awardClose;
};

// Records the main page's frame as the battle scene changes it.
class BattleFrameDouble : public game::gameScene::IMainFrame {
public:
    void setMainBg(bool a, bool b) override { mainBg = a && b; }
    void setHeaderVisible(bool v) override { header = v; }
    void setHeaderUIBg(int) override {}
    void setSideButtonsVisible(bool v) override { sideButtons = v; }
    void setFooterVisible(bool v) override { footer = v; }
    bool mainBg = true;
    bool header = true;
    bool sideButtons = true;
    bool footer = true;
};

// The battle scene as the scene controller opens it, over a stages placeholder, on a scene
// layer on the stage, with the result screen recorded.
class BattleSceneFixture : public ReplayFixture {
protected:
    using Controller = game::gameScene::SceneController;
    using BattleScene = game::gameScene::battle::BattleScene;

    void SetUp() override {
        ReplayFixture::SetUp();
        Controller::clearFactories();
        RecordingScene::registerForAllSlots();
        // Comes after registerForAllSlots so that the real scene takes the battle slot from its
        // recording placeholder.
        BattleScene::registerScene();
        game::Global::sceneLayer = platform::make<engine::display::Sprite>();
        engineObject->stage()->addChild(game::Global::sceneLayer.get());
        game::gameScene::IMainFrame::setCurrent(&frame);
        home = platform::make<RecordingScene>("home");
        Controller::gi()->initSceneController(home.get());
        // The screen, like the frame above, is a member of the fixture handed over by address, so
        // it is valid only as long as the test's fixture lives.
        game::gameScene::battle::IBattleResultScreen::install(&results);
        auto& user = game::managers::UserInfo::gi();
        user.name = "Ann";
        user.power = 1234;
        user.vipLevel = 3;
    }
    void TearDown() override {
        Controller::clearFactories();
        if (game::Global::sceneLayer) game::Global::sceneLayer->removeFromParent();
        auto& user = game::managers::UserInfo::gi();
        user.name.clear();
        user.power = 0;
        user.vipLevel = 0;
        // battleData is static, so a reply left there would reach the next test.
        game::managers::DuplicateManager::battleData = platform::Json();
        home = nullptr;
        ReplayFixture::TearDown();
    }

    // A reply with sides of `count` fighters of 100 hit points (cards 1.. and 11..) and the
    // action list given.
    static Json reply(const std::string& actions, int count = 3, bool win = true) {
        Json r = Json::parse(R"({"battle": {"star": 2, "record": {"unit_init":
            {"attack": [], "defense": []}, "vigor": {"defense": 777}}}, "rivalName": "Rex",
            "add_exp": 40, "add_coin": 60, "coin": 60})");
        r["battle"]["result"] = win ? 1 : 0;
        // Three a side give cards 1, 2, 3 against 11, 12, 13.
        for (int i = 0; i < count; ++i) {
            r["battle"]["record"]["unit_init"]["attack"].push_back(
                {{"cardId", 1 + i}, {"hp", 100}, {"totalHp", 100}, {"rarity", 1}});
            r["battle"]["record"]["unit_init"]["defense"].push_back(
                {{"cardId", 11 + i}, {"hp", 100}, {"totalHp", 100}, {"rarity", 1}});
        }
        r["battle"]["record"]["actions"] = Json::parse(actions);
        return r;
    }
    // Opens the battle from the stages placeholder as a mode does.
    void play(const Json& data, int32_t type = 1) {
        // The battle goes back to the scene it was opened from, so the placeholder is entered
        // first and kept in stages for comparison.
        Controller::gi()->gotoDuplicationScene();
        stages = Controller::gi()->scene("duplication");
        Controller::gi()->gotoBattleScene(platform::Value::fromJson(data), type,
                                          platform::Function([this] { ++modeCallbacks; }));
    }
    BattleScene* scene() const {
        // Null when there is no battle scene yet or the slot holds another kind of scene.
        return dynamic_cast<BattleScene*>(Controller::gi()->_battleScene);
    }
    // Runs the manual clock in frame steps until `done` holds or ms have passed.
    bool runUntil(const std::function<bool()>& done, double ms = 60000) {
        // The condition is asked before each 16 ms step and once more after the last, so a test's
        // lambda can also collect states that pass by on the way. The default of 60000 ms allows
        // 3750 steps.
        for (double t = 0; t < ms; t += 16) {
            if (done()) return true;
            loop().advance(16);
        }
        return done();
    }
    bool resultShown() const { return !results.shown.empty(); }

    RecordingResultScreen results;
    BattleFrameDouble frame;
    platform::Ref<RecordingScene> home;
    game::gameScene::IScene* stages = nullptr;
    int modeCallbacks = 0;
};

}  // namespace game_test
