#include <gtest/gtest.h>

#include "platform/Trace.h"

#include <string>
#include <vector>

#include "game/LayoutCheck.h"
#include "game/StartUpFixture.h"
#include "game/tools/TextureCache.h"
#include "game/ui/SystemPan.h"
#include "support/StalledServer.h"
#include "tools/server/Refusals.h"

namespace game_test {
namespace {

using game::Const;
using game::Global;
using game::QZ_SDK;
using game::net::ApiLoader;
using game::net::ApiParams;
using platform::Json;

// The new player's screens, written down; the test goes on in their place.
class NewPlayerLog : public game::net::INewPlayerFlow {
public:
    void chooseCamp(engine::display::Sprite* layer, platform::Function fn) override {
        calls.push_back(layer == Global::gameLayer.get() ? "camp on the game layer" : "camp");
        chooseFun = fn;
    }
    void playStory(engine::display::Sprite*, platform::Function fn) override {
        calls.push_back("story");
        endFun = fn;
    }
    std::vector<std::string> calls;
    platform::Function chooseFun;
    platform::Function endFun;
};

const LayoutCheck kLayout{};

class NewGameLoaderTest : public StartUpFixture {
protected:
    // The server, the game on a 640 x 960 screen, and the login controls after the sync.
    void startToControls() {
        withGameServer();
        startGame(640, 960);
        waitFor([this] { return controlsUp(); });
    }
    void signIn(const std::string& account) {
        const auto before = ApiLoader::openId;
        store->signInForTesting(account);
        waitFor([&] { return ApiLoader::openId && ApiLoader::openId != before; });
    }
    // Creates the game player of the signed-in account on the server.
    void createPlayer(const std::string& name) {
        bool done = false;
        platform::make<ApiLoader>(false)->load(ApiLoader::USERCREATE, ApiParams{{"name", name}},
                                               platform::Function([&] { done = true; }),
                                               platform::Function([&] { done = true; }));
        waitFor([&] { return done; });
    }
};

TEST_F(NewGameLoaderTest, AnExistingPlayerPreloadsInOrderAndReachesTheMainPage) {
    startToControls();
    auto* screen = loader();
    expectLayoutOk(screen, "the login screen", kLayout);
    // Empty storage: no name, no player id; the store's login view opened with the controls.
    EXPECT_EQ(screen->_uNameTf->text(), "");
    EXPECT_EQ(screen->_checkTf->text(), "");
    EXPECT_FALSE(ApiLoader::openId.has_value());
    EXPECT_EQ(store->loginViewRequests(), 1);
    EXPECT_EQ(screen->_boxBtn1->y(), 640);
    EXPECT_EQ(screen->_boxBtn2->y(), 720);
    EXPECT_EQ(screen->_loginBtn->x(), 213);
    EXPECT_EQ(screen->_loginBtn->y(), 840);

    // Before the sign-in the login button only opens the login view.
    screen->onLoginClick();
    EXPECT_EQ(store->loginViewRequests(), 2);
    EXPECT_EQ(ApiLoader::pendingCount(), 0u);

    signIn("alice");
    const std::string name = screen->_uNameTf->text();
    EXPECT_FALSE(name.empty());
    createPlayer("Alice");

    // A second tap while the check is out sends nothing more.
    screen->onLoginClick();
    screen->onLoginClick();
    EXPECT_TRUE(screen->requestOut());
    waitLong([this] { return game()->handedOver(); });
    loop().advance(500);  // the spinner fades out

    const std::string trace = traceLog.text();
    const size_t head = trace.find("cardheadover"), card = trace.find("cardover"),
                 equip = trace.find("equipmentover"), skill = trace.find("skillover");
    ASSERT_NE(skill, std::string::npos) << trace;
    EXPECT_LT(head, card);
    EXPECT_LT(card, equip);
    EXPECT_LT(equip, skill);
    const std::string log = serverLog();
    EXPECT_EQ(count(log, "/user/checkUserExist "), 1u) << log;
    EXPECT_EQ(count(log, "/user/login "), 1u) << log;

    // Every owned card, equipment type and skill was pre-loaded once, as its picture.
    ASSERT_FALSE(Const::userCards.empty());
    // The worn weapon, and the armour, the spare weapon and the adornment in store.
    ASSERT_EQ(Const::userEquips.size(), 4u);
    ASSERT_FALSE(Const::userSkills.empty());
    auto* cache = game::tools::TextureCache::gi();
    for (int32_t id : Const::userCards) {
        EXPECT_TRUE(cache->hasTexture("cardHead_" + std::to_string(id))) << id;
        EXPECT_TRUE(cache->hasTexture("card_" + std::to_string(id))) << id;
    }
    for (int32_t id : Const::userEquips)
        EXPECT_TRUE(cache->hasTexture("equipment_" + std::to_string(id))) << id;
    for (int32_t id : Const::userSkills)
        EXPECT_TRUE(cache->hasTexture("skill_" + std::to_string(id))) << id;

    // The hand-over: loader, background and spinner gone, the page on the game layer.
    EXPECT_EQ(loader(), nullptr);
    EXPECT_EQ(game()->_bgImg, nullptr);
    EXPECT_FALSE(game::ui::SystemPan::gi().isOnStage);
    EXPECT_EQ(game::ui::SystemPan::gi().parent(), nullptr);
    EXPECT_EQ(game()->gameLayer->numChildren(), 1);
    EXPECT_TRUE(Global::hasCheckedVersion);
    EXPECT_EQ(game::managers::CardManager::gi().returnAllUserCards().size(),
              Const::userCards.size());

    // The server clock runs on by itself.
    const double time = Global::serverTime;
    ticks(3);
    EXPECT_EQ(Global::serverTime, time + 3);

    // A later sign-in reaches nobody: the player's id stays as loaded.
    EXPECT_FALSE(QZ_SDK::gi().loginFun);
    const auto id = ApiLoader::openId;
    store->signInForTesting("mallory");
    loop().runPosted();
    EXPECT_EQ(ApiLoader::pendingCount(), 0u);
    EXPECT_EQ(ApiLoader::openId, id);
    EXPECT_TRUE(QZ_SDK::gi().isLogin);

    // Neither the token nor the player's id is in the game's trace or the server's log.
    EXPECT_EQ(trace.find("tokenkey=alice"), std::string::npos);
    EXPECT_EQ(trace.find("openId=" + *id), std::string::npos);
    EXPECT_EQ(log.find(*id), std::string::npos);
}

TEST_F(NewGameLoaderTest, TheNameRowShowsTheNicknameCutToANicknamesLength) {
    startToControls();
    signIn("carol");
    EXPECT_EQ(loader()->_uNameTf->text(), "新玩家");
    createPlayer("卡罗尔");
    store->signInForTesting("carol");
    waitFor([this] { return loader()->_uNameTf->text() == "卡罗尔"; });

    // A stored name longer than a nickname can be (an old or altered store) is cut.
    auto saved =
        platform::net::SharedObject::getLocal(game::net::NewGameLoader::accountStoreName());
    saved->data()["username"] = "一二三四五六七八九十<b>";
    saved->close();
    platform::net::SharedObject::resetForTesting();
    auto again = platform::make<game::net::NewGameLoader>();
    again->addLoginUI();
    EXPECT_EQ(again->_uNameTf->text(), "一二三四五六七");
    again->dispose();
}

TEST_F(NewGameLoaderTest, TheSignInIsStoredAndShownAtTheNextStart) {
    startToControls();
    signIn("bob");
    const std::string name = loader()->_uNameTf->text();
    const auto id = ApiLoader::openId;
    ASSERT_FALSE(name.empty());

    platform::net::SharedObject::resetForTesting();
    ApiLoader::openId.reset();
    ApiLoader::serverId = 7;
    auto again = platform::make<game::net::NewGameLoader>();
    again->addLoginUI();
    EXPECT_EQ(again->_uNameTf->text(), name);
    EXPECT_EQ(ApiLoader::openId, id);
    EXPECT_EQ(ApiLoader::serverId, 1);
    again->dispose();
    // The receiver went with the screen that set it.
    EXPECT_FALSE(QZ_SDK::gi().loginFun);
}

// A sign-in reply whose id or name comes with another type keeps the account held.
TEST_F(NewGameLoaderTest, ASignInOfAnotherTypeKeepsTheAccount) {
    startToControls();
    signIn("bob");
    const std::string name = loader()->_uNameTf->text();
    const auto id = ApiLoader::openId;
    platform::TraceCapture quiet;
    for (const Json& other : {Json(nullptr), Json(true), Json::array(), Json::object()}) {
        loader()->onQZResult(Json{{"userid", other}, {"username", "eve"}});
        EXPECT_EQ(ApiLoader::openId, id) << other.dump();
        loader()->onQZResult(Json{{"userid", *id}, {"username", other}});
        EXPECT_EQ(loader()->_uNameTf->text(), name) << other.dump();
    }
}

TEST_F(NewGameLoaderTest, ANewPlayerGoesThroughItsScreensAndAFailedLoginBringsTheControlsBack) {
    NewPlayerLog screens;
    startToControls();
    game::net::INewPlayerFlow::install(&screens);
    signIn("carol");
    auto* screen = loader();
    screen->onLoginClick();
    waitFor([&] { return !screens.calls.empty(); });
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"camp on the game layer"}));
    EXPECT_FALSE(screen->visible());
    EXPECT_EQ(game()->_bgImg, nullptr);
    EXPECT_FALSE(screen->requestOut());

    screens.chooseFun();
    EXPECT_EQ(screens.calls.back(), "story");
    // The story ends; no player was created, so the login fails and says why on screen.
    screens.endFun();
    EXPECT_FALSE(screen->_loginSpr->visible());
    waitFor([&] { return !screen->requestOut(); });
    EXPECT_TRUE(screen->visible());
    EXPECT_TRUE(screen->_loginSpr->visible());
    auto* flying = game::tools::AlertManager::gi();
    ASSERT_NE(flying->langSpr(), nullptr);
    EXPECT_EQ(flying->langSpr()->parent(), Global::windowLayer.get());
    EXPECT_EQ(flying->langTf()->text(),
              tools::server::Refusals::text(tools::server::Refusal::noPlayerYet));
    EXPECT_FALSE(Global::hasCheckedVersion);
}

