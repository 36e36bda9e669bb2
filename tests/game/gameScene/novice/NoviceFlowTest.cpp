#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "game/LayoutCheck.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/novice/NoviceControl.h"
#include "game/gameScene/novice/NoviceLang.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/managers/UserInfo.h"
#include "tools/server/PlayerStore.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::novice::NoviceControl;
using game::net::ApiLoader;

// The tutorial from the program's start-up over the real screens and the local server: a new
// account is led through its 21 steps by taps on the ring, each hooked request going to its
// checkpoint's tutorial route; a later login resumes where the stored progress stands.
class NoviceFlowTest : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        withTutorial = true;
    }
    void TearDown() override {
        // What the program traced, to read a failure by.
        if (HasFailure()) {
            const std::string& text = traceLog.text();
            std::cout << text.substr(text.size() > 20000 ? text.size() - 20000 : 0) << "\n";
        }
        StartUpFixture::TearDown();
    }

    // Logs the account's existing player in again, as a new run of the program.
    void enterAgain(const std::string& account) {
        stopGame();
        startGame(640, 960);
        waitLong([this] { return controlsUp(); });
        store->signInForTesting(account);
        waitFor([] { return ApiLoader::openId.has_value(); });
        loop().advance(1000);
        tapOn(loader()->_loginBtn.get());
        waitLong([this] { return game()->handedOver(); });
        loop().advance(2000);
        settle();
    }
    void settle() {
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        loop().advance(1500);
        waitFor([] { return ApiLoader::pendingCount() == 0; });
    }
    NoviceControl* overlay() {
        auto* tutorial = NoviceControl::current();
        EXPECT_NE(tutorial, nullptr);
        if (tutorial) {
            EXPECT_EQ(tutorial->parent(), Global::systemLayer.get());
        }
        return tutorial;
    }
    // Taps the ring once it shows (a battle or a draw may be playing under the hidden overlay),
    // then lets the step's screens and requests settle, and what the step started (a battle, a
    // draw's show) play out until the ring is back, and checks what the player sees.
    void tapRing(const std::string& where) {
        auto* tutorial = overlay();
        ASSERT_NE(tutorial, nullptr) << where;
        for (int t = 0; t < 300000 && !tutorial->ring()->visible(); t += 16) loop().advance(16);
        ASSERT_TRUE(tutorial->ring()->visible()) << where << ": the overlay did not come back";
        loop().advance(500);
        platform::Ref<NoviceControl> keep(tutorial);
        tapOn(tutorial->ring());
        settle();
        if (NoviceControl::current() == tutorial && !tutorial->ring()->visible()) {
            for (int t = 0; t < 300000 && !tutorial->ring()->visible(); t += 16) loop().advance(16);
            settle();
        }
        checkScreens(where);
    }
    // The scene under the overlay as a player would see it without the veil, then the overlay:
    // its message and its ring.
    void checkScreens(const std::string& where) {
        auto* tutorial = NoviceControl::current();
        if (tutorial) tutorial->setVisible(false);
        // A popup the step opened (an info window, the battle's award, the activity list) is
        // what the player sees; else the scene.
        bool popup = false;
        if (auto* windows = Global::windowLayer.get())
            for (int i = 0; i < windows->numChildren(); ++i)
                popup = popup || windows->getChildAt(i)->visible();
        expectLayoutOk(popup ? Global::windowLayer.get() : Global::gameLayer.get(), where,
                       kStrictLayout);
        if (!tutorial) return;
        tutorial->setVisible(true);
        if (tutorial->figureGroup()->visible())
            expectLayoutOk(tutorial, where + " (the overlay)", kStrictLayout);
    }
    // Runs the loop until the hidden overlay shows again (the battle or the draw is over).
    void waitForRing() {
        auto* tutorial = overlay();
        ASSERT_NE(tutorial, nullptr);
        for (int t = 0; t < 300000 && !tutorial->ring()->visible(); t += 16) loop().advance(16);
        ASSERT_TRUE(tutorial->ring()->visible()) << "the overlay did not come back";
        settle();
    }
    // Taps until the overlay is at the step (each tap must move it on or end it).
    void tapTo(int32_t step) {
        while (NoviceControl::current() && NoviceControl::current()->stepIndex() < step) {
            const int32_t before = NoviceControl::current()->stepIndex();
            tapRing("step " + std::to_string(before));
            if (HasFatalFailure()) return;
        }
    }
    // The tutorial value stored for the player.
    int64_t storedGuide() {
        tools::server::PlayerStore players(storage.path() + "/server-data/players.sqlite");
        const auto state = players.player(game::managers::UserInfo::gi().userid);
        if (!state) return -100;
        return (*state)["user_info"].value("guide", int64_t(-100));
    }
    // The tutorial routes and the tutorial's end in the server's log, in order.
    std::vector<std::string> tutorialRoutes() const {
        std::vector<std::string> routes;
        const std::string log = serverLog();
        size_t at = 0;
        while ((at = log.find(" /", at)) != std::string::npos) {
            const size_t end = log.find(' ', at + 1);
            const std::string route = log.substr(at + 1, end - at - 1);
            if (route.rfind("/guide/", 0) == 0 || route == "/user/guide")
                routes.push_back(route + (log.compare(log.find("errno=", end), 8, "errno=0 ") == 0
                                              ? ""
                                              : " failed"));
            at = end;
        }
        return routes;
    }
    void expectTheActivityListAndNoOverlay() {
        EXPECT_EQ(NoviceControl::current(), nullptr);
        auto* list = game::gameScene::setting::ActivityPan::current();
        ASSERT_NE(list, nullptr) << "the activity list is not open";
        EXPECT_NE(list->parent(), nullptr);
        EXPECT_EQ(game::managers::UserInfo::gi().guide, 1);
    }
};

