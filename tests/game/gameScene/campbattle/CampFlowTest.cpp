/*
 * Drives the camp tourney from end to end: the client, started through the start-up fixture, talks
 * over HTTP to a local server whose clock the test sets. A test first sets the hour, then starts
 * the server, enters as a new player and opens the tourney by its button on the home scene. The
 * hour decides which panel appears: sign-up at 6, battle at 13. Taps send requests, and the tests
 * wait until none is pending before they read the panels. At chosen points the client's state is
 * compared with the server's.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "game/LayoutCheck.h"
#include "game/ScreenShot.h"
#include "game/ServerStateCheck.h"
#include "game/ShownParts.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/battle/IBattleResultScreen.h"
#include "game/gameScene/battle/result/BattleAward.h"
#include "game/gameScene/battle/result/BattleGifts.h"
#include "game/gameScene/battle/result/BattleResult.h"
#include "game/gameScene/battle/result/BattleResultScreen.h"
#include "game/gameScene/campbattle/CampAwardPan.h"
#include "game/gameScene/campbattle/CampBattleScene.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/managers/UserInfo.h"
#include "game/tools/AlertManager.h"
#include "game/tools/TextureCache.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/SelectNumWindow.h"
#include "toolkit/controls/text/BitmapFontTextRenderer.h"
#include "tools/server/GameServer.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::campbattle::CampAwardPan;
using game::gameScene::campbattle::CampBattleScene;
using game::net::ApiLoader;

// The game as the program starts it, through its own wiring, on the generated art and against
// the local server on a clock of the test's own, for a new level-5 player.
class CampFlowTest : public StartUpFixture {
protected:
    void TearDown() override { StartUpFixture::TearDown(); }

    // Hours count from kDay, so serverAt(13) puts the clock at kDay + 46800 seconds. A running
    // server sees the new hour at its next reading, with no restart.
    void serverAt(int64_t hour) { clock = kDay + hour * 3600; }
    void startServer() {
        tools::server::ServerOptions options;
        options.dataDir = storage.path() + "/server-data";
        options.contentDir = std::string(GAMEDATA_DIR) + "/server";
        options.logFile = storage.path() + "/server.log";
        options.seed = 7;
        options.newPlayerLevel = 5;
        // The callback reads clock through this, so the server must not call it once the fixture
        // is gone.
        options.clock = [this] { return clock.load(); };
        gameServer = std::make_unique<tools::server::GameServer>(options);
        // The port is known only after start(), so the client gets its address here, before the
        // player enters.
        ApiLoader::setServerUrl("http://127.0.0.1:" + std::to_string(gameServer->start()));
    }
    // Null when the scene does not exist or has another type, so code that waits for it tests the
    // pointer first.
    CampBattleScene* camp() const {
        return dynamic_cast<CampBattleScene*>(
            game::gameScene::SceneController::gi()->scene("campBattle"));
    }
    // Must be called from the home scene. A failed ASSERT leaves this helper alone; the calling
    // test goes on.
    void openCamp() {
        auto* controller = game::gameScene::SceneController::gi();
        auto* home = dynamic_cast<game::gameScene::main::HomeScene*>(controller->currentSnece);
        ASSERT_NE(home, nullptr);
        tapOn(buttonWith(
            home, platform::Function::weak(home, &game::gameScene::main::HomeScene::onCampClick)));
        // Being the current scene is not enough: a nonzero type() tells that a panel has been
        // chosen, and the pending count that no request is still under way.
        waitFor([this, controller] {
            return camp() && controller->currentSnece == camp() && camp()->type() != 0 &&
                   ApiLoader::pendingCount() == 0;
        });
        checkLayout("the camp tourney");
    }
    // The engine runs while the loop advances by 2000 and is then stopped, so the layout is
    // measured on a settled, still picture.
    void checkLayout(const std::string& where, const LayoutCheck& check = kStrictLayout) {
        engineObject->start();
        loop().advance(2000);
        engineObject->stop(true);
        // With the engine stopped, pending changes of the card list are applied here, before its
        // parts are measured. Without a visible battle panel the step is skipped.
        if (auto* pan = camp()->battlePan(); pan && pan->visible() && pan->cardList())
            pan->cardList()->validate();
        expectLayoutOk(Global::gameLayer.get(), where, check);
    }

    // A multiple of 86400 seconds, so it falls on midnight UTC and added hours are hours of the
    // day.
    static constexpr int64_t kDay = 20000 * 86400;
    // Atomic because the server may read it from another thread while the test changes the hour.
    std::atomic<int64_t> clock{kDay};
};

// The sign-up panel tells a player when each phase runs, on the server's clock, and the
// confirmation says what comes next rather than repeating its title.
TEST_F(CampFlowTest, TheSignUpPanelTellsThePhasesAndTheConfirmationWhatFollows) {
    // Set before the server starts, which would otherwise begin at midnight, the clock's first
    // value.
    serverAt(6);
    startServer();
    enterAsNewPlayer("camp-words", {{"name", "Worder"}}, true);
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    loop().advance(1000);
    // The activity list may stand over the home scene and has to go before the camp button is
    // tapped.
    if (auto* list = game::gameScene::setting::ActivityPan::current()) list->closePopUp(true);
    loop().advance(1000);
    openCamp();
    auto* sign = camp()->signPan();
    ASSERT_NE(sign, nullptr);
    // The two texts are joined, so a moment may stand in either of them.
    const std::string phases = sign->signInfo()->text() + sign->signNotice()->text();
    for (const char* moment : {"00:00", "12:00", "24:00", "报名", "服务器"})
        EXPECT_NE(phases.find(moment), std::string::npos) << moment << " in " << phases;
    // Looks for a backslash followed by the letter n, the two characters a player would see if the
    // escape had not become a line break.
    EXPECT_EQ(sign->signInfo()->text().find("\\n"), std::string::npos) << "a real line break";
    saveShot(engineObject.get(), "camp-sign-up");

    tapOn(sign->bottomBtn());
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    loop().advance(1000);
    auto* done = game::ui::windows::DialoguePopUp::current();
    ASSERT_NE(done, nullptr);
    ASSERT_NE(done->titleTf(), nullptr);
    EXPECT_NE(done->msgTf()->text(), done->titleTf()->text());
    EXPECT_NE(done->msgTf()->text().find("12:00"), std::string::npos) << done->msgTf()->text();
    expectLayoutOk(done, "the sign-up confirmation");
    saveShot(engineObject.get(), "camp-signed-up");
    {
        // The message and the title stand on the dialogue's background, the title centred.
        auto* stage = engineObject->stage();
        // The background's edges on the stage: its local origin gives the left one and its width
        // the right one. The glyph bounds are taken on the stage too, so they can be compared.
        const double left = done->popUp()->localToGlobal(platform::geom::Point(0, 0)).x;
        const double right = left + done->popUpWidth();
        for (auto* text : {done->msgTf(), done->titleTf()}) {
            const auto glyphs = glyphBounds(text, stage);
            EXPECT_GE(glyphs.x, left) << text->text();
            EXPECT_LE(glyphs.x + glyphs.width, right) << text->text();
        }
        const auto title = glyphBounds(done->titleTf(), stage);
        // With edges at 100 and 540 the centre is 320, and a title 200 wide may start anywhere
        // from 218 to 222.
        EXPECT_NEAR(title.x + title.width / 2, (left + right) / 2, 2) << "the title centred";
    }
    tapOn(done->leftBtn());
    loop().advance(1000);
    checkLayout("the sign-up panel, signed up");
    expectClientMatchesServer("the end");
}

TEST_F(CampFlowTest, SignUpThenBattleReplayResultAndBackWithTheCoolDown) {
    serverAt(6);
    startServer();
    enterAsNewPlayer("camp-flow", {{"name", "Camper"}}, true);
    // A player past the tutorial is greeted with the activity list: closed as a player would.
    closeActivityList();
    openCamp();
    // Used again after the trip home and after the battle, so the test relies on the controller
    // keeping this one scene object.
    auto* scene = camp();
    ASSERT_NE(scene->signPan(), nullptr);
    // Type 0 offers the sign-up; the answered request turns it into 1.
    EXPECT_EQ(scene->signPan()->type(), 0);
    tapOn(scene->signPan()->bottomBtn());
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    loop().advance(600);
    EXPECT_EQ(scene->signPan()->type(), 1);
    auto* done = game::ui::windows::DialoguePopUp::current();
    ASSERT_NE(done, nullptr) << "the sign-up is confirmed";
    loop().advance(1000);
    expectLayoutOk(done, "the sign-up confirmation", kStrictLayout);
    tapOn(done->leftBtn());
    loop().advance(1000);
    EXPECT_EQ(game::ui::windows::DialoguePopUp::current(), nullptr);
    checkLayout("the camp tourney after the sign-up");
    expectClientMatchesServer("the sign-up");
    // openCamp() starts from the home scene, so the test goes back there before its second visit.
    tapHome();
    loop().advance(1000);

    // The afternoon: the battle period.
    serverAt(13);
    openCamp();
    auto* pan = scene->battlePan();
    ASSERT_NE(pan, nullptr);
    // The sign-up panel is gone, not just hidden, once the battle panel has taken its place.
    EXPECT_EQ(scene->signPan(), nullptr);
    EXPECT_EQ(pan->shownRows().size(), 10u);
    for (auto* row : pan->shownRows()) {
        // The score's label ends before its plate.
        EXPECT_LE(glyphBounds(row->scoInf(), row).right(), row->scoItem()->getBounds(row).x);
    }
    EXPECT_TRUE(pan->battleBtn()->enabled());
    expectClientMatchesServer("the battle period");

    // The awards window over the panel.
    tapOn(pan->awardBtn());
    ASSERT_NE(CampAwardPan::current(), nullptr);
    loop().advance(1000);
    EXPECT_EQ(CampAwardPan::current()->shownLines().size(), 3u);
    expectLayoutOk(CampAwardPan::current(), "the tourney awards", kStrictLayout);
    {
        // Every reward of a line is drawn inside the list, and the divider stays above it.
        auto* awards = CampAwardPan::current();
        auto* stage = engineObject->stage();
        // List, divider and labels are measured on the stage, since positions in different parents
        // cannot be compared.
        const auto list = awards->cardList()->getBounds(stage);
        ASSERT_NE(awards->divider(), nullptr);
        const auto divider = awards->divider()->getBounds(stage);
        EXPECT_LE(divider.y + divider.height, list.y);
        const auto labels =
            shownParts<toolkit::controls::text::BitmapFontTextRenderer>(awards->cardList());
        // One label for each of the three lines, so the loop below cannot pass by finding none.
        EXPECT_EQ(labels.size(), 3u);
        for (auto* label : labels) {
            SCOPED_TRACE(label->text());
            const auto box = label->getBounds(stage);
            EXPECT_GE(box.x, list.x);
            EXPECT_LE(box.x + box.width, list.x + list.width);
            EXPECT_GE(box.y, divider.y + divider.height);
        }
    }
    tapOn(CampAwardPan::current()->closeBtn());
    EXPECT_EQ(CampAwardPan::current(), nullptr);

    // The donation names what it costs: the total in silver follows the number chosen.
    using game::ui::windows::SelectNumWindow;
    tapOn(pan->totalBtn());
    auto* chooser = SelectNumWindow::current();
    ASSERT_NE(chooser, nullptr);
    loop().advance(1000);
    ASSERT_NE(chooser->priceSpr(), nullptr);
    EXPECT_TRUE(chooser->priceSpr()->visible());
    EXPECT_EQ(chooser->infoTf()->text(), "1");
    // One tap adds ten: 1 becomes 11, so the donation below is 11 silver.
    tapOn(chooser->addaddBtn());
    EXPECT_EQ(chooser->infoTf()->text(), "11");
    expectLayoutOk(chooser, "the donation chooser", kStrictLayout);
    saveShot(engineObject.get(), "camp-donation");
    // Read before the donation; at one silver a unit, 11 units must lower it by exactly 11.
    const int32_t silver = game::managers::UserInfo::gi().money;
    tapOn(chooser->sureBtn());
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    loop().advance(1000);
    EXPECT_EQ(game::managers::UserInfo::gi().money, silver - 11);

    tapOn(pan->battleBtn());
    auto* controller = game::gameScene::SceneController::gi();
    // The battle scene must exist and the requests under way must be answered before the replay is
    // watched.
    waitFor([controller] { return controller->_battleScene && ApiLoader::pendingCount() == 0; });
    EXPECT_EQ(watchBattle("the tourney battle").back(), "on the result screen");
    closeBattle("the tourney battle");
    // The panel is read once the tourney is the current scene again and nothing is pending.
    waitFor([controller, this] {
        return controller->currentSnece == camp() && ApiLoader::pendingCount() == 0;
    });
    // Back in the tourney: the cool-down still runs, the score counts the battle.
    EXPECT_EQ(scene->battlePan(), pan);
    EXPECT_FALSE(pan->battleBtn()->enabled());
    EXPECT_GT(pan->cdTime(), 0);
    // A digit anywhere in the text is enough here; no exact score is asked.
    EXPECT_NE(pan->scTf()->text().find_first_of("0123456789"), std::string::npos);
    checkLayout("the camp tourney after a battle");
    EXPECT_FALSE(pan->cdTf()->text().empty());
    // Pictures the replay asked the server for arrive before the server stops.
    runUntil([] { return false; }, 3000);
    // Compared after the extra run, so that late replies have already been handled.
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
