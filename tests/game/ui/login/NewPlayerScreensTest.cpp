/*
 * Runs the camp screen, the story and the login through NewPlayerScreens against a game server in
 * the same process, then compares the login reply with what was chosen on the screen. newPlayer()
 * holds the whole sequence and leaves to the test only how the name dialogue is opened. The steps
 * depend on each other: the sign-in reply supplies the openId, the accepted creation starts the
 * story, and the end of the story sends the login.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "game/gameScene/novice/StorylinePan.h"
#include "game/ui/login/LoginScreensFixture.h"
#include "game/ui/login/NewPlayerScreens.h"
#include "tools/server/GameServer.h"

namespace game_test {
namespace {

using game::net::ApiLoader;
using game::net::ApiParams;
using game::ui::login::ChooseCampPan;
using game::ui::login::NewPlayerScreens;
using game::ui::windows::DialoguePopUp;
using platform::Json;

// The new player's screens as the login sequence runs them, against the local game server
// in-process: camp screen, name dialogue, creation, story, login.
class NewPlayerScreensTest : public LoginScreensFixture {
protected:
    void SetUp() override {
        LoginScreensFixture::SetUp();
        tools::server::ServerOptions options;
        options.dataDir = storage.path() + "/server-data";
        options.contentDir = std::string(GAMEDATA_DIR) + "/server";
        options.logFile = storage.path() + "/server.log";
        gameServer = std::make_unique<tools::server::GameServer>(options);
        // Must follow the base SetUp(), which points the loader at the scripted server; start()
        // returns the port to use instead.
        ApiLoader::setServerUrl("http://127.0.0.1:" + std::to_string(gameServer->start()));
        // Clears the fixed "42" of the base fixture, so that the id has to come from the sign-in.
        ApiLoader::openId.reset();
        gameLayer = platform::make<engine::display::Sprite>();
        root()->addChildAt(gameLayer.get(), 0);
    }
    void TearDown() override {
        // The client side is taken down first, so the server is still there while the base fixture
        // runs its last posted tasks.
        LoginScreensFixture::TearDown();
        gameServer.reset();
    }

    // Sends a request and waits for its outcome: the completion's data, or null.
    Json request(const std::string& route, const ApiParams& params = {}) {
        // Stays null when the request fails, since the failure callback only ends the wait. Both
        // callbacks write to locals by reference, which is why the loop is run here until one of
        // them has been called.
        Json result;
        bool done = false;
        platform::make<ApiLoader>(false)->load(route, params,
                                               platform::Function([&](const Json& data) {
                                                   result = data;
                                                   done = true;
                                               }),
                                               platform::Function([&] { done = true; }));
        EXPECT_TRUE(runUntil([&] { return done; }));
        return result;
    }

    // Signs in, finds no player, and runs the camp screen, the story and the login as the
    // login sequence does; `choose` opens the name dialogue on the screen. The login reply.
    Json newPlayer(const std::string& token, const std::function<void(ChooseCampPan*)>& choose) {
        Json signIn = request(ApiLoader::QZLOGIN, ApiParams{{"tokenkey", token}});
        EXPECT_TRUE(signIn.contains("userid")) << serverLog();
        ApiLoader::openId = platform::toString(signIn["userid"]);
        // The data folder is new for each test, so no player can exist for this token yet.
        EXPECT_EQ(request(ApiLoader::CHECKCREATE)["existUser"], 0);

        Json login;
        bool loggedIn = false;
        // The callbacks are nested: a finished creation starts the story, and a finished story
        // sends the login. That request runs the loop again from inside the callback, so the reply
        // is complete before loggedIn is set.
        NewPlayerScreens::gi().chooseCamp(gameLayer.get(), platform::Function([&] {
                                              NewPlayerScreens::gi().playStory(
                                                  gameLayer.get(), platform::Function([&] {
                                                      login = request(ApiLoader::LOGIN);
                                                      loggedIn = true;
                                                  }));
                                          }));
        loop().runPosted();
        loop().runFrames(1);
        auto* pan = ChooseCampPan::gi();
        EXPECT_EQ(pan->parent(), gameLayer.get());
        choose(pan);
        auto* dialogue = DialoguePopUp::current();
        EXPECT_NE(dialogue, nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so the check above
        // is followed by an explicit return.
        if (!dialogue) return Json();
        tap(pan->chPan()->randomBtn());
        // Read before the confirm tap, because the screen takes itself down once the creation
        // succeeds.
        name = pan->chPan()->nickName();
        tap(dialogue->leftBtn(), 0.1);
        settle();
        EXPECT_EQ(pan->numChildren(), 0) << "the screen is taken down after the creation";
        // One touch and a wait per page. The loop ends early once the login has come back, so no
        // touch reaches whatever follows the story.
        for (int page = 1; page <= 3 && !loggedIn; ++page) {
            touch(engine::events::TouchPhase::BEGAN, 320, 400);
            touch(engine::events::TouchPhase::ENDED, 320, 400);
            loop().advance(1100);
        }
        EXPECT_TRUE(loggedIn);
        return login;
    }

    std::string name;
    std::string serverLog() const {
        std::ifstream in(storage.path() + "/server.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Declared before the server, whose data and log lie in this folder, so it is destroyed after
    // the server.
    testing_support::TempFolder storage;
    std::unique_ptr<tools::server::GameServer> gameServer;
    platform::Ref<engine::display::Sprite> gameLayer;
};

TEST_F(NewPlayerScreensTest, AConfirmedFigureBecomesTheLeaderOfItsCampUnderTheRandomName) {
    Json login = newPlayer("flow-figure", [this](ChooseCampPan* pan) {
        // The first tap moves the choice to figure 2, the second opens the dialogue with its card
        // 2020.
        tap(pan->hyImg(2));
        tap(pan->hyImg(2));
    });
    ASSERT_TRUE(login.contains("user_info")) << serverLog();
    const Json& info = login["user_info"];
    EXPECT_EQ(info["name"], name);
    EXPECT_EQ(info["myCardId"], 2020);
    EXPECT_EQ(info["camp"], 1);
    EXPECT_EQ(info["guide"], 0);
    // The leader also fills the first place of the new deck.
    EXPECT_EQ(login["deck_info"]["cardId1"], 2020);
    // The server writes its log line after the reply has left.
    ASSERT_TRUE(runUntil([this] { return serverLog().find("/user/login") != std::string::npos; }));
    const std::string log = serverLog();
    const size_t check = log.find("/user/checkUserExist"), create = log.find("/user/createuser"),
                 enter = log.find("/user/login");
    EXPECT_LT(log.find("/gamecenter/QzUserLogin"), check);
    EXPECT_LT(check, create);
    EXPECT_LT(create, enter);
    // A text that is not found gives npos, the largest value. With the three comparisons above, a
    // found login proves that the earlier entries were found as well and in this order.
    EXPECT_NE(enter, std::string::npos);
}

TEST_F(NewPlayerScreensTest, TheRandomButtonLetsTheServerPickALeaderAndItsCamp) {
    Json login = newPlayer("flow-random", [this](ChooseCampPan* pan) {
        tap(pan->hzImg(1));  // a confirmed figure first: the random button still names no card
        game::tools::AlertManager::gi()->closeDialogue();
        tap(pan->randomBtn());
    });
    ASSERT_TRUE(login.contains("user_info")) << serverLog();
    const Json& info = login["user_info"];
    const int leader = info["myCardId"].get<int>();
    ASSERT_TRUE(leader == 2010 || leader == 2020 || leader == 2040 || leader == 2050) << leader;
    // The hy cards 2010 and 2020 belong to camp 1 and the hz cards 2040 and 2050 to camp 2, so one
    // comparison with 2040 tells the camp of whichever leader was picked.
    EXPECT_EQ(info["camp"], leader >= 2040 ? 2 : 1);
    EXPECT_EQ(info["guide"], 0);
    EXPECT_EQ(info["name"], name);
}

}  // namespace
}  // namespace game_test