TEST_F(NoviceFlowTest, ANewPlayerIsLedThroughAll21StepsToTheActivityList) {
    withGameServer();
    enterAsNewPlayer("novice-flow", {{"name", "Nova"}});
    settle();
    auto* tutorial = overlay();
    ASSERT_NE(tutorial, nullptr) << "no tutorial for a new player";
    EXPECT_EQ(tutorial->stepIndex(), 1);
    EXPECT_EQ(tutorial->message()->text(), game::gameScene::novice::NoviceLang::Langs()[0]);
    checkScreens("the first step");
    // The checkpoint each hooked step stores.
    const std::vector<std::pair<int32_t, int64_t>> stored = {{2, 2},  {5, 3},  {9, 4},
                                                             {12, 5}, {17, 6}, {20, 1}};
    for (int32_t n = 1; n <= 21; ++n) {
        ASSERT_NE(NoviceControl::current(), nullptr) << "the tutorial ended before step " << n;
        ASSERT_EQ(NoviceControl::current()->stepIndex(), n);
        tapRing("step " + std::to_string(n));
        if (HasFatalFailure()) return;
        for (const auto& [step, guide] : stored) {
            if (step == n) {
                EXPECT_EQ(storedGuide(), guide) << "after step " << n;
            }
        }
    }
    EXPECT_EQ(tutorialRoutes(), (std::vector<std::string>{
                                    "/guide/duplicateStart", "/guide/cardRecruit",
                                    "/guide/deckSave", "/guide/duplicateStart", "/guide/cardSave",
                                    "/guide/equipmentUpLevel", "/user/guide"}));
    EXPECT_FALSE(Global::isNoviceURL);
    expectTheActivityListAndNoOverlay();
    EXPECT_EQ(game::gameScene::SceneController::gi()->currentSnece,
              game::gameScene::SceneController::gi()->_homeScene);
    // The end's grant (two cards, medicines, fragments, the leader's weapon) is held at once.
    expectClientMatchesServer("at the tutorial's end");
    // The activity list is the one window the tutorial leaves: once it is closed, nothing of
    // the tutorial's battles (an award, a gift) is left open over the home page.
    tapOn(game::gameScene::setting::ActivityPan::current()->closeBtn());
    settle();
    std::vector<std::string> open;
    for (int i = 0; i < Global::windowLayer->numChildren(); ++i)
        if (auto* window = Global::windowLayer->getChildAt(i); window->visible())
            open.push_back(window->className());
    EXPECT_EQ(open, std::vector<std::string>{}) << "windows left open after the tutorial";

    // The next run starts without the tutorial.
    enterAgain("novice-flow");
    expectTheActivityListAndNoOverlay();
    expectClientMatchesServer("the end");
}

