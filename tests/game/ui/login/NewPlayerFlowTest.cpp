#include <gtest/gtest.h>

#include <string>

#include "game/StartUpFixture.h"
#include "game/gameScene/novice/StorylinePan.h"
#include "game/managers/UserInfo.h"
#include "game/tools/AlertManager.h"
#include "game/ui/login/ChooseCampPan.h"
#include "game/ui/windows/DialoguePopUp.h"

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
    void TearDown() override {
        ChooseCampPan::resetForTesting();
        StorylinePan::resetForTesting();
        DialoguePopUp::resetForTesting();
        StartUpFixture::TearDown();
    }
    void start() {
        startGame(640, 960);
        waitLong([this] { return controlsUp(); });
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
    loader()->onLoginClick();
    waitLong(
        [] { return onGameLayer<ChooseCampPan>() && onGameLayer<ChooseCampPan>()->hzLight(); });
    auto* pan = onGameLayer<ChooseCampPan>();
    EXPECT_FALSE(loader()->visible());

    // Under the game's root the screens are driven through their handlers (the touch tests of
    // each screen inject touches).
    pan->onHZRightClick(2050);
    EXPECT_EQ(pan->hzType(), 2);
    pan->onHZRightClick(2050);
    ASSERT_NE(DialoguePopUp::current(), nullptr);
    pan->chPan()->onRandomClick();
    const std::string name = pan->chPan()->nickName();
    ASSERT_FALSE(name.empty());
    pan->sureFun();
    game::tools::AlertManager::gi()->closeDialogue();
    ASSERT_TRUE(runUntil([] { return onGameLayer<StorylinePan>() != nullptr; }, 20000))
        << traceLog.text().substr(traceLog.text().size() > 2000 ? traceLog.text().size() - 2000
                                                                : 0);
    EXPECT_EQ(pan->numChildren(), 0) << "the camp screen took itself down";

    for (int page = 1; page <= 3; ++page) {
        onGameLayer<StorylinePan>()->storyClick(page);
        loop().advance(1100);
    }
    EXPECT_EQ(onGameLayer<StorylinePan>(), nullptr);
    ASSERT_TRUE(runUntil([this] { return game()->handedOver(); }, 30000)) << traceLog.text().substr(
        traceLog.text().size() > 2000 ? traceLog.text().size() - 2000 : 0);
    EXPECT_TRUE(Global::hasCheckedVersion);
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
}

}  // namespace
}  // namespace game_test
