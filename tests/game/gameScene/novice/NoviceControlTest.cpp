/*
 * Walks the tutorial overlay through its steps and checks what each tap does. A tap on the ring
 * carries out the current step through the recording double, moves to the next step and shows its
 * text. Some calls are made with the tutorial routing switched on, and requests sent during them
 * go to the tutorial's route. The player's tutorial value decides where the overlay starts, so it
 * has to be set before the overlay is created. The last tap takes the overlay apart, opens the
 * activity list and allows a later tutorial to build a new one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/novice/INoviceControl.h"
#include "game/gameScene/novice/NoviceControl.h"
#include "game/gameScene/novice/NoviceLang.h"
#include "game/gameScene/setting/IActivityPan.h"
#include "game/managers/CardManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/NAssetManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/ui/SystemPan.h"
#include "game/ui/windows/PopUpFixture.h"
#include "platform/Trace.h"
#include "support/FileText.h"
#include "support/ScriptedServer.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::novice::NoviceControl;
using game::gameScene::novice::NoviceLang;
using game::managers::UserInfo;

// The controller's calls, written down with the tutorial routing seen inside each call
// ("name args" and " routed N" while the routing is on); the callbacks handed over are kept.
class RecordingScenes : public NoviceControl::Scenes {
public:
    void gotoDuplicationScene() override { add("gotoDuplicationScene"); }
    void gotoStoreScene() override { add("gotoStoreScene"); }
    void gotoCardInfoScene(int32_t cardId, int32_t index) override {
        add("gotoCardInfoScene " + std::to_string(cardId) + " " + std::to_string(index));
    }
    void backHome() override { add("backHome"); }
    void backLastScene(bool dispose) override {
        add(std::string("backLastScene ") + (dispose ? "true" : "false"));
    }
    void noviceDuplication(int32_t row) override {
        add("noviceDuplication " + std::to_string(row));
    }
    void noviceRecuit(int32_t step, platform::Function callback) override {
        add("noviceRecuit " + std::to_string(step) + (callback ? " fn" : " null"));
        // A null callback does not replace the one kept: step 6 passes null, and the callback from
        // step 5 stays available.
        if (callback) recruitDone = callback;
    }
    void noviceCard(int32_t a, int32_t b) override {
        add("noviceCard " + std::to_string(a) + " " + std::to_string(b));
    }
    void noviceSelectCard(int32_t step) override {
        add("noviceSelectCard " + std::to_string(step));
    }
    void noviceBattle(int32_t type) override { add("noviceBattle " + std::to_string(type)); }
    void noviceEquip(int32_t step) override { add("noviceEquip " + std::to_string(step)); }
    void noviceStrenEquip(platform::Function callback) override {
        add(std::string("noviceStrenEquip") + (callback ? " fn" : " null"));
        strenDone = callback;
    }
    // Here null is stored as well, so the clearing at the end of the tutorial also empties
    // `battleOver`.
    void setBattleOverFun(platform::Function callback) override {
        add(std::string("battleOverFun") + (callback ? " set" : " cleared"));
        battleOver = callback;
    }
    // Only the flags that are on are written: true, true, false gives "showFrame tips header".
    void showFrame(bool tips, bool header, bool footer) override {
        add(std::string("showFrame") + (tips ? " tips" : "") + (header ? " header" : "") +
            (footer ? " footer" : ""));
    }

    // In call order, since the last `tapRing`, which empties the list before it taps.
    std::vector<std::string> calls;
    platform::Function recruitDone;
    platform::Function strenDone;
    platform::Function battleOver;

private:
    // The routing is read at the moment of the call, which is the point of the record:
    // "noviceDuplication 1 routed 2" means that it was on, with step 2, while the controller was
    // working. Looking after the tap would find it off again.
    void add(std::string call) {
        if (Global::isNoviceURL) call += " routed " + std::to_string(Global::noviceStep);
        calls.push_back(std::move(call));
    }
};

// Counts the openings, so a test can tell one from none and from two.
class ActivityLog : public game::gameScene::setting::IActivityPan {
public:
    void openWindow() override { ++opened; }
    int opened = 0;
};

// The overlay on a 640 x 960 stage with its system layer, the generated texts table, small
// atlases of its own and the message box's nine-slice; the controller is the recording double,
// the activity list a counter, "/user/guide" a scripted server.
class NoviceControlTest : public PopUpFixture {
protected:
    void SetUp() override {
        PopUpFixture::SetUp();
        game::tools::Config::gi().langConfig = platform::Json::parse(
            testsupport::readFileText(std::string(GAMEDATA_DIR) + "/package/config_file/lang.txt"));
        // The reset comes after the new table is in place, so no instance from before it goes on
        // being used.
        game::tools::Lang::resetInstance();
        // The ring holds its turning point (75, 75), where a player taps it.
        writeAtlas("noviceUI",
                   {{"n_roll", 0, 0, 120, 120}, {"n_hy", 120, 0, 8, 72}, {"n_hz", 120, 72, 8, 50}});
        writeAtlas("scale9BgUI", {{"u_msgbox", 100, 0, 24, 24}});
        Global::systemLayer = platform::make<engine::display::Sprite>();
        root()->addChild(Global::systemLayer.get());
        // The overlay works with the address of this fixture member, so the double must stay alive
        // as long as the overlay can still be tapped.
        NoviceControl::setScenes(&scenes);
        game::gameScene::setting::IActivityPan::install(&activity);
        game::net::ApiLoader::setServerUrl(server.url());
        game::net::ApiLoader::openId = "novice";
        // The scripted answer for the end of the tutorial; the tests then wait for the player's
        // value to become 1.
        server.reply(R"({"errno": 0, "data": {"guide": 1}})");
    }
    void TearDown() override { PopUpFixture::TearDown(); }

    // The tutorial value and the camp are written before `gi()` is called, because the overlay
    // picks its starting step and figure from them. It is then added to the system layer, and one
    // frame passes before the caller looks at it.
    NoviceControl* start(int32_t guide, int32_t camp = 1) {
        UserInfo::gi().guide = guide;
        UserInfo::gi().camp = camp;
        auto* overlay = NoviceControl::gi();
        Global::systemLayer->addChild(overlay);
        loop().runFrames(1);
        return overlay;
    }
    // A tap where the ring turns (its position); the calls it made.
    std::vector<std::string> tapRing(NoviceControl* overlay) {
        // Emptied first, so the result holds the calls of this one tap. It is returned as a copy
        // and does not change when the next tap clears the list again.
        scenes.calls.clear();
        // The ring's own position serves as the stage position, so the overlay and its layer have
        // to stand at 0, 0. It can be read while the ring is hidden, which lets a test tap where
        // the ring would be.
        const double x = overlay->ring()->x(), y = overlay->ring()->y();
        touch(engine::events::TouchPhase::BEGAN, x, y);
        touch(engine::events::TouchPhase::ENDED, x, y);
        return scenes.calls;
    }
    // Steps count from 1 and the texts from 0.
    static std::string step(int32_t n) { return NoviceLang::Langs()[size_t(n - 1)]; }
    // Looks for the route in the query, so other requests of the same test do not count.
    bool guideSent() {
        for (const auto& r : server.requests())
            if (r.query.find("c=user&m=guide") != std::string::npos) return true;
        return false;
    }

    RecordingScenes scenes;
    ActivityLog activity;
    testing_support::ScriptedServer server;
};

TEST_F(NoviceControlTest, TheTextsAreWordedAndStepsTenAndElevenShareTheirs) {
    const auto langs = NoviceLang::Langs();
    // Twenty steps with an action and a last text, whose tap ends the tutorial.
    ASSERT_EQ(langs.size(), 21u);
    for (const auto& text : langs) EXPECT_FALSE(text.empty());
    EXPECT_EQ(langs[0], "恭喜你队伍成立，开始踏上征程吧！");
    EXPECT_EQ(langs[9], langs[10]);
    EXPECT_EQ(langs[20], "下面开始新的冒险吧！在这个新世界祝你一切顺利！");
    EXPECT_EQ(NoviceLang::resumeText(3), "去安排上阵队员吧！");
    // Value 4 has no text for resuming; its overlay shows the ordinary text of step 11.
    EXPECT_EQ(NoviceLang::resumeText(4), "");
}

TEST_F(NoviceControlTest, TheStartFollowsTheTutorialValue) {
    struct Case {
        int32_t guide, step;
        std::string message;
        double ringX, ringY, manX, manY, boxX;
        bool isStep;
    };
    // Values 3, 5 and 6 resume in the middle of something: they show a text of their own and are
    // not yet at an ordinary step. The others show the step's own text. Values with no start of
    // their own, 9, 1 and -3, begin at step 1 just as 0 does.
    const std::vector<Case> cases = {
        {0, 1, step(1), 75, 565, 200, 200, 0, true},
        {2, 4, step(4), 475, 900, -40, 350, 110, true},
        {3, 6, "去安排上阵队员吧！", 225, 320, 200, 200, 110, false},
        {4, 11, step(11), 75, 565, 200, 200, 0, true},
        {5, 14, "在伙伴中给队员穿戴上吧！", 220, 320, 200, 200, 110, false},
        {6, 18, "去强化队员身上穿戴的装备吧！", 220, 320, 200, 200, 110, false},
        {7, 18, step(18), 575, 360, -40, 200, 110, true},
        {9, 1, step(1), 75, 565, 200, 200, 0, true},
        {1, 1, step(1), 75, 565, 200, 200, 0, true},
        {-3, 1, step(1), 75, 565, 200, 200, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("tutorial value " + std::to_string(c.guide));
        auto* overlay = start(c.guide);
        EXPECT_EQ(overlay->stepIndex(), c.step);
        EXPECT_EQ(overlay->message()->text(), c.message);
        EXPECT_EQ(overlay->ring()->x(), c.ringX);
        EXPECT_EQ(overlay->ring()->y(), c.ringY);
        EXPECT_EQ(overlay->figureGroup()->x(), c.manX);
        EXPECT_EQ(overlay->figureGroup()->y(), c.manY);
        EXPECT_EQ(overlay->messageBox()->x(), c.boxX);
        EXPECT_EQ(overlay->isStep(), c.isStep);
        // The value is kept as it came, even where the start falls back to step 1: for 9 this is
        // 9, not 0.
        EXPECT_EQ(overlay->bigStep(), c.guide);
        // The overlay is shared through `gi()`, so the next case needs a new run to build its own
        // from the new value.
        restart();
    }
}

TEST_F(NoviceControlTest, TheOverlayIsVeilFigureGroupAndRingWithTheCampsFigure) {
    auto* overlay = start(0, 1);
    // The order matters for touches and drawing: the veil lies under all the rest, and the turning
    // picture lies above the button.
    ASSERT_EQ(overlay->numChildren(), 4);
    EXPECT_EQ(overlay->getChildAt(0), overlay->veil());
    EXPECT_EQ(overlay->getChildAt(1), overlay->figureGroup());
    EXPECT_EQ(overlay->getChildAt(2), overlay->ring());
    EXPECT_EQ(overlay->getChildAt(3), overlay->ringPicture());
    EXPECT_FALSE(overlay->ringPicture()->touchable()) << "the button under it takes the tap";
    EXPECT_EQ(overlay->veil()->width(), 640);
    EXPECT_EQ(overlay->veil()->height(), 960);
    EXPECT_EQ(overlay->figureGroup()->getChildAt(0), overlay->messageBox());
    EXPECT_EQ(overlay->figureGroup()->getChildAt(1), overlay->figure());
    // The box stands below the figure (the camp-1 figure is 72 high here).
    EXPECT_EQ(overlay->figure()->height(), 72);
    EXPECT_EQ(overlay->messageBox()->y(), 72);
    EXPECT_EQ(overlay->message()->x(), 20);
    EXPECT_EQ(overlay->message()->y(), 10);
    // The picture turns about its centre; the button's square stands on the same centre.
    EXPECT_EQ(overlay->ringPicture()->pivotX(), 75);
    EXPECT_EQ(overlay->ringPicture()->pivotY(), 75);
    // The button's square has a size of its own, so its pivot is half of its width and not the
    // picture's 75.
    EXPECT_EQ(overlay->ring()->pivotX(), overlay->ring()->width() / 2);
    EXPECT_EQ(overlay->ring()->x(), overlay->ringPicture()->x());
    EXPECT_EQ(overlay->ring()->y(), overlay->ringPicture()->y());
    // The ring turns on its own.
    ASSERT_NE(overlay->spin(), nullptr);
    loop().advance(2000);
    // Only the picture turns. The button beneath keeps its angle, so the area that takes the tap
    // stays the same.
    EXPECT_NE(overlay->ringPicture()->rotation(), 0);
    EXPECT_EQ(overlay->ring()->rotation(), 0);
    restart();
    // The height tells the figures apart: the atlas written in SetUp gives camp 1 a picture 72
    // high and camp 2 one 50 high.
    EXPECT_EQ(start(0, 2)->figure()->height(), 50);
}

TEST_F(NoviceControlTest, EachTapCarriesOutItsStepWithRoutingOnlyInsideTheHookedCall) {
    auto* overlay = start(0);
    // An own reference, so the overlay stays valid through the whole walk.
    platform::Ref<NoviceControl> keep(overlay);
    // Entry n - 1 belongs to step n. The text after "routed" is present only for steps 2, 5, 9,
    // 12, 17 and 20; in a step with several calls, the others are made with the routing off.
    const std::vector<std::vector<std::string>> expected = {
        {"gotoDuplicationScene"},
        {"battleOverFun set", "noviceDuplication 1 routed 2"},
        {"showFrame tips header", "backLastScene true"},
        {"gotoStoreScene"},
        {"noviceRecuit 1 fn routed 3"},
        {"noviceRecuit 2 null", "gotoCardInfoScene 0 1", "showFrame tips footer"},
        {"noviceCard 2 1", "showFrame tips"},
        {"noviceSelectCard 1"},
        {"noviceSelectCard 2 routed 4"},
        {"backHome"},
        {"gotoDuplicationScene"},
        {"battleOverFun set", "noviceDuplication 2 routed 5"},
        {"noviceBattle 1"},
        {"noviceBattle 2", "gotoCardInfoScene 0 1"},
        {"noviceCard 1 1"},
        {"noviceEquip 1"},
        {"noviceEquip 2 routed 6"},
        {"noviceCard 1 1"},
        {"noviceCard 1 2"},
        {"noviceStrenEquip fn routed 7"},
    };
    // The value after each tap. It rises at the routed steps and then stays: the tap of step 2
    // makes it 2, that of step 5 makes it 3, and step 20 ends at 7.
    const std::vector<int32_t> bigSteps = {1, 2, 2, 2, 3, 3, 3, 3, 4, 4,
                                           4, 5, 5, 5, 5, 5, 6, 6, 6, 7};
    for (int32_t n = 1; n <= 20; ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        // An assertion that stops the test, because once the walk is out of step the later
        // comparisons mean nothing.
        ASSERT_EQ(overlay->stepIndex(), n);
        EXPECT_EQ(tapRing(overlay), expected[size_t(n - 1)]);
        EXPECT_FALSE(Global::isNoviceURL);
        EXPECT_EQ(overlay->bigStep(), bigSteps[size_t(n - 1)]);
        EXPECT_EQ(overlay->stepIndex(), n + 1);
        // The text is already that of the next step, even when the overlay hides itself at this
        // tap.
        EXPECT_EQ(overlay->message()->text(), step(n + 1));
        // Steps 2 and 12 start a battle and step 5 a draw; the overlay gets out of the way for
        // them.
        const bool hidden = n == 2 || n == 5 || n == 12;
        EXPECT_EQ(overlay->ring()->visible(), !hidden);
        EXPECT_EQ(overlay->figureGroup()->visible(), !hidden);
        EXPECT_EQ(overlay->veil()->visible(), !hidden);
        if (!hidden) continue;
        // Hidden, the overlay takes no touches until the battle or the draw is over.
        EXPECT_EQ(tapRing(overlay), std::vector<std::string>{});
        // The ignored tap must not move the tutorial on, or the step after the battle would be
        // lost.
        EXPECT_EQ(overlay->stepIndex(), n + 1);
        // The draw reports its end through the callback given to `noviceRecuit`, a battle through
        // the one given to `setBattleOverFun`. The battle callback is set in the same tap, before
        // the battle is started.
        if (n == 5)
            scenes.recruitDone();
        else
            scenes.battleOver();
        EXPECT_TRUE(overlay->ring()->visible());
        EXPECT_TRUE(overlay->figureGroup()->visible());
        EXPECT_TRUE(overlay->veil()->visible());
    }
    // Step 20's strengthening succeeded: the tutorial ends on the server.
    EXPECT_FALSE(guideSent());
    // The callback handed over at step 20. It sends the tutorial's end to the server, which none
    // of the twenty taps did.
    scenes.strenDone();
    ASSERT_TRUE(runUntil([] { return UserInfo::gi().guide == 1; }));
    EXPECT_TRUE(guideSent());
    // The server knows the end, but the overlay still stands at step 21. The activity list waits
    // for that last tap.
    EXPECT_EQ(activity.opened, 0);
    EXPECT_EQ(overlay->figureGroup()->x(), -40);
    EXPECT_EQ(overlay->figureGroup()->y(), 200);
}

TEST_F(NoviceControlTest, RequestsSentWhileRoutedGoToTheCheckpointsRouteWithItsStep) {
    auto* overlay = start(2);  // step 4: the store
    // Carries out step 4 with the ordinary double and brings the overlay to step 5.
    tapRing(overlay);
    // Step 5: the recruitment's request is sent inside the hook.
    struct SendingScenes : RecordingScenes {
        void noviceRecuit(int32_t step, platform::Function callback) override {
            // The call is recorded first; the request then goes out before this method returns, so
            // it is sent while the routing is on.
            RecordingScenes::noviceRecuit(step, callback);
            platform::make<game::net::ApiLoader>(false)->load("/card/cardRecruit", {{"type", 1}});
        }
    } sending;
    NoviceControl::setScenes(&sending);
    // Sends "/card/cardRecruit", which must arrive as the guide's cardRecruit with step 3.
    tapRing(overlay);
    // A level-up check after the hook goes to its own route.
    platform::make<game::net::ApiLoader>(false)->load("/user/levelup");
    // Both requests must have arrived before they are compared, and they may come in either order.
    ASSERT_TRUE(runUntil([this] { return server.requests().size() == 2; }));
    // The two travel side by side: told apart by their routes.
    std::map<std::string, std::string> bodies;
    // The key is the query from "c=" on, so the route can be looked up whatever stands before it.
    for (const auto& r : server.requests()) bodies[r.query.substr(r.query.find("c="))] = r.body;
    ASSERT_EQ(bodies.count("c=guide&m=cardRecruit"), 1u);
    EXPECT_NE(bodies["c=guide&m=cardRecruit"].find("step=3"), std::string::npos);
    ASSERT_EQ(bodies.count("c=user&m=levelup"), 1u);
    // The routing ended with the hook, so the later request carries no step, although the tutorial
    // is still running.
    EXPECT_EQ(bodies["c=user&m=levelup"].find("step="), std::string::npos);
    // `sending` is local to this test, so the overlay must not be left pointing at it.
    NoviceControl::setScenes(&scenes);
}

TEST_F(NoviceControlTest, AResumedStep18WithTheWeaponAtLevel1StaysThenGoesOnTo19) {
    game::managers::FightingTeamManager::gi().cardId2 = 2001;
    // The card in the second place of the line-up is the one whose weapon decides; it is found by
    // the card id 2001.
    game::managers::CardManager::gi().addAUserCadVo(
        {{"cid", 11}, {"cardId", 2001}, {"weaponLevel", 1}});
    auto* overlay = start(6);
    // The first tap after resuming only opens the card scene. It uses up the resumed text and
    // leaves the step at 18, now as an ordinary step with its own text and ring position.
    EXPECT_EQ(tapRing(overlay), std::vector<std::string>{"gotoCardInfoScene 0 1"});
    EXPECT_EQ(overlay->stepIndex(), 18);
    EXPECT_TRUE(overlay->isStep());
    EXPECT_EQ(overlay->message()->text(), step(18));
    EXPECT_EQ(overlay->ring()->x(), 570);
    EXPECT_EQ(overlay->ring()->y(), 360);
    EXPECT_EQ(overlay->figureGroup()->x(), 0);
    EXPECT_EQ(overlay->figureGroup()->y(), 200);
    // The second tap carries out step 18 itself, with the same call as in the full walk.
    EXPECT_EQ(tapRing(overlay), std::vector<std::string>{"noviceCard 1 1"});
    EXPECT_EQ(overlay->stepIndex(), 19);
    EXPECT_FALSE(guideSent());
}

TEST_F(NoviceControlTest, ASecondSlotWithoutACardSkipsTheResumedCheck) {
    // With 0 there is no card whose weapon could be looked up, so the tap goes on as for a weapon
    // at level 1 and does not end the tutorial.
    game::managers::FightingTeamManager::gi().cardId2 = 0;
    auto* overlay = start(6);
    EXPECT_EQ(tapRing(overlay), std::vector<std::string>{"gotoCardInfoScene 0 1"});
    EXPECT_EQ(overlay->stepIndex(), 18);
    EXPECT_EQ(activity.opened, 0);
}

TEST_F(NoviceControlTest, AResumedStep18WithTheWeaponAtLevel2EndsAsTheLastStepDoes) {
    game::managers::FightingTeamManager::gi().cardId2 = 2001;
    game::managers::CardManager::gi().addAUserCadVo(
        {{"cid", 11}, {"cardId", 2001}, {"weaponLevel", 2}});
    auto* overlay = start(6);
    // The tap removes the overlay from its parent and from `current()`; without this reference the
    // checks below could read a destroyed object.
    platform::Ref<NoviceControl> keep(overlay);
    // Weapon level 2 means that the strengthening is already done, so the resumed tap takes the
    // ending and not the card scene.
    EXPECT_EQ(tapRing(overlay), (std::vector<std::string>{"backHome", "battleOverFun cleared"}));
    EXPECT_EQ(overlay->numChildren(), 0);
    EXPECT_EQ(overlay->parent(), nullptr);
    EXPECT_EQ(NoviceControl::current(), nullptr);
    EXPECT_EQ(activity.opened, 1);
    ASSERT_TRUE(runUntil([] { return UserInfo::gi().guide == 1; }));
    EXPECT_TRUE(guideSent());
    // Nothing after: no card scene, no further step.
    loop().advance(1000);
    // The list has not been emptied since the tap, so a call made later would show up behind these
    // two.
    EXPECT_EQ(scenes.calls, (std::vector<std::string>{"backHome", "battleOverFun cleared"}));
}

TEST_F(NoviceControlTest, TheEndEmptiesTheOverlayReleasesItsPartsAndASecondOverlayBuilds) {
    auto* overlay = start(7);
    platform::Ref<NoviceControl> keep(overlay);
    // Value 7 starts at step 18, so three taps carry out 18, 19 and 20 and leave the overlay at
    // the last text.
    for (int i = 0; i < 3; ++i) tapRing(overlay);
    ASSERT_EQ(overlay->stepIndex(), 21);
    EXPECT_EQ(overlay->message()->text(), step(21));
    auto* spin = overlay->spin();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(tapRing(overlay), (std::vector<std::string>{"backHome", "battleOverFun cleared"}));
    // There is no step 22: the ending tap leaves the index where it was.
    EXPECT_EQ(overlay->stepIndex(), 21);
    EXPECT_EQ(overlay->numChildren(), 0);
    // The overlay's inner groups are emptied too, not just the overlay, so a kept reference to it
    // does not hold on to their parts.
    EXPECT_EQ(overlay->figureGroup()->numChildren(), 0);
    EXPECT_EQ(overlay->messageBox()->numChildren(), 0);
    EXPECT_EQ(overlay->spin(), nullptr);
    // The atlas and its flag are static. Both have to be cleared, or the next overlay would take
    // the atlas for built.
    EXPECT_EQ(NoviceControl::UItextureAtlas, nullptr);
    EXPECT_FALSE(NoviceControl::isUIinit);
    EXPECT_EQ(NoviceControl::current(), nullptr);
    EXPECT_EQ(activity.opened, 1);
    // A later tap or battle's end does nothing.
    overlay->onStepClick();
    // Also without effect after the end: the count of openings stays at 1.
    overlay->showOver();
    EXPECT_EQ(activity.opened, 1);
    // A second tutorial in the same run builds its atlas and parts again.
    auto* second = start(0);
    // The first overlay is still held by `keep`, so a new object cannot have received the same
    // address.
    EXPECT_NE(second, overlay);
    EXPECT_NE(NoviceControl::UItextureAtlas, nullptr);
    EXPECT_EQ(second->numChildren(), 4);
    EXPECT_EQ(second->stepIndex(), 1);
    EXPECT_EQ(tapRing(second), std::vector<std::string>{"gotoDuplicationScene"});
}

TEST_F(NoviceControlTest, TheMainPageGetsTheOverlayOnlyWhenEveryHookedScreenIsBuilt) {
    using game::gameScene::SceneController;
    NoviceControl::install();
    UserInfo::gi().guide = 0;
    platform::TraceCapture traces;
    // Every hooked slot a screen of its own but the strengthening, still a placeholder.
    std::vector<SceneController::Factory> kept;
    for (const auto& slot : NoviceControl::hookedSlots()) {
        // The factory is remembered before it is replaced, since the registrations are static and
        // outlast this test.
        kept.push_back(SceneController::factoryOf(slot));
        // The factories return nothing, which is enough here: the check asks whether a slot has a
        // factory and does not build the screen.
        SceneController::registerFactory(slot, [](const platform::Function&) {
            return platform::Ref<engine::display::DisplayObject>();
        });
    }
    // Registering null takes the factory away, leaving this one hooked slot without a screen.
    SceneController::registerFactory("equipStrength", nullptr);
    EXPECT_FALSE(SceneController::hasFactory("equipStrength"));
    EXPECT_TRUE(SceneController::hasFactory("battle"));
    // A refusal shows in three ways: nothing is added to the layer, there is no current overlay,
    // and the trace names the missing slot.
    game::gameScene::novice::INoviceControl::gi().addTo(Global::systemLayer.get());
    EXPECT_EQ(Global::systemLayer->numChildren(), 0);
    EXPECT_EQ(NoviceControl::current(), nullptr);
    EXPECT_TRUE(traces.contains(
        "tutorial overlay: not built yet (tutorial value 0; placeholders: equipStrength)"))
        << traces.text();

    SceneController::registerFactory("equipStrength", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>();
    });
    // The same call as before now succeeds, so the earlier refusal has left nothing behind that
    // blocks it.
    game::gameScene::novice::INoviceControl::gi().addTo(Global::systemLayer.get());
    ASSERT_NE(NoviceControl::current(), nullptr);
    EXPECT_EQ(NoviceControl::current()->parent(), Global::systemLayer.get());
    // Put back by index: `kept` was filled in the order of `hookedSlots()`, so entry i belongs to
    // slot i.
    for (size_t i = 0; i < kept.size(); ++i)
        SceneController::registerFactory(NoviceControl::hookedSlots()[i], kept[i]);
}

}  // namespace
}  // namespace game_test
