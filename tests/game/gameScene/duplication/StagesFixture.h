/*
 * Puts the stages scene on a test stage with made-up pictures, a small stage configuration and a
 * scripted server. One fixture adds the pictures; the next adds the configuration, texts, layers
 * and player values, and replaces the outgoing hooks with recorders. A test usually calls open(),
 * which queues the stage data, builds the scene and waits, then queues a reply, acts and calls
 * settle() before it looks. What the scene did is read from the scene itself, the server's request
 * list and the recording members. Head pictures are steered by two static sets, which must be
 * filled before the pictures are asked for.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/duplication/ClearCDPopUp.h"
#include "game/gameScene/duplication/ContinueBattlePan.h"
#include "game/gameScene/duplication/DuplicationScene.h"
#include "game/gameScene/duplication/MissionInfo.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/StandIns.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/net/NetFixture.h"
#include "game/tools/AppTimer.h"
#include "game/tools/TimerUtil.h"
#include "game/ui/MainPage.h"
#include "game/ui/PictureLoader.h"
#include "game/ui/SystemPan.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/baseUI/IUserUpgradePan.h"
#include "game/ui/windows/PopUpFixture.h"
#include "platform/Trace.h"
#include "support/ScriptedServer.h"

namespace game_test {

// Head pictures by name: served at once, failed on a later turn, or never answered.
class StageHeads : public game::ui::PictureLoader {
public:
    // Picks one of three outcomes by name. The never set is tested first, so a name in both sets
    // gets no answer.
    void load(const std::string& name, bool, int) override {
        // Copied into the posted callback below, this reference keeps the loader alive until the
        // fault is dispatched, even if the caller has let go of it.
        platform::Ref<StageHeads> self(this);
        // Neither event is sent, so whoever counts finished pictures keeps waiting.
        if (never.count(name)) return;
        if (failing.count(name)) {
            // Posting delivers the fault after load() has returned, when the loop next runs its
            // posted work. A good picture is announced inside load(), so its listener must be
            // attached before the call.
            platform::MainLoop::current().post(
                [self] { self->dispatchEventWith(LOADFAULT, false, platform::Value("fault")); });
            return;
        }
        auto picture = engine::textures::Texture::fromColor(90, 90);
        dispatchEventWith(LOADEDTEXTURE, false, platform::Value(picture.get()));
    }
    // Static because the fixture's factory makes a new loader for each request and the test holds
    // none of them. The sets outlive a test, so StagesFixture::SetUp empties them.
    static inline std::set<std::string> failing;
    static inline std::set<std::string> never;
};

// The level-up popup, written down.
class StageLevelUp : public game::ui::baseUI::IUserUpgradePan {
public:
    // Not recorded, so the list of calls holds the other two methods alone.
    void openPopUp(const platform::Json&) override {}
    void setUpgradePan() override { calls.push_back("setUpgradePan"); }
    void addPopUp() override { calls.push_back("addPopUp"); }
    // Kept in call order: preparing the panel and then showing it gives setUpgradePan, addPopUp.
    std::vector<std::string> calls;
};

// The popup fixture with every icon and background picture the stages ask for (a plain square
// of a fixed size) and the main page's plates and panel.
class StageArtFixture : public PopUpFixture {
protected:
    void SetUp() override {
        PopUpFixture::SetUp();
        // The main page is disposed before the atlas is written and set up again after it, so
        // initUI() runs with the three named pictures in place.
        game::ui::MainPage::disposeUI();
        writeGridAtlas("mainScene", {"u_numbgs", "u_numbgl", "u_jhcontent02"});
        game::ui::MainPage::initUI();
        // Makes a 40 by 40 picture at the first request for a name and hands out the same one
        // afterwards. It captures the fixture, so it may be called only while the fixture lives.
        auto plain = [this](const std::string& name) {
            auto& picture = art[name];
            if (!picture) picture = engine::textures::Texture::fromColor(40, 40);
            return picture;
        };
        game::ui::WidgetAssets::iconUI = plain;
        game::ui::WidgetAssets::bgUI = plain;
        game::tools::AppTimer::reset();
    }
    void TearDown() override {
        // The pictures are let go before the base fixture takes down what it set up.
        art.clear();
        PopUpFixture::TearDown();
    }
    std::map<std::string, platform::Ref<engine::textures::Texture>> art;
};

// The stages scene on the popup fixture's stage against a scripted server, on a stage
// configuration of eight areas (3, 2, 3 and then 1 mission each: ids 1 to 13), worded texts, a
// server clock the test moves and head pictures the test controls.
class StagesFixture : public StageArtFixture {
protected:
    using Json = platform::Json;
    using DuplicationScene = game::gameScene::duplication::DuplicationScene;

    void SetUp() override {
        StageArtFixture::SetUp();
        auto& config = game::tools::Config::gi();
        Json areas = Json::object(), missions = Json::object();
        // Runs on across the areas instead of starting again in each: area 1 gets 1 to 3, area 2
        // gets 4 and 5, area 3 gets 6 to 8, and the last five areas get 9 to 13.
        int id = 1;
        for (int a = 1; a <= areaCount; ++a) {
            areas[std::to_string(a)] = Json{{"id", a},
                                            {"name", "Area" + std::to_string(a)},
                                            {"desc", "About area " + std::to_string(a)},
                                            {"number", counts[a - 1]}};
            for (int m = 0; m < counts[a - 1]; ++m, ++id)
                missions[std::to_string(id)] = Json{{"id", id},
                                                    {"area", a},
                                                    {"type", 1 + (id % 3)},
                                                    {"name", "M" + std::to_string(id)},
                                                    {"monster_head", id},
                                                    {"desc", "d"},
                                                    {"exp", 12},
                                                    {"coin", 30},
                                                    {"award", Json::array()}};
        }
        // Limits by type, where a mission's type is 1 + id % 3: mission 6 has type 1 and limit 10,
        // mission 1 has type 2 and limit 5. The pass records carry a limit of their own, 10 by
        // default, and a batch on mission 1 is sent with that 10.
        config.duplicate = Json{{"area", areas},
                                {"mission", missions},
                                {"type",
                                 {{"1", {{"limit_times", 10}}},
                                  {"2", {{"limit_times", 5}}},
                                  {"3", {{"limit_times", 3}}}}}};
        // Short texts that the tests compare word for word. The space that ends "Used up. "
        // matters, because the reset's price follows it directly.
        config.langConfig = Json::parse(R"({"name": "langConfig",
            "button": {"onclose": "Close", "continuebattle": "Batch {0}", "sure": "Sure",
                       "cancel": "Cancel", "eat": "Eat", "gobattle": "Back", "restoration": "Clear"},
            "UI": {"todybattlelimit": "Limit", "costclearcd": "Clear", "continuebattle": "Batch"},
            "sentence": {"battlelimit": "Used up. ", "battlecost1": "Reset for {0} gold",
                         "battlereset": "VIP {0} resets for up to {1}, batches at VIP {2}",
                         "nextdup": "Next", "allthcaneat": "Three stars first",
                         "eatfoodlang": "Eaten", "ontime": "Battle {0}", "costmoney": "{0}"}})");
        // Comes after the new texts are stored, so that Lang starts again from them.
        game::tools::Lang::resetInstance();
        systemLayer = platform::make<engine::display::Sprite>();
        root()->addChild(systemLayer.get());
        game::Global::systemLayer = systemLayer;
        game::tools::IAlertManager::install(&alerts);
        game::net::ApiLoader::setServerUrl(server.url());
        game::net::ApiLoader::openId = "5";
        game::net::ApiLoader::serverId = 1;
        game::Global::serverTime = 5000;
        StageHeads::failing.clear();
        StageHeads::never.clear();
        game::ui::WidgetAssets::pictureLoader = [] {
            return platform::Ref<game::ui::PictureLoader>(platform::make<StageHeads>());
        };
        game::managers::StandIns::openWindow = [this](int32_t type) { buyBacks.push_back(type); };
        game::managers::StandIns::addPopUp = [] {};
        game::ui::baseUI::IUserUpgradePan::install(&levelUp);
        auto& user = game::managers::UserInfo::gi();
        // Enough energy to fight and the VIP level at which a reset is offered. UserInfo is shared
        // between tests, so both are set each time; tests lower them to reach the refusals.
        user.energy = 30;
        user.vipLevel = 3;
    }
    void TearDown() override {
        // A test that ends before it builds a scene leaves this null. The scene goes before the
        // base fixture takes the stage down.
        if (scene) scene->removeFromParent(false);
        scene = nullptr;
        systemLayer = nullptr;
        StageArtFixture::TearDown();
    }

    // A pass record.
    static Json pass(int id, int star, int times = 0, int limit = 10) {
        // Zero stars stand for a mission not passed yet. A mission is used up when times reaches
        // the limit, as in pass(6, 1, 10).
        return Json{{"id", id}, {"star", star}, {"times", times}, {"limit_times", limit}};
    }
    // Areas 1 and 2 passed, area 3 at its second mission: three open areas.
    static Json stageData() {
        // An energy of 1 marks the area's meal as taken, here in area 2. Area 3 lists two of its
        // three missions, so it does not count as passed.
        return Json{{"duplicateList",
                     {{"1", {{"energy", 0}, {"missions", {pass(1, 3), pass(2, 3), pass(3, 3)}}}},
                      {"2", {{"energy", 1}, {"missions", {pass(4, 2), pass(5, 1)}}}},
                      {"3", {{"energy", 0}, {"missions", {pass(6, 1, 10), pass(7, 0)}}}}}}};
    }
    // Wraps the data as a successful reply; the tests write refusals by hand with errno -1.
    static std::string ok(const Json& data) { return Json{{"errno", 0}, {"data", data}}.dump(); }

    // Shows the scene for the first time with the stage data given.
    void open(const Json& data = stageData()) {
        // The reply has to be waiting before initialize() sends the request.
        server.reply(ok(data));
        scene = platform::make<DuplicationScene>();
        // Attached before initialize(), because a scene that already holds its data reports ready
        // during that call.
        scene->addEventListener("SCENEREADY", platform::Function([this] { ++ready; }));
        root()->addChild(scene.get());
        scene->initialize();
        settle();
    }
    // Waits for the replies, then runs what they posted, such as failed head pictures. The request
    // must already have been sent; with none pending this returns without waiting for one.
    void settle() {
        waitFor([] { return game::net::ApiLoader::pendingCount() == 0; });
        loop().runPosted();
    }
    // Compares only the last part of the route: "/duplicate/getData" counts the requests whose
    // query contains "m=getData".
    size_t requestsTo(const std::string& route) {
        const std::string method = route.substr(route.rfind('/') + 1);
        size_t n = 0;
        for (const auto& r : server.requests())
            if (r.query.find("m=" + method) != std::string::npos) ++n;
        return n;
    }
    // The mission row at list position p.
    game::gameScene::duplication::DuplicateItem* row(int32_t p) const {
        return scene->getCurrDupItem(p);
    }

    // Returns nothing because ASSERT_TRUE needs a void function. A time-out leaves this helper
    // alone, and the calling test runs on with the failure recorded.
    static void waitFor(const std::function<bool()>& done) {
        ASSERT_TRUE(runUntil(done)) << "timed out";
    }

    // Keeps the requests' and pictures' trace lines out of the test output.
    platform::TraceCapture traceLog;
    testing_support::ScriptedServer server;
    static constexpr int areaCount = 8;
    // Missions per area, in area order. Their sum, 13, is the highest mission id.
    static constexpr int counts[areaCount] = {3, 2, 3, 1, 1, 1, 1, 1};

    platform::Ref<DuplicationScene> scene;
    platform::Ref<engine::display::Sprite> systemLayer;
    AlertLog alerts;
    StageLevelUp levelUp;
    std::vector<int32_t> buyBacks;
    int ready = 0;
};

}  // namespace game_test
