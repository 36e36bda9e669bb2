/*
 * Drives the game's root from start-up to the hand-over to the main page. Two completions lead
 * there, the pictures (gameReady) and the animations (_isLoadAnim), and the page may be asked for
 * once both are in, whichever is first. The cases start the game at a screen size, install a page
 * entry or none, bring about the completions and then read the display tree. The layers and sizes
 * are shared values in Global, so a case that loops stops the game at the end of a round.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/StartUpFixture.h"

namespace game_test {
namespace {

using game::Global;
using game::SceneLine;

// The main page, written down: each request for its background callback, answered at once and
// then once more (a page must not be handed over twice).
class PageLog : public game::IMainPageEntry {
public:
    PageLog() { page_ = platform::make<engine::display::Sprite>(); }
    engine::display::DisplayObject* page() override { return page_.get(); }
    void setLoadMainBgOver(platform::Function fn) override {
        // Counts requests and not answers, so the second call of fn below cannot hide a second
        // request.
        ++requests;
        fn();
        fn();
    }
    platform::Ref<engine::display::Sprite> page_;
    int requests = 0;
};

class NewGameTest : public StartUpFixture {};

TEST_F(NewGameTest, TheDesignAreaIsCentredAndTheStripShownOnTallScreens) {
    struct Case {
        int screenWidth, screenHeight;
        double allWidth, allHeight;
        int spaceW, spaceH;
    };
    // The space is half of what the stage has beyond 640 x 960: (1136 - 960) / 2 = 88, (720 - 640)
    // / 2 = 40 and (1138 - 960) / 2 = 89. Of the two spaces, at most one is above zero in these
    // cases.
    for (const Case& c : {Case{640, 960, 640, 960, 0, 0}, Case{640, 1136, 640, 1136, 0, 88},
                          Case{768, 1024, 720, 960, 40, 0}, Case{750, 1334, 640, 1138, 0, 89}}) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + " x " + std::to_string(c.screenHeight));
        startGame(c.screenWidth, c.screenHeight);
        ASSERT_NE(game(), nullptr);
        EXPECT_EQ(Global::stageAllWidth, c.allWidth);
        EXPECT_EQ(Global::stageAllHeight, c.allHeight);
        EXPECT_EQ(Global::stageSpaceW, c.spaceW);
        EXPECT_EQ(Global::stageSpaceH, c.spaceH);
        EXPECT_EQ(game()->_mainSpr->x(), c.spaceW);
        EXPECT_EQ(game()->_mainSpr->y(), c.spaceH);
        ASSERT_NE(game()->_bgImg, nullptr);
        EXPECT_EQ(game()->getChildIndex(game()->_bgImg.get()), 0);
        EXPECT_EQ(game()->_bgImg->width(), c.allWidth);
        EXPECT_EQ(game()->_bgImg->height(), c.allHeight);
        // The loader first, then the five layers, bottom to top.
        auto* main = game()->_mainSpr.get();
        ASSERT_EQ(main->numChildren(), 6);
        EXPECT_EQ(main->getChildAt(0), loader());
        EXPECT_EQ(main->getChildAt(2), Global::gameLayer.get());
        EXPECT_EQ(main->getChildAt(5), Global::systemLayer.get());
        EXPECT_TRUE(Global::hasReadyGame);
        // Only space above and below brings the strip. For 640 x 1136 its top part stands at 88 -
        // 150 = -62 and its bottom part at 1136 - 88 = 1048. It is placed but stays hidden until
        // the hand-over.
        if (c.spaceH > 0) {
            auto* line = SceneLine::gi();
            EXPECT_EQ(line->parent(), game());
            EXPECT_FALSE(line->visible());
            EXPECT_EQ(line->top()->y(), c.spaceH - 150);
            EXPECT_EQ(line->bottom()->y(), c.allHeight - c.spaceH);
            EXPECT_EQ(line->top()->width(), c.allWidth);
        } else {
            for (int i = 0; i < game()->numChildren(); ++i)
                EXPECT_EQ(dynamic_cast<SceneLine*>(game()->getChildAt(i)), nullptr);
        }
        // Called twice because removing a background that is already gone must do nothing.
        game()->removeBgImg();
        game()->removeBgImg();
        EXPECT_EQ(game()->_bgImg, nullptr);
        stopGame();
    }
}

TEST_F(NewGameTest, OneHandOverWhicheverCompletionComesSecond) {
    for (bool preloadFirst : {true, false}) {
        SCOPED_TRACE(preloadFirst ? "pictures first" : "animations first");
        PageLog page;
        startGame(640, 1136);
        game::IMainPageEntry::install(&page);
        Global::hasCheckedVersion = true;
        if (preloadFirst) {
            // One completion alone must not ask for the page, hence the count of 0 before the
            // other arrives.
            game()->gameReady();
            EXPECT_EQ(page.requests, 0);
            waitLong([this] { return game()->_isLoadAnim; });
        } else {
            waitLong([this] { return game()->_isLoadAnim; });
            EXPECT_EQ(page.requests, 0);
            game()->gameReady();
        }
        // Both completions are reported again after the hand-over, and the count must still be 1.
        game()->gameReady();
        game()->onLoadOver();
        EXPECT_EQ(page.requests, 1);
        EXPECT_TRUE(game()->handedOver());
        EXPECT_EQ(page.page_->parent(), Global::gameLayer.get());
        // The page log answers twice, yet the layer must hold the page once. The loader and the
        // background have gone by then.
        EXPECT_EQ(Global::gameLayer->numChildren(), 1);
        EXPECT_EQ(loader(), nullptr);
        EXPECT_EQ(game()->_bgImg, nullptr);
        EXPECT_TRUE(SceneLine::gi()->visible());
        stopGame();
    }
}

// Without a main page the root says so and keeps the login; there is no stand-in home.
TEST_F(NewGameTest, WithoutAMainPageTheRootSaysSoAndStaysOnTheLogin) {
    startGame(640, 960);
    game::IMainPageEntry::install(nullptr);
    Global::hasCheckedVersion = true;
    game()->gameReady();
    waitLong([this] { return game()->_isLoadAnim; });
    // The request counts as made although no entry could take it, so pageAsked and handedOver
    // differ here.
    EXPECT_TRUE(game()->pageAsked());
    EXPECT_FALSE(game()->handedOver());
    EXPECT_NE(traceLog.text().find("IMainPageEntry is not installed"), std::string::npos);
    EXPECT_NE(loader(), nullptr);
    EXPECT_EQ(Global::gameLayer->numChildren(), 0);
}

}  // namespace
}  // namespace game_test
