/*
 * Checks how MainPage is built, assembled and switched between its backgrounds. The first
 * MainPage::gi() call builds the page and asks a loader for the main background; the loader's
 * answer, picture or fault, runs start-up's callback and then adds the frame's parts and the home
 * scene. From then on setMainBg and setBackgroundsCovered decide which background shows and which
 * pictures are let go. BgLoader stands in for the real loader, and the tests move the loop
 * themselves, so the state before and after a delivery can be examined.
 */
#include <gtest/gtest.h>

#include "game/IMainPageEntry.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/gameScene/novice/INoviceControl.h"
#include "game/gameScene/setting/IActivityPan.h"
#include "game/ui/PictureLoader.h"
#include "game/ui/baseUI/HeaderFixture.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/baseUI/MainSetting.h"
#include "game/ui/baseUI/SysMsgScroll.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/MainLoop.h"

namespace game_test {
namespace {

using game::Global;
using game::ui::MainPage;
using game::ui::baseUI::MainFooter;
using game::ui::baseUI::MainSetting;
using game::ui::baseUI::SysMsgScroll;
using game::ui::windows::WindowsBgB;

// Counts the openings, so a test can tell one call from none or several.
class ActivityLog : public game::gameScene::setting::IActivityPan {
public:
    void openWindow() override { ++opened; }
    int opened = 0;
};

// Keeps the layer of each call, which shows both how often the tutorial was started and where it
// was put.
class NoviceLog : public game::gameScene::novice::INoviceControl {
public:
    void addTo(engine::display::Sprite* layer) override { layers.push_back(layer); }
    std::vector<engine::display::Sprite*> layers;
};

// The main background: delivered at once (cached), on a later turn of the loop, or never (the
// loader reports a fault).
enum class Bg { Cached, Later, Fault };

// Answers each request with the picture it was given, whatever name is asked for, and notes the
// name.
class BgLoader : public game::ui::PictureLoader {
public:
    BgLoader(Bg mode, platform::Ref<engine::textures::Texture> picture)
        : mMode(mode), mPicture(std::move(picture)) {}
    void load(const std::string& name, bool, int) override {
        asked.push_back(name);
        // The closure holds a reference to the loader, so a posted delivery still finds it alive
        // if the page has let go of it by then.
        platform::Ref<BgLoader> self(this);
        auto deliver = [self] {
            if (self->mMode == Bg::Fault)
                self->dispatchEventWith(LOADFAULT, false, platform::Value("fault"));
            else
                self->dispatchEventWith(LOADEDTEXTURE, false,
                                        platform::Value(self->mPicture.get()));
        };
        // Cached dispatches before load returns. The other two modes, the fault included, wait for
        // the next posted work.
        if (mMode == Bg::Cached)
            deliver();
        else
            platform::MainLoop::current().post(deliver);
    }
    std::vector<std::string> asked;

private:
    Bg mMode;
    platform::Ref<engine::textures::Texture> mPicture;
};

class MainPageFrameTest : public HeaderFixture {
protected:
    void SetUp() override {
        HeaderFixture::SetUp();
        // Cleared so that a layer found here later must have been set by the page under test.
        game::Global::sceneLayer = nullptr;
        game::gameScene::setting::IActivityPan::install(&activity);
        game::gameScene::novice::INoviceControl::install(&novice);
        useBackground(Bg::Later);
        game::managers::UserInfo::gi().name = "Ash";
        game::managers::UserInfo::gi().guide = 1;
    }
    void TearDown() override { HeaderFixture::TearDown(); }
    // Replaces the factory, so it must be called before build. A loader already made keeps the
    // mode it was created with.
    void useBackground(Bg mode) {
        game::ui::WidgetAssets::pictureLoader = [this, mode] {
            // Keeping each loader lets a test read how many were made and what they were asked
            // for.
            loaders.push_back(platform::make<BgLoader>(mode, texture("u_mainbg")));
            return platform::Ref<game::ui::PictureLoader>(loaders.back());
        };
    }
    // Builds the page with start-up's callback, which notes how many children the page had.
    MainPage* build() {
        auto* page = MainPage::gi();
        // The callback can be set only once gi() has returned, that is after the constructor has
        // asked for the background. A report made inside the constructor would therefore miss it.
        page->loadMainBgOver = platform::Function([this, page] {
            childrenAtCallback = page->numChildren();
            ++callbacks;
        });
        return page;
    }
    uint32_t stageColor() const { return engineObject->stage()->color(); }
    // Gives null when the page has no home or when the home is another type, so callers assert
    // before using it.
    static game::gameScene::main::HomeScene* homeOf(MainPage* page) {
        return dynamic_cast<game::gameScene::main::HomeScene*>(page->home());
    }
    // The seven parts of the frame, bottom to top, once assembled.
    static std::vector<engine::display::DisplayObject*> frameParts(MainPage* page) {
        return {page->mainSpr(),   WindowsBgB::gi(), page->sceneLayer(), MainHeader::gi(),
                MainSetting::gi(), MainFooter::gi(), SysMsgScroll::gi()};
    }

