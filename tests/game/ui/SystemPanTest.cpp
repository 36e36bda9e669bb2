/*
 * Checks the loading spinner SystemPan: how requests show it, how replies and failures take it
 * down, and how its guard gives up after too many ticks of the shared 1-second timer. The one
 * instance sits on the system layer while shown and fades in and out over some frames, so
 * isOnStage turns false before it leaves its parent. ApiLoader made with true drives it against a
 * scripted server; other cases call it directly. The alerts recorded by the fixture show whether
 * the guard has spoken.
 */
#include <gtest/gtest.h>

#include "CtfEncoder.h"
#include "game/net/NetFixture.h"
#include "game/tools/TimerUtil.h"
#include "platform/geom/Point.h"
#include "platform/utils/EmbeddedAssetLibrary.h"

namespace game_test {
namespace {

using game::net::ApiLoader;
using game::ui::SystemPan;
using platform::Json;

class SystemPanTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        withStage();
        // The guard's alert takes its text from here, which is why the tests look for "net error".
        game::tools::Config::gi().langConfig =
            Json::parse(R"({"sentence": {"dataerror": "data error", "neterror": "net error"}})");
        ApiLoader::setServerUrl(server.url());
    }

    bool spinnerShown() const {
        // Both conditions are needed: during a fade-out the spinner still has its parent although
        // isOnStage is already false.
        return SystemPan::gi().isOnStage && SystemPan::gi().parent() == systemLayer.get();
    }
    // Enough frames for a fade to end.
    void fade() { loop().runFrames(20); }
    // One pass of the shared 1-second timer, as its tick runs it (the clock stays, so that a
    // request held by the server does not make every network turn wait).
    static void timerPass() { game::tools::AppTimer::getInstance().onTimer(); }

    ScriptedServer server;
};

TEST_F(SystemPanTest, TheIconComesFromTheIconAtlasInTheMiddleOfTheStage) {
    testing_support::TempFolder embedded;
    tools::ctf::Picture picture{64, 64, std::vector<uint8_t>(64 * 64 * 4, 255)};
    auto ctf = tools::ctf::CtfEncoder::encode(picture, {});
    embedded.write("iconUI.ctf", std::string(ctf.begin(), ctf.end()));
    embedded.write("iconUI.xml",
                   R"(<TextureAtlas imagePath="iconUI.png">)"
                   R"(<SubTexture name="u_loading" x="0" y="0" width="48" height="48"/>)"
                   R"(</TextureAtlas>)");
    // The folder has to be set before the first gi() below, which builds the spinner with its
    // icon.
    platform::utils::EmbeddedAssetLibrary::setFolder(embedded.path());
    SystemPan& pan = SystemPan::gi();
    EXPECT_EQ(pan.loading->texture(), game::managers::NAssetManager::getIconUI("u_loading"));
    // Half of the icon's 48, so it turns about its own centre; 320 and 480 are the middle of the
    // 640 by 960 stage.
    EXPECT_EQ(pan.loading->pivotX(), 24);
    EXPECT_EQ(pan.loading->scaleX(), 0.8);
    EXPECT_EQ(pan.loading->x(), 320);
    EXPECT_EQ(pan.loading->y(), 480);
    EXPECT_EQ(pan.getChildIndex(pan._bg.get()), 0);
}

TEST_F(SystemPanTest, TwoRequestsShowOneSpinnerThatTheFirstReplyTakesDown) {
    server.reply(R"({"errno": 0, "data": {}})");
    int replies = 0;
    auto first = platform::make<ApiLoader>(true);
    auto second = platform::make<ApiLoader>(true);
    first->load(ApiLoader::USEREP, {}, platform::Function([&] { ++replies; }));
    second->load(ApiLoader::USEREP, {}, platform::Function([&] { ++replies; }));
    EXPECT_TRUE(spinnerShown());
    // One child after two requests shows that the second reused the spinner already there.
    EXPECT_EQ(systemLayer->numChildren(), 1);
    runUntil([&] { return replies == 2; });
    fade();
    EXPECT_FALSE(SystemPan::gi().isOnStage);
    EXPECT_EQ(systemLayer->numChildren(), 0);
    EXPECT_TRUE(alerts.texts.empty());
}

// Twenty ticks leave the spinner up and the next takes it down with one alert. The 30 ticks at the
// end exceed the limit again and would reveal a guard still running.
TEST_F(SystemPanTest, TheGuardTakesTheSpinnerDownOnThe21stTickAndSaysSoOnce) {
    SystemPan::gi().showLoading();
    fade();
    EXPECT_EQ(SystemPan::gi().alpha(), 1);
    ticks(20);
    EXPECT_TRUE(spinnerShown());
    ticks(1);
    EXPECT_FALSE(SystemPan::gi().isOnStage);
    EXPECT_EQ(alerts.texts, std::vector<std::string>{"net error"});
    fade();
    EXPECT_EQ(systemLayer->numChildren(), 0);
    ticks(30);
    EXPECT_EQ(alerts.texts.size(), 1u);
}

