#include <gtest/gtest.h>

#include "game/RunState.h"
#include "game/gameScene/Scene.h"
#include "game/gameScene/SceneFixture.h"

namespace game_test {
namespace {

using Strings = std::vector<std::string>;

class SceneControllerBaseTest : public SceneFixture {};

TEST_F(SceneControllerBaseTest, HomeIsShownAtOnce) {
    EXPECT_EQ(onLayer(), Strings{"home"});
    EXPECT_EQ(controller()->currentSnece, home.get());
    EXPECT_EQ(controller()->_homeScene, home.get());
}

// Counts the disposals of the application's main object.
class MainObject : public game::IMainClass {
public:
    void dispose() override { ++disposed; }
    int disposed = 0;
};

TEST_F(SceneControllerBaseTest, TheMainObjectIsDisposedOnceWhenHomeIsFirstShown) {
    MainObject mainObject;
    // A game that has not shown home yet.
    game::resetGame();
    game::Global::mainClass = &mainObject;
    game::Global::sceneLayer = platform::make<engine::display::Sprite>();
    game::gameScene::IMainFrame::setCurrent(&frame);
    auto slowHome = platform::make<Placeholder>("home", Placeholder::Ready::Later);
    controller()->initSceneController(slowHome.get());
    EXPECT_EQ(mainObject.disposed, 0);
    slowHome->signalReady();
    EXPECT_EQ(onLayer(), Strings{"home"});
    EXPECT_EQ(mainObject.disposed, 1);
    controller()->gotoPackageScene();
    controller()->backHome();
    slowHome->signalReady();
    EXPECT_EQ(onLayer(), Strings{"home"});
    EXPECT_EQ(mainObject.disposed, 1);
}

TEST_F(SceneControllerBaseTest, SceneLeftGoesAtOnceNewOneShowsOnItsReady) {
    slowSlot("package");
    controller()->gotoPackageScene();
    auto* bag = placeholder("package");
    EXPECT_TRUE(onLayer().empty());  // home left at once, the bag waits for its data
    EXPECT_EQ(count(home.get(), "switchOut"), 1);
    EXPECT_EQ(count(home.get(), "disposeScene"), 0);  // flags F, T, F
    EXPECT_EQ(bag->lastScene(), home.get());
    bag->signalReady();
    EXPECT_EQ(onLayer(), Strings{"package"});
    EXPECT_EQ(count(bag, "switchIn"), 1);
    // A second ready finds no listener.
    bag->signalReady();
    EXPECT_EQ(count(bag, "switchIn"), 1);
}

TEST_F(SceneControllerBaseTest, DisposeSceneOnlyWhenTheSwitchAsks) {
    controller()->gotoDuplicationScene();  // T, F, F
    EXPECT_EQ(count(home.get(), "disposeScene"), 1);
    EXPECT_EQ(placeholder("duplication")->lastScene(), nullptr);
    controller()->gotoStoreScene();  // F, T, F
    EXPECT_EQ(count(placeholder("duplication"), "disposeScene"), 0);
    EXPECT_EQ(placeholder("store")->lastScene(), placeholder("duplication"));
    EXPECT_EQ(onLayer(), Strings{"store"});
}

TEST_F(SceneControllerBaseTest, BackLastSceneWithAndWithoutAWayBack) {
    controller()->gotoSettingScene();
    controller()->gotoHelpScene();
    auto* setting = placeholder("setting");
    auto* help = placeholder("help");
    controller()->backLastScene(true);
    EXPECT_EQ(count(help, "disposeScene"), 1);
    EXPECT_EQ(setting->initializeCount, 2);
    EXPECT_EQ(onLayer(), Strings{"setting"});
    EXPECT_EQ(setting->lastScene(), home.get());  // keeps its own way back
    // The stages have no way back: back goes home.
    controller()->gotoDuplicationScene();
    frame.log.clear();
    controller()->backLastScene(false);
    EXPECT_EQ(onLayer(), Strings{"home"});
    EXPECT_FALSE(frame.log.empty());
}

TEST_F(SceneControllerBaseTest, BackHomeRestoresTheFrameAndHomeRemembersTheSceneLeft) {
    controller()->gotoPackageScene();
    frame.log.clear();
    controller()->backHome();
    EXPECT_EQ(onLayer(), Strings{"home"});
    // The home placeholder asks for the window background as it comes in; the frame then gets
    // home's own back.
    EXPECT_EQ(frame.log, (Strings{"mainBg FT", "mainBg TT", "header shown", "header bg 1",
                                  "side shown", "footer shown"}));
    EXPECT_EQ(count(placeholder("package"), "disposeScene"), 1);
    EXPECT_EQ(home->lastScene(), placeholder("package"));
    controller()->backLastScene(true);
    EXPECT_EQ(onLayer(), Strings{"package"});
}

TEST_F(SceneControllerBaseTest, SameSceneSwitchOnlyTraces) {
    controller()->gotoStoreScene();
    auto* store = placeholder("store");
    controller()->gotoStoreScene();
    EXPECT_EQ(store->initializeCount, 1);
    EXPECT_EQ(count(store, "switchOut"), 0);
    EXPECT_EQ(onLayer(), Strings{"store"});
}

// A scene left before its data came in must not show when the data arrives later.
TEST_F(SceneControllerBaseTest, OnlyTheCurrentScenesReadyShowsIt) {
    slowSlot("store");
    slowSlot("package");
    controller()->gotoStoreScene();
    controller()->gotoPackageScene();
    placeholder("store")->signalReady();
    EXPECT_TRUE(onLayer().empty());
    EXPECT_EQ(count(placeholder("store"), "switchIn"), 0);
    EXPECT_EQ(count(placeholder("package"), "switchIn"), 0);
    placeholder("package")->signalReady();
    EXPECT_EQ(onLayer(), Strings{"package"});
}

TEST_F(SceneControllerBaseTest, NeverReadySceneLeavesTheLayerEmpty) {
    slowSlot("grudge", Placeholder::Ready::Never);
    controller()->gotoGrudgeScene();
    loop().advance(1000);
    EXPECT_TRUE(onLayer().empty());
}

TEST_F(SceneControllerBaseTest, CardInfoGetsItsCardBeforeItIsShown) {
    slowSlot("cardInfo");
    controller()->noviceCard(1, 2);  // nothing yet
    controller()->toChangeCardInfo(5, 1);
    controller()->gotoCardInfoScene(0, 1);
    auto* info = placeholder("cardInfo");
    EXPECT_EQ(count(info, "setCardInfo"), 0);
    info->signalReady();
    EXPECT_EQ(info->calls.back(), "switchIn");
    EXPECT_EQ(count(info, "setCardInfo"), 1);
    controller()->gotoCardInfoScene(3, 0);  // current: sets the card, only traces
    EXPECT_EQ(count(info, "setCardInfo"), 2);
    EXPECT_EQ(info->initializeCount, 1);
    controller()->gotoStoreScene();
    controller()->toChangeCardInfo(7, 4);
    EXPECT_EQ(count(info, "changeSelectCard"), 1);
    EXPECT_EQ(info->lastScene(), placeholder("store"));
    controller()->noviceCard(1, 2);
    EXPECT_EQ(count(info, "noviceCard"), 1);
}

// The card detail left before it was ready drops the card of that visit: its late ready sets
// no card, and the next visit sets only its own.
TEST_F(SceneControllerBaseTest, CardInfoLeftBeforeItIsReadyForgetsThatVisitsCard) {
    slowSlot("cardInfo");
    controller()->gotoCardInfoScene(0, 1);
    auto* info = placeholder("cardInfo");
    controller()->gotoStoreScene();
    info->signalReady();
    EXPECT_EQ(count(info, "setCardInfo"), 0);
    EXPECT_EQ(onLayer(), Strings{"store"});
    controller()->gotoCardInfoScene(4, 2);
    EXPECT_EQ(count(info, "setCardInfo"), 1);
    info->signalReady();
    EXPECT_EQ(count(info, "setCardInfo"), 1);
    EXPECT_EQ(onLayer(), Strings{"cardInfo"});
}

TEST_F(SceneControllerBaseTest, DisposedSceneIsForgottenInItsRole) {
    controller()->gotoStoreScene();
    auto* store = placeholder("store");
    controller()->gotoPackageScene();
    store->dispose();
    EXPECT_EQ(controller()->lastSnece, nullptr);
    EXPECT_EQ(controller()->scene("store"), store);  // the slot keeps the object
    placeholder("package")->dispose();
    EXPECT_EQ(controller()->currentSnece, nullptr);
}

}  // namespace
}  // namespace game_test
