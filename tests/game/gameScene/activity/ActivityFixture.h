#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/Quad.h"
#include "engine/events/TouchPhase.h"
#include "game/LayoutCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/activity/ActivityScene.h"
#include "game/gameScene/activity/ActivityUI.h"
#include "game/gameScene/activity/c_login/CLoginActivityPan.h"
#include "game/gameScene/IMainFrame.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/AlertManager.h"
#include "game/tools/TextureCache.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "tools/server/PlayerStore.h"

namespace game_test {

// A page that writes down what the hub asks of it.
class RecordingPan : public game::gameScene::activity::Activity {
public:
    explicit RecordingPan(int32_t type) : Activity("", true), type(type) {
        auto page = platform::make<engine::display::Quad>(640, 600, 0x203040);
        addChild(page.get());
    }
    void sendURL() override { ++sends; }
    void setChapeterIdx(int32_t k) override { chapters.push_back(k); }
    void hubSwitchIn(bool current) override { switchIns.push_back(current); }
    void hubSwitchOut() override { ++switchOuts; }

    int32_t type;
    int sends = 0;
    std::vector<int32_t> chapters;
    std::vector<bool> switchIns;
    int switchOuts = 0;
};

// A player of the local server on the main page, started through the program's own wiring; the
// server runs on the test's clock (noon of some UTC day at first).
class ActivityFixture : public StartUpFixture {
protected:
    using ActivityScene = game::gameScene::activity::ActivityScene;
    using ActivityUI = game::gameScene::activity::ActivityUI;
    using ActivityManager = game::managers::ActivityManager;
    static constexpr int64_t kDay = 86400;

    void TearDown() override {
        for (int32_t type : recordedTypes) ActivityUI::registerPanel(type, nullptr);
        ActivityScene::activityHead = nullptr;
        StartUpFixture::TearDown();
    }

    // The local server on the test's clock; `adjust` sets its development options.
    void serverOnClock(const std::function<void(tools::server::ServerOptions&)>& adjust = {}) {
        tools::server::ServerOptions options;
        options.dataDir = storage.path() + "/server-data";
        options.contentDir = std::string(GAMEDATA_DIR) + "/server";
        options.logFile = storage.path() + "/server.log";
        options.seed = 7;
        options.clock = [this] { return clock.load(); };
        if (adjust) adjust(options);
        gameServer = std::make_unique<tools::server::GameServer>(options);
        const int port = gameServer->start();
        game::net::ApiLoader::setServerUrl("http://127.0.0.1:" + std::to_string(port));
    }

    // Signs in, creates the player (leader card cardId) and logs in; the main page is shown.
    void playOnTheMainPage(const std::string& account, const std::string& cardId = "2040") {
        serverOnClock();
        enterAsNewPlayer(account, {{"name", "Hana"}, {"cardId", cardId}});
    }

    // Every page of these types records instead of showing its activity.
    void recordPages(std::vector<int32_t> types) {
        for (int32_t type : types) {
            recordedTypes.push_back(type);
            ActivityUI::registerPanel(
                type, [this, type](const platform::Function&, const platform::Function&) {
                    auto pan = platform::make<RecordingPan>(type);
                    recorders.push_back(pan.get());
                    return platform::Ref<game::gameScene::activity::Activity>(pan);
                });
        }
    }

    static ActivityScene* hub() {
        return dynamic_cast<ActivityScene*>(
            game::gameScene::SceneController::gi()->scene("activity"));
    }
    // Waits for the replies, lets the frames after them run and lays the hub's lists out (the
    // tests draw no frame, which would).
    void settle() {
        // The hub shows once its atlases are in, a few frames after it opens; a screen opened
        // from it, once its background's picture is back.
        waitFor([] {
            auto* frame = game::gameScene::IMainFrame::current();
            return game::net::ApiLoader::pendingCount() == 0 &&
                   !game::managers::ActivityManager::preparingActivityUI() &&
                   (!frame || frame->backgroundReady());
        });
        loop().runFrames(2);
        auto* scene = hub();
        if (!scene || !scene->cardList()) return;
        scene->cardList()->validate();
        if (ActivityScene::activityHead) ActivityScene::activityHead->cardList()->validate();
        for (size_t p = 0; p < scene->pageCount(); ++p)
            if (auto* login = dynamic_cast<game::gameScene::activity::c_login::CLoginActivityPan*>(
                    scene->panelAt(p));
                login && login->cardList())
                login->cardList()->validate();
    }
    // Moves the server's clock a day on; a request brings the client's clock along.
    void nextServerDay() {
        clock += kDay;
        syncClient();
    }
    // A reply brings the server's time to the client, as any reply's "servertime" does: the
    // player's recovery values, which the header asks for on its own.
    void syncClient() {
        bool answered = false;
        platform::make<game::net::ApiLoader>(false)->load(
            game::net::ApiLoader::USEREP, {}, platform::Function([&] { answered = true; }),
            platform::Function([&] { answered = true; }));
        waitFor([&] { return answered; });
        settle();
    }
    // The hub from the footer, then the page's icon in the strip above the pages, as a player
    // opens an activity: the page at that position (0: the first).
    void openPage(int32_t position) {
        tapFooter(4);
        settle();
        // The strip scrolls to the page shown in a second; a touch while it scrolls stops it.
        play(1200);
        ASSERT_NE(hub(), nullptr);
        ASSERT_NE(ActivityScene::activityHead, nullptr);
        tapRow(ActivityScene::activityHead->cardList(), position);
        settle();
        ASSERT_EQ(hub()->currentIndex(), position);
    }
    // How many requests of the route the server has answered.
    size_t asked(const std::string& route) const { return count(serverLog(), " " + route + " "); }

    // Lets ms of the engine's time pass (its tweens run), a frame every 20 ms.
    void play(int ms) {
        engineObject->start();
        for (int t = 0; t < ms; t += 20) {
            loop().advance(20);
            loop().runFrames(1);
        }
        engineObject->stop(true);
    }

    // A drag across the stage's point (x0, y) to (x1, y) in steps, through the touch processor.
    void drag(double x0, double x1, double y) {
        engineObject->start();
        engineObject->touchProcessor()->enqueue(0, engine::events::TouchPhase::BEGAN, x0, y);
        loop().runFrames(1);
        for (int step = 1; step <= 6; ++step) {
            loop().advance(16);
            engineObject->touchProcessor()->enqueue(0, engine::events::TouchPhase::MOVED,
                                                    x0 + (x1 - x0) * step / 6, y);
            loop().runFrames(1);
        }
        engineObject->touchProcessor()->enqueue(0, engine::events::TouchPhase::ENDED, x1, y);
        loop().runFrames(1);
        engineObject->stop(true);
    }

    std::atomic<int64_t> clock{20000 * kDay + 12 * 3600 + 600};
    std::vector<int32_t> recordedTypes;
    std::vector<RecordingPan*> recorders;
};

}  // namespace game_test