TEST_F(SystemPanTest, AReplyAfterTheGuardGaveUpIsStillApplied) {
    server.hold();
    double serverTime = 0;
    auto loader = platform::make<ApiLoader>(true);
    loader->load(ApiLoader::USEREP, {},
                 platform::Function([&](const Json&) { serverTime = game::Global::serverTime; }));
    for (int i = 0; i < 21; ++i) timerPass();
    EXPECT_FALSE(SystemPan::gi().isOnStage);
    EXPECT_EQ(alerts.texts, std::vector<std::string>{"net error"});
    // Set only after the guard has given up and while the request is still held, so the reply is
    // certain to be late.
    server.reply(R"({"errno": 0, "servertime": 77, "data": {}})");
    server.release();
    runUntil([&] { return ApiLoader::pendingCount() == 0; });
    EXPECT_EQ(serverTime, 77);
    EXPECT_EQ(alerts.texts.size(), 1u);
}

TEST_F(SystemPanTest, EveryFailureTakesDownTheSpinnerItShowedAndTheGuardStaysQuiet) {
    for (const char* reply : {R"({"errno": -1, "error": "no"})", R"({"errno": -2})", "not json"}) {
        server.reply(reply);
        bool failed = false;
        // The test keeps no reference to this loader, so the pending request has to keep it alive
        // until the reply.
        platform::make<ApiLoader>(true)->load(ApiLoader::USEREP, {}, platform::Function([] {}),
                                              platform::Function([&] { failed = true; }));
        runUntil([&] { return failed; });
        EXPECT_FALSE(SystemPan::gi().isOnStage) << reply;
    }
    // Nothing is expected to listen on this port, so the failure comes from the connection and not
    // from a reply.
    ApiLoader::setServerUrl("http://127.0.0.1:1");
    bool failed = false;
    platform::make<ApiLoader>(true)->load(ApiLoader::USEREP, {}, {},
                                          platform::Function([&] { failed = true; }));
    runUntil([&] { return failed; });
    EXPECT_FALSE(SystemPan::gi().isOnStage);
    fade();
    EXPECT_EQ(systemLayer->numChildren(), 0);
    // Alerts from the failures themselves are cleared, so one found after 25 ticks, more than the
    // guard's 21, could come only from a guard left running.
    alerts.texts.clear();
    ticks(25);
    EXPECT_TRUE(alerts.texts.empty());
}

TEST_F(SystemPanTest, ShownAgainDuringItsFadeOutItEndsVisible) {
    SystemPan& pan = SystemPan::gi();
    pan.showLoading();
    fade();
    pan.removeFromStage();
    // Three frames stop partway through the fade, so the next call meets a spinner that is neither
    // gone nor fully visible.
    loop().runFrames(3);
    EXPECT_GT(pan.alpha(), 0);
    EXPECT_LT(pan.alpha(), 1);
    pan.showLoading();
    fade();
    EXPECT_TRUE(spinnerShown());
    EXPECT_EQ(pan.alpha(), 1);
}

TEST_F(SystemPanTest, TakingItDownWhileDownCancelsTheGuardAndShowsNothing) {
    SystemPan::gi().removeFromStage();
    fade();
    EXPECT_EQ(systemLayer->numChildren(), 0);
    SystemPan::gi().showLoading();
    SystemPan::gi().removeFromStage();
    // The second removal arrives while the first is still fading, and must neither bring the
    // spinner back nor restart the guard.
    SystemPan::gi().removeFromStage();
    fade();
    ticks(25);
    EXPECT_EQ(systemLayer->numChildren(), 0);
    EXPECT_TRUE(alerts.texts.empty());
}

TEST_F(SystemPanTest, WhileUpItCatchesTouchesOnTheWholeStageAndFadingOutNone) {
    const auto caught = [this](double x, double y) {
        auto* hit = engineObject->stage()->hitTest(platform::geom::Point(x, y), true);
        // The hit may be a child of the spinner, such as its background, so the search climbs
        // through the parents.
        for (auto* o = hit; o; o = o->parent())
            if (o == &SystemPan::gi()) return true;
        return false;
    };
    SystemPan::gi().showLoading();
    fade();
    // Points just inside two opposite corners and in the middle, to show that the whole stage is
    // covered.
    for (auto [x, y] : {std::pair{1.0, 1.0}, {320.0, 480.0}, {639.0, 959.0}})
        EXPECT_TRUE(caught(x, y)) << x << "," << y;
    // A tap right after the reply reaches the screen below, though the spinner still shows.
    SystemPan::gi().removeFromStage();
    loop().runFrames(1);
    ASSERT_EQ(SystemPan::gi().parent(), systemLayer.get());
    EXPECT_FALSE(caught(320, 480));
    // Shown again during the fade-out, it blocks again.
    SystemPan::gi().showLoading();
    // Tested without running a frame, so touches are blocked from the call itself and not only
    // once the fade-in has ended.
    EXPECT_TRUE(caught(320, 480));
}

}  // namespace
}  // namespace game_test
