/*
 * Tests the activity list that opens from the settings screen. Opening asks the server for the
 * entries, a good reply puts the panel on the window layer with one row for each object, and a
 * row's button closes the panel and may switch to another scene. A panel that exists is shown
 * again without a request; once closed it is disposed of, and the next opening asks anew. Most
 * tests go through the scripted server, while the last one feeds damaged data directly to the
 * panel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/setting/ActivityPan.h"
#include "game/gameScene/setting/IActivityPan.h"
#include "game/gameScene/setting/SettingFixture.h"
#include "game/net/ApiLoader.h"
#include "game/net/NetFixture.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/TextureCache.h"
#include "game/ui/SystemPan.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

using game::gameScene::setting::ActivityPan;
using game::gameScene::setting::IActivityPan;
using game::net::ApiLoader;

// The activity list against a scripted server, opened from the settings screen.
class ActivityPanTest : public SettingFixture {
protected:
    // The settings screen is opened last, when the alert log, the system layer, the server address
    // and the sentences are in place. Lang is reset after its table was changed so that the new
    // error text is used.
    void SetUp() override {
        SettingFixture::SetUp();
        game::tools::IAlertManager::install(&alerts);
        systemLayer = platform::make<engine::display::Sprite>();
        root()->addChild(systemLayer.get());
        game::Global::systemLayer = systemLayer;
        ApiLoader::setServerUrl(server.url());
        ApiLoader::openId = "5";
        ApiLoader::serverId = 1;
        game::tools::Config::gi().langConfig["sentence"]["dataerror"] = "数据错误";
        game::tools::Lang::resetInstance();
        settings = openSettings();
    }
    void TearDown() override {
        // Requests still under way are let finish first, so that no reply arrives when the layers
        // and the server are gone.
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        ApiLoader::openId.reset();
        SettingFixture::TearDown();
    }
    // A timeout marks the test as failed but returns only from this helper, so the caller's next
    // lines still run.
    static void waitFor(const std::function<bool()>& done) {
        ASSERT_TRUE(runUntil(done)) << "timed out";
    }
    // A reply whose data is the given JSON text.
    static std::string replyWith(const std::string& data) {
        return R"({"errno": 0, "error": "", "data": )" + data + "}";
    }
    // Opens the list and waits for its request to be answered.
    void open() {
        IActivityPan::gi().openWindow();
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        loop().runFrames(2);
    }
    size_t requests() { return server.requests().size(); }
    // A panel can exist without being on the screen, for instance after it was taken off its layer
    // without being disposed of, so the parent is checked too.
    static bool shownPan() {
        auto* pan = ActivityPan::current();
        return pan && pan->parent() == game::Global::windowLayer.get();
    }
    // Needs a current panel. A null result means either that there is no such row or that the row
    // has no button.
    static engine::display::DisplayObject* goButton(size_t row) {
        auto* item = ActivityPan::current()->rowAt(row);
        return item ? item->getChildByName("go") : nullptr;
    }

    ScriptedServer server;
    AlertLog alerts;
    platform::Ref<engine::display::Sprite> systemLayer;
    SettingScene* settings = nullptr;
};

TEST_F(ActivityPanTest, TheFirstOpeningAsksOnceAndRowsWithACodeGetAButton) {
    // Seven entries, of which the string is dropped. The others differ in their type: missing, 0,
    // text, a fraction, and the whole numbers 2 and 99.
    server.reply(replyWith(R"([
        {"name": "招募", "desc": "商城招募", "time": "全天", "type": 2},
        {"name": "公告", "desc": "欢迎"},
        {"name": "零", "type": 0},
        "not an entry",
        {"name": "文字", "type": "3"},
        {"name": "小数", "type": 4.5},
        {"name": "未知", "type": 99}])"));
    settings->clickFun(3, false);
    // A second opening before the answer must join the first request, hence the count of 1 below.
    IActivityPan::gi().openWindow();  // while the request is out
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    loop().runFrames(2);
    EXPECT_EQ(requests(), 1u);
    EXPECT_NE(server.requests()[0].query.find("c=activity&m=activityList"), std::string::npos);
    ASSERT_TRUE(shownPan());
    auto* pan = ActivityPan::current();
    EXPECT_EQ(pan->titleTf()->text(), "活动公告");
    EXPECT_FALSE(pan->closeBtnb()->visible()) << "only the close cross";
    ASSERT_EQ(pan->rowCount(), 6u) << "entries that are not objects are skipped";
    auto* title = dynamic_cast<engine::text::TextField*>(pan->rowAt(0)->getChildByName("name"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "招募");
    auto* time = dynamic_cast<engine::text::TextField*>(pan->rowAt(1)->getChildByName("time"));
    EXPECT_EQ(time->text(), "") << "a missing key shows as empty text";
    // Rows close up over the dropped string, so index 3 is the entry whose type is the text "3".
    // Only whole numbers other than zero give a button here; 99 gets one although it leads
    // nowhere.
    const std::vector<bool> buttons{true, false, false, false, false, true};
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(goButton(i) != nullptr, buttons[i]) << "row " << i;

    tap(pan->closeBtn());
    EXPECT_EQ(ActivityPan::current(), nullptr) << "the close disposes it";
    EXPECT_EQ(game::Global::windowLayer->numChildren(), 0);
}

TEST_F(ActivityPanTest, AFailureOrACloseMakesTheNextOpeningAskAgain) {
    server.reply(R"({"errno": -1, "error": "服务器忙", "data": {}})");
    open();
    EXPECT_FALSE(shownPan());
    // On an error the server's own text is shown, and just once.
    EXPECT_EQ(alerts.texts, (std::vector<std::string>{"服务器忙"}));

    // The reply reports success but its data is an object, so the alert comes from the language
    // table instead of the server.
    server.reply(replyWith(R"({"name": "not a list"})"));
    open();
    EXPECT_FALSE(shownPan()) << "data that is not a list shows nothing";
    EXPECT_EQ(alerts.texts.back(), "数据错误");

    server.reply(replyWith(R"([{"name": "a", "type": 5}])"));
    open();
    ASSERT_TRUE(shownPan());
    // Taken off the layer but not disposed of, the panel keeps its rows, which is why the next
    // opening needs no request and the count stays at 3.
    ActivityPan::current()->removeFromParent(false);
    IActivityPan::gi().openWindow();
    loop().runFrames(1);
    EXPECT_TRUE(shownPan()) << "shown again";
    EXPECT_EQ(requests(), 3u) << "without a request";

    // The close cross disposes of the panel, so this time the opening has nothing to show again
    // and sends the fourth request.
    tap(ActivityPan::current()->closeBtn());
    open();
    EXPECT_EQ(requests(), 4u);
    EXPECT_TRUE(shownPan());
}

TEST_F(ActivityPanTest, CodesTwoToFiveJumpAndAnUnknownCodeOnlyCloses) {
    const struct {
        int code;
        const char* slot;  // "" for no switch
        int page;          // the hub's page handed over, 0 for none
    } cases[] = {
        {2, "store", 0}, {3, "activity", 3}, {4, "activity", 7}, {5, "activity", 2}, {99, "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The round before may have jumped to another scene. Each case has to begin on the
        // settings screen, because the scene reached is checked for it as the way back.
        if (shown() != controller()->_settingScene) controller()->gotoSettingScene();
        loop().runFrames(1);
        server.reply(replyWith(R"([{"name": "x", "type": )" + std::to_string(c.code) + "}]"));
        open();
        ASSERT_TRUE(shownPan());
        ASSERT_NE(goButton(0), nullptr);
        tap(goButton(0));
        loop().runFrames(1);
        EXPECT_EQ(ActivityPan::current(), nullptr) << "closed first";
        EXPECT_EQ(game::Global::windowLayer->numChildren(), 0);
        auto* scene = dynamic_cast<RecordingScene*>(shown());
        // An empty slot marks the code without a target: the panel is gone, but the settings
        // screen must still be the one shown.
        if (!*c.slot) {
            EXPECT_EQ(shown(), controller()->_settingScene);
            continue;
        }
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->slot(), c.slot);
        EXPECT_EQ(scene->lastScene(), controller()->_settingScene) << "its way back";
        if (c.page) {
            ASSERT_FALSE(scene->handedArgs.empty());
            // The latest arguments are read: code 4, for example, must hand page 7 to the
            // "activity" scene.
            EXPECT_EQ(scene->handedArgs.back().at(0), platform::Value(c.page));
        }
    }
}

// Damaged replies never crash the list: it shows what it could read or refuses the reply.
TEST_F(ActivityPanTest, MutatedRepliesAreShownOrRefused) {
    const std::string valid = R"([{"name": "招募", "desc": "商城", "time": "全天", "type": 2},
        {"name": "公告", "desc": "欢迎", "time": "长期"}, {"name": "未知", "type": 99}])";
    int shownLists = 0;
    for (const auto& text : testing_support::mutatedTexts(valid, 2000, 49)) {
        const auto data = platform::Json::parse(text, nullptr, false);
        if (data.is_discarded()) continue;
        auto* pan = ActivityPan::gi();
        // The data goes straight to the panel, without a request, so each readable text is tried
        // at once.
        pan->onResult(platform::Value::fromJson(data));
        if (shownPan()) {
            ++shownLists;
            // Entries may be skipped but not invented, so there are at most as many rows as the
            // data has elements.
            EXPECT_LE(pan->rowCount(), data.size());
        }
        // Disposing of the panel gives every text a fresh one; otherwise rows or a shown state
        // from the text before could pass for its own.
        pan->destory(true);
    }
    // Makes sure that enough damaged texts still led to a shown list for the loop to mean
    // something.
    EXPECT_GT(shownLists, 100);

    // Huge and deeply nested entries.
    platform::Json many = platform::Json::array();
    for (int i = 0; i < 300; ++i)
        many.push_back({{"name", std::string(2000, 'a')}, {"type", i % 7}});
    platform::Json nested = "deep";
    for (int i = 0; i < 60; ++i) nested = platform::Json::array({nested});
    // The last entry has arrays or objects nested 60 deep where text and a number belong. It is
    // still an object, so it counts as row 300, the 301st, but its type gives no button.
    many.push_back({{"name", nested}, {"desc", {{"a", nested}}}, {"type", nested}});
    auto* pan = ActivityPan::gi();
    pan->onResult(platform::Value::fromJson(many));
    EXPECT_EQ(pan->rowCount(), 301u);
    EXPECT_EQ(pan->rowAt(300)->getChildByName("go"), nullptr);
}

}  // namespace
}  // namespace game_test
