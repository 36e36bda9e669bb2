#include <gtest/gtest.h>

#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextField.h"
#include "game/LayoutCheck.h"
#include "game/ScreenShot.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/novice/StorylinePan.h"
#include "game/managers/UserInfo.h"
#include "game/ui/login/ChooseCampPan.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "platform/events/MouseEvent.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::novice::StorylinePan;
using game::net::ApiLoader;
using game::ui::login::ChooseCampPan;
using game::ui::windows::DialoguePopUp;

// The whole start of a new account with the real screens against the local server: sync,
// sign-in, login button, camp screen, name dialogue, story, login, pre-load, hand-over.
class NewPlayerFlowTest : public StartUpFixture {
protected:
    void TearDown() override { StartUpFixture::TearDown(); }
    // A screen taller than the design: the stage is 640 x 1137 with the game's root 88 down,
    // shown 1.125 times as big, so the touches go through the viewport and the root's offset.
    void start() {
        startGame(720, 1280);
        ASSERT_EQ(game::Global::stageSpaceH, 88);
        waitLong([this] { return controlsUp(); });
    }
    // A finger down and up on an object where it is drawn (see tapPoint), given in the window's
    // pixels as the desktop window reports them (through the viewport to the stage), a frame
    // each. The fixture keeps the engine stopped so that no frame is drawn; it runs for the touch
    // only, since a stopped engine takes no input.
    void tapOn(engine::display::DisplayObject* object, double fx = 0.5) {
        ASSERT_NE(object, nullptr);
        auto* stage = engineObject->stage();
        platform::geom::Point at;
        ASSERT_TRUE(tapPoint(object, at, fx));
        const auto& port = engineObject->viewPort();
        const double x = port.x + at.x * port.width / stage->stageWidth();
        const double y = port.y + at.y * port.height / stage->stageHeight();
        engineObject->start();
        nativeStage->injectMouse(platform::events::MouseEvent::MOUSE_DOWN, x, y, true);
        loop().runFrames(1);
        nativeStage->injectMouse(platform::events::MouseEvent::MOUSE_UP, x, y, false);
        loop().runFrames(1);
        engineObject->stop(true);
    }
    template <class T>
    static T* onGameLayer() {
        if (!Global::gameLayer) return nullptr;
        for (int i = Global::gameLayer->numChildren() - 1; i >= 0; --i)
            if (auto* found = dynamic_cast<T*>(Global::gameLayer->getChildAt(i)))
                if (found->numChildren() > 0) return found;
        return nullptr;
    }
};

TEST_F(NewPlayerFlowTest, ANewAccountChoosesNamesWatchesTheStoryAndReachesTheHomePage) {
    withGameServer();
    start();
    store->signInForTesting("erin");
    waitFor([] { return ApiLoader::openId.has_value(); });
    expectLayoutOk(loader(), "the login screen", kStrictLayout);
    tapOn(loader()->_loginBtn.get());
    waitLong(
        [] { return onGameLayer<ChooseCampPan>() && onGameLayer<ChooseCampPan>()->hzLight(); });
    auto* pan = onGameLayer<ChooseCampPan>();
    EXPECT_FALSE(loader()->visible());
    loop().advance(500);  // the spinner fades out
    expectLayoutOk(pan, "the camp screen", kStrictLayout);

    tapOn(pan->hzImg(2));
    EXPECT_EQ(pan->hzType(), 2);
    tapOn(pan->hzImg(2));
    auto* dialogue = DialoguePopUp::current();
    ASSERT_NE(dialogue, nullptr);
    tapOn(pan->chPan()->randomBtn());
    const std::string name = pan->chPan()->nickName();
    ASSERT_FALSE(name.empty());
    expectLayoutOk(dialogue, "the name dialogue", kStrictLayout);
    tapOn(dialogue->leftBtn(), 0.1);
    ASSERT_TRUE(runUntil([] { return onGameLayer<StorylinePan>() != nullptr; }, 20000))
        << traceLog.text().substr(traceLog.text().size() > 2000 ? traceLog.text().size() - 2000
                                                                : 0);
    EXPECT_EQ(pan->numChildren(), 0) << "the camp screen took itself down";

    for (int page = 1; page <= 3; ++page) {
        auto* story = onGameLayer<StorylinePan>();
        ASSERT_NE(story, nullptr) << page;
        // The caption is drawn whole in the game's own font.
        auto* caption = dynamic_cast<engine::text::TextField*>(story->page(page)->getChildAt(2));
        ASSERT_NE(caption, nullptr) << page;
        auto* font = engine::text::TextField::getBitmapFont(caption->fontName());
        ASSERT_NE(font, nullptr) << caption->fontName();
        EXPECT_TRUE(font->hasChars(caption->text())) << caption->text();
        // The caption wraps between Chinese characters instead of shrinking onto one line: the
        // longest one takes four lines of about 25 px.
        EXPECT_GT(caption->textBounds().height, page == 2 ? 25 : 80) << page;
        saveShot(engineObject.get(), "story-" + std::to_string(page));
        expectLayoutOk(story, "page " + std::to_string(page) + " of the story", kStrictLayout);
        tapOn(story);
        loop().advance(1100);
    }
    EXPECT_EQ(onGameLayer<StorylinePan>(), nullptr);
    ASSERT_TRUE(runUntil([this] { return game()->handedOver(); }, 30000)) << traceLog.text().substr(
        traceLog.text().size() > 2000 ? traceLog.text().size() - 2000 : 0);
    EXPECT_TRUE(Global::hasCheckedVersion);
    loop().advance(2000);  // the spinner fades out, the home scene is shown
    expectLayoutOk(Global::gameLayer.get(), "the home page after the story", kStrictLayout);
    const auto& user = game::managers::UserInfo::gi();
    EXPECT_EQ(user.name, name);
    EXPECT_EQ(user.myCardId, 2050);
    EXPECT_EQ(user.camp, 2);
    EXPECT_EQ(user.guide, 0);

    ASSERT_TRUE(runUntil([this] { return serverLog().find("/user/login ") != std::string::npos; }))
        << serverLog();
    const std::string log = serverLog();
    const size_t signIn = log.find("/gamecenter/QzUserLogin "),
                 check = log.find("/user/checkUserExist "), create = log.find("/user/createuser "),
                 login = log.find("/user/login ");
    EXPECT_LT(signIn, check);
    EXPECT_LT(check, create);
    EXPECT_LT(create, login);
    EXPECT_EQ(count(log, "/user/createuser "), 1u);

    // A second run on the same storage: the login button leads straight to the home page.
    stopGame();
    start();
    store->signInForTesting("erin");
    waitFor([] { return ApiLoader::openId.has_value(); });
    tapOn(loader()->_loginBtn.get());
    ASSERT_TRUE(runUntil([this] { return game()->handedOver(); }, 60000)) << traceLog.text().substr(
        traceLog.text().size() > 3000 ? traceLog.text().size() - 3000 : 0);
    EXPECT_EQ(onGameLayer<ChooseCampPan>(), nullptr);
    EXPECT_EQ(game::managers::UserInfo::gi().name, name);
    EXPECT_EQ(count(serverLog(), "/user/createuser "), 1u);
    EXPECT_EQ(count(serverLog(), "/user/login "), 2u);
    // Every text the screens looked up was worded, and every character drawn.
    EXPECT_FALSE(traceLog.contains("[Lang]")) << traceLog.text();
    EXPECT_FALSE(traceLog.contains("Missing character")) << traceLog.text();
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