    ActivityLog activity;
    NoviceLog novice;
    std::vector<platform::Ref<BgLoader>> loaders;
    int callbacks = 0;
    // Starts at -1 because 0 is the expected count; a callback that never ran cannot pass for one
    // that found no children.
    int childrenAtCallback = -1;
};

// Only the value 1 opens the activity list. 0 and 7 stand for the rest and both start the
// tutorial, on the system layer.
TEST_F(MainPageFrameTest, TheTutorialValueChoosesTheActivityListOrTheTutorial) {
    for (int guide : {1, 0, 7}) {
        SCOPED_TRACE(guide);
        // The page is shared and makes its choice while being built, so each value needs a fresh
        // start.
        restart();
        activity.opened = 0;
        novice.layers.clear();
        // Reset so that the 2 expected below must come from this round's page.
        Global::LOGIN_STATE = 0;
        game::managers::UserInfo::gi().guide = guide;
        auto* page = build();
        EXPECT_EQ(activity.opened, guide == 1 ? 1 : 0);
        EXPECT_EQ(novice.layers,
                  guide == 1 ? std::vector<engine::display::Sprite*>{}
                             : std::vector<engine::display::Sprite*>{Global::systemLayer.get()});
        EXPECT_EQ(Global::LOGIN_STATE, 2);
        EXPECT_EQ(page->numChildren(), 0) << "nothing is added before the background";
        EXPECT_EQ(MainHeader::gi()->nameTf->text(), "Ash");
        EXPECT_EQ(game::gameScene::IMainFrame::current(), page);
    }
}

// Walks through the whole assembly: nothing is added until the posted report runs, then the
// callback comes first, and the parts, their places, the home scene and the rolling tips follow.
TEST_F(MainPageFrameTest, TheBackgroundAssemblesTheFrameHandsHomeOverAndStartsTheTips) {
    auto* page = build();
    ASSERT_EQ(loaders.size(), 1u);
    EXPECT_EQ(loaders[0]->asked, std::vector<std::string>{"u_mainbg"});
    EXPECT_EQ(Global::sceneLayer.get(), page->sceneLayer());
    EXPECT_EQ(callbacks, 0) << "reported after the constructor";
    loop().runPosted();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(childrenAtCallback, 0) << "start-up's callback runs first";
    ASSERT_EQ(page->numChildren(), 7);
    const auto parts = frameParts(page);
    // The child order is the drawing order, so an exchanged pair would put one part of the frame
    // over another.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(page->getChildAt(i), parts[i]) << i;
    ASSERT_NE(page->mainSpr()->bgImg(), nullptr);
    EXPECT_TRUE(page->mainSpr()->isFlattened());
    EXPECT_EQ(MainHeader::gi()->y(), SysMsgScroll::gi()->height());
    EXPECT_EQ(MainSetting::gi()->y(), 800);
    // The footer's lower edge meets the bottom of the stage, which is 960 high.
    EXPECT_EQ(MainFooter::gi()->y(), 960 - MainFooter::gi()->height());
    auto* home = homeOf(page);
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->isInit());
    EXPECT_EQ(home->y(), 160);
    ASSERT_EQ(page->sceneLayer()->numChildren(), 1);
    EXPECT_EQ(page->sceneLayer()->getChildAt(0), home);
    EXPECT_EQ(Controller::gi()->_homeScene, page->home());
    EXPECT_TRUE(page->mainSpr()->visible());
    EXPECT_FALSE(WindowsBgB::gi()->visible());
    EXPECT_EQ(WindowsBgB::gi()->bgBImg(), nullptr) << "the hidden window background's picture";
    EXPECT_EQ(stageColor(), 0u);
    // The tips run.
    auto* tips = SysMsgScroll::gi();
    EXPECT_NE(tips->_interval, 0u);
    const double x = tips->_text1->x();
    loop().advance(17 * 10);
    EXPECT_LT(tips->_text1->x(), x);
    // A second report changes nothing.
    page->loadBgOver();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(page->numChildren(), 7);
}

// A fault counts as an answer too: the callback runs and all seven parts are added, only the main
// background has no picture. The trace names the picture that did not come.
TEST_F(MainPageFrameTest, WithoutTheBackgroundPictureThePageIsAssembledAllTheSame) {
    useBackground(Bg::Fault);
    platform::TraceCapture trace;
    auto* page = build();
    loop().runPosted();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(page->mainSpr()->bgImg(), nullptr);
    ASSERT_EQ(page->numChildren(), 7);
    EXPECT_EQ(page->sceneLayer()->getChildAt(0), page->home()->display());
    EXPECT_TRUE(trace.contains("u_mainbg"));
}

// Here the loader dispatches inside load, before build has set the callback. The page must hold
// the report back until posted work runs, or start-up would never hear of it.
TEST_F(MainPageFrameTest, ACachedBackgroundIsReportedAfterStartUpHasSetItsCallback) {
    useBackground(Bg::Cached);
    auto* page = build();
    EXPECT_EQ(page->numChildren(), 0);
    loop().runPosted();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(page->numChildren(), 7);
}

// With both flags true the main background wins; the window background and its stage colour appear
// only when the main one is off. The window case comes first, while its picture has not been
// loaded yet, so the waiting state is covered as well.
TEST_F(MainPageFrameTest, BackgroundsAndStageColoursFollowTheScenes) {
    auto* page = build();
    loop().runPosted();
    struct Case {
        bool mainBg, withWindow;
        bool mainShown, windowShown;
        uint32_t color;
    };
    for (const Case& c : {Case{false, true, false, true, 0x0E3B47},
                          Case{true, true, true, false, 0}, Case{false, false, false, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.mainBg) + std::to_string(c.withWindow));
        page->setMainBg(c.mainBg, c.withWindow);
        if (c.windowShown && !WindowsBgB::gi()->pictureShown()) {
            // Until the window's picture has come the main background stands in for it.
            EXPECT_FALSE(page->backgroundReady());
            EXPECT_TRUE(page->mainSpr()->visible());
            EXPECT_FALSE(WindowsBgB::gi()->visible());
            EXPECT_EQ(stageColor(), 0u);
            WindowsBgB::gi()->setY(20);  // where a screen places it after asking (the store)
            // The limit of ten frames turns a picture that never comes into a failed check instead
            // of an endless loop.
            for (int i = 0; i < 10 && !WindowsBgB::gi()->pictureShown(); ++i) loop().runFrames(1);
            EXPECT_TRUE(page->backgroundReady());
            EXPECT_EQ(WindowsBgB::gi()->y(), 20)
                << "the picture's coming keeps it where it was put";
        }
        EXPECT_EQ(page->mainSpr()->visible(), c.mainShown);
        EXPECT_EQ(WindowsBgB::gi()->visible(), c.windowShown);
        EXPECT_EQ(stageColor(), c.color);
        if (c.windowShown) EXPECT_NE(WindowsBgB::gi()->bgBImg(), nullptr);
    }
    // A scene reaches the page through its own setMainBg; backHome restores the frame.
    Controller::gi()->gotoStoreScene();
    auto* store = dynamic_cast<game::gameScene::Scene*>(Controller::gi()->_storeScene);
    ASSERT_NE(store, nullptr);
    store->setMainBg(false, true);
    // The last case let the window's picture go: the page waits for it to come back.
    for (int i = 0; i < 10 && !page->backgroundReady(); ++i) loop().runFrames(1);
    EXPECT_EQ(stageColor(), 0x0E3B47u);
    // These three calls leave the frame as a scene might, with another header background and two
    // parts hidden, so that backHome has something to restore.
    MainHeader::gi()->setUIBg(2);
    MainSetting::gi()->setVisible(false);
    MainFooter::gi()->setVisible(false);
    Controller::gi()->backHome();
    for (int i = 0; i < 10 && !page->backgroundReady(); ++i) loop().runFrames(1);
    EXPECT_EQ(stageColor(), 0u);
    EXPECT_TRUE(page->mainSpr()->visible());
    EXPECT_TRUE(MainHeader::gi()->pan->visible());
    EXPECT_TRUE(MainSetting::gi()->visible());
    EXPECT_TRUE(MainFooter::gi()->visible());
    EXPECT_EQ(page->sceneLayer()->getChildAt(0), page->home()->display());
}

// Follows the pictures through release and reload. A background that is not shown gives up its
// picture after a second, and one that is asked for again makes backgroundReady false until the
// picture has returned.
TEST_F(MainPageFrameTest, APictureNoBackgroundShowsGoesAndComesBackBeforeItShows) {
    auto* page = build();
    loop().runPosted();
    auto* main = page->mainSpr();
    auto* window = WindowsBgB::gi();
    const auto settle = [] {
        for (int i = 0; i < 5; ++i) loop().runFrames(1);
    };
    page->setMainBg(false, true);
    settle();
    ASSERT_TRUE(window->pictureShown());

    // Neither background shows (the hub): both pictures go, a second on (the scene may take the
    // same picture from the table as it opens).
    page->setMainBg(false, false);
    // Checked before the clock moves, since letting go at once would lose a picture the next scene
    // may be about to share.
    EXPECT_FALSE(main->pictureAway());
    loop().advance(1000);
    EXPECT_TRUE(main->pictureAway());
    EXPECT_EQ(main->bgImg(), nullptr);
    EXPECT_FALSE(main->isFlattened());
    EXPECT_FALSE(window->pictureShown());
    // The window keeps its image object and only that object's picture is gone, hence the two
    // steps in this check.
    EXPECT_EQ(window->bgBImg()->bgImg(), nullptr);
    EXPECT_TRUE(page->backgroundReady());

    // Asked for again, the main one is not ready until its picture is back, flattened again.
    page->setMainBg(true, true);
    // The main picture has to be loaded again, so the page reports not ready in the same turn as
    // the request.
    EXPECT_FALSE(page->backgroundReady());
    settle();
    EXPECT_TRUE(page->backgroundReady());
    ASSERT_NE(main->bgImg(), nullptr);
    EXPECT_TRUE(main->isFlattened());
    EXPECT_TRUE(main->visible());
    EXPECT_EQ(window->bgBImg()->bgImg(), nullptr) << "the hidden window's picture stays away";

    // Covered by a scene (the battle) while the window's picture is on its way: the load stops
    // and its delivery is dropped; the main picture goes too.
    page->setMainBg(false, true);
    // No turn runs between the request and this call, so the window's picture is certain to be
    // still on its way.
    page->setBackgroundsCovered(true);
    settle();
    EXPECT_EQ(window->bgBImg()->bgImg(), nullptr);
    loop().advance(1000);
    EXPECT_TRUE(main->pictureAway());
    EXPECT_FALSE(main->visible());
    EXPECT_FALSE(window->visible());
    // With both backgrounds covered there is no picture to wait for, so the page counts as ready
    // without either.
    EXPECT_TRUE(page->backgroundReady());

    // Uncovered, the background last asked for comes back, and the page waits for it.
    page->setBackgroundsCovered(false);
    // The request for the window background was remembered while covered; lifting the cover starts
    // its load again without another setMainBg.
    EXPECT_FALSE(page->backgroundReady());
    settle();
    EXPECT_TRUE(page->backgroundReady());
    EXPECT_TRUE(window->visible());
    ASSERT_NE(window->bgBImg()->bgImg(), nullptr);
    // A picture added again at the end of the child list would cover the lines, so its index must
    // stay the lower one.
    EXPECT_LT(window->getChildIndex(window->bgBImg()), window->getChildIndex(window->commLine()))
        << "the button lines stay over the picture";
    EXPECT_EQ(stageColor(), 0x0E3B47u);
}

// Start-up knows only the entry interface. Installing it must not build the page, while setting
// the callback through it must, and that callback still has to arrive on a later turn.
TEST_F(MainPageFrameTest, StartUpReachesThePageThroughItsEntry) {
    MainPage::installEntry();
    auto* entry = game::IMainPageEntry::current();
    ASSERT_NE(entry, nullptr);
    // current() reports the page without creating it, unlike gi(), so it can be used to look.
    EXPECT_EQ(MainPage::current(), nullptr);
    int handedOver = 0;
    entry->setLoadMainBgOver(platform::Function([&] { ++handedOver; }));
    ASSERT_NE(MainPage::current(), nullptr) << "the first use builds the page";
    EXPECT_EQ(entry->page(), MainPage::current());
    loop().runPosted();
    EXPECT_EQ(handedOver, 1);
    EXPECT_EQ(MainPage::current()->numChildren(), 7);
    // The installed entry is shared state and would otherwise remain for the next test.
    game::IMainPageEntry::install(nullptr);
}

}  // namespace
}  // namespace game_test