// Each run of the program in one process after a battle would meet the battle's textures of the
// run before: the resumes that fight again after a login run apart (see tests/CMakeLists.txt).
TEST_F(NoviceFlowTest, ALoginAfterTheDrawResumesAtTheLineUp) {
    withGameServer();
    enterAsNewPlayer("novice-draw", {{"name", "Resa"}});
    settle();
    ASSERT_NE(overlay(), nullptr);
    tapTo(6);
    waitForRing();
    ASSERT_EQ(storedGuide(), 3);
    enterAgain("novice-draw");
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->stepIndex(), 6);
    EXPECT_FALSE(overlay()->isStep());
    EXPECT_EQ(overlay()->message()->text(), "去安排上阵队员吧！");
    checkScreens("the resumed line-up step");
    tapTo(10);
    EXPECT_EQ(storedGuide(), 4);
    EXPECT_EQ(tutorialRoutes(),
              (std::vector<std::string>{"/guide/duplicateStart", "/guide/cardRecruit",
                                        "/guide/deckSave"}));
    expectClientMatchesServer("the end");
}

TEST_F(NoviceFlowTest, LaterLoginsResumeAtTheWeaponAndAtItsStrengthening) {
    withGameServer();
    enterAsNewPlayer("novice-weapon", {{"name", "Wera"}});
    settle();
    ASSERT_NE(overlay(), nullptr);
    // Checkpoint 5: the second battle is fought; the next login leads to the weapon.
    tapTo(13);
    waitForRing();
    ASSERT_EQ(storedGuide(), 5);
    enterAgain("novice-weapon");
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->stepIndex(), 14);
    EXPECT_FALSE(overlay()->isStep());
    EXPECT_EQ(overlay()->message()->text(), "在伙伴中给队员穿戴上吧！");
    // Checkpoint 6: the weapon is worn at level 1; the first tap after the login opens the card
    // scene and stays at step 18.
    tapTo(18);
    ASSERT_EQ(storedGuide(), 6);
    enterAgain("novice-weapon");
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->stepIndex(), 18);
    EXPECT_EQ(overlay()->message()->text(), "去强化队员身上穿戴的装备吧！");
    tapRing("the resumed step 18");
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->stepIndex(), 18);
    EXPECT_TRUE(overlay()->isStep());
    tapTo(20);
    // Checkpoint 7: the strengthening is done but the tutorial's end does not reach the
    // server (it is gone for that moment); the next login resumes at step 18.
    ASSERT_NE(overlay(), nullptr);
    const std::string serverUrl = ApiLoader::serverUrl();
    {
        auto* tutorial = overlay();
        platform::Ref<NoviceControl> keep(tutorial);
        tapOn(tutorial->ring());
        // The strengthening has gone out; its reply's "/user/guide" finds no server.
        ApiLoader::setServerUrl("http://127.0.0.1:1");
        settle();
    }
    ASSERT_EQ(storedGuide(), 7);
    ApiLoader::setServerUrl(serverUrl);
    {
        auto* tutorial = overlay();
        platform::Ref<NoviceControl> keep(tutorial);
        tapOn(tutorial->ring());
        settle();
    }
    EXPECT_EQ(NoviceControl::current(), nullptr);
    enterAgain("novice-weapon");
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->stepIndex(), 18);
    EXPECT_TRUE(overlay()->isStep());
    EXPECT_EQ(overlay()->message()->text(), game::gameScene::novice::NoviceLang::Langs()[17]);
    EXPECT_EQ(tutorialRoutes(),
              (std::vector<std::string>{"/guide/duplicateStart", "/guide/cardRecruit",
                                        "/guide/deckSave", "/guide/duplicateStart",
                                        "/guide/cardSave", "/guide/equipmentUpLevel"}));
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