// A server that takes the connections and never answers: the sync gives up on it after the
// time-out and the controls come up; the player check and the login give up too, and the
// login button answers again.
TEST_F(NewGameLoaderTest, AStalledServerHoldsNeitherTheStartNorTheLoginButton) {
    auto limits = testing_support::ScopedTransferLimits::totalTimeOut(400);
    testing_support::StalledServer stalled;
    ASSERT_NE(stalled.port(), 0);
    ApiLoader::setServerUrl(stalled.url());
    startGame(640, 960);
    waitFor([this] { return controlsUp(); });
    EXPECT_TRUE(loader()->_loginSpr->visible());

    auto* screen = loader();
    QZ_SDK::gi().isLogin = true;
    screen->onLoginClick();
    EXPECT_TRUE(screen->requestOut());
    waitFor([&] { return !screen->requestOut(); });
    // The transport failure flies its text over the window layer.
    auto* flying = game::tools::AlertManager::gi();
    ASSERT_NE(flying->langSpr(), nullptr);
    EXPECT_EQ(flying->langSpr()->parent(), Global::windowLayer.get());
    EXPECT_EQ(flying->langTf()->text(), ApiLoader::TRANSPORT_ERROR_TEXT);

    screen->loginURL();
    EXPECT_FALSE(screen->_loginSpr->visible());
    waitFor([&] { return !screen->requestOut(); });
    EXPECT_TRUE(screen->_loginSpr->visible());
}

TEST_F(NewGameLoaderTest, AReplyWithoutThePlayerIsAFailedLogin) {
    startToControls();
    auto* screen = loader();
    screen->loginURL();
    screen->onLoginComplete(Json{{"deck_info", {{"cardId1", 1001}}}});
    EXPECT_TRUE(screen->_loginSpr->visible());
    EXPECT_FALSE(screen->requestOut());
    EXPECT_FALSE(Global::hasCheckedVersion);
    EXPECT_TRUE(Const::userCards.empty());
}

}  // namespace
}  // namespace game_test
