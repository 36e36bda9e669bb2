/*
 * Checks ApiLoader from the request it writes to the outcome its callbacks receive. A
 * ScriptedServer plays the game server: a test sets its reply, send() makes one request and waits
 * until none is pending, and the test then reads what the server received, what the callbacks got
 * and what the header and the alerts were told. The address and the ids are static members of
 * ApiLoader, so SetUp() sets them before each test. The last two tests hand reply texts to
 * onReplyText() themselves and do not wait for the network.
 */
#include <gtest/gtest.h>

#include "game/HeldState.h"
#include "game/net/NetFixture.h"
#include "game/tools/AlertManager.h"
#include "platform/events/IOErrorEvent.h"
#include "support/MutatedTexts.h"
#include "support/StalledServer.h"
#include "support/WrongTypedMembers.h"

namespace game_test {
namespace {

using game::net::ApiLoader;
using game::net::ApiParams;
using platform::Json;
using platform::Value;

// What a request's callbacks received.
struct Outcome {
    std::vector<Value> completed;
    std::vector<Value> failed;
    // The function refers to this Outcome by address, so the Outcome must stay in place until the
    // request has been handled.
    platform::Function onComplete() {
        return platform::Function([this](const Value& v) { completed.push_back(v); });
    }
    platform::Function onFailed() {
        return platform::Function([this](const Value& v) { failed.push_back(v); });
    }
    bool done() const { return !completed.empty() || !failed.empty(); }
};

class ApiLoaderTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        ApiLoader::setServerUrl(server.url());
        ApiLoader::serverId = 1;
        ApiLoader::openId = "42";
        // The errno -2 case expects the dataerror text from here and not the text the server sent.
        game::tools::Config::gi().langConfig =
            Json::parse(R"({"sentence": {"dataerror": "data error", "neterror": "net error"}})");
    }

    // Sends a request without the spinner and waits until it has been handled.
    Outcome send(const std::string& route, const ApiParams& params = {}, bool withComplete = true) {
        Outcome outcome;
        auto loader = platform::make<ApiLoader>(false);
        // Without a completion callback the loader gets an empty function, which changes how it
        // treats a success.
        loader->load(route, params, withComplete ? outcome.onComplete() : platform::Function(),
                     outcome.onFailed());
        // Waiting for the pending count, and not for an outcome, also ends when no callback runs
        // at all, as after a success that has no completion callback.
        runUntil([] { return ApiLoader::pendingCount() == 0; });
        return outcome;
    }

    ScriptedServer server;
};

TEST_F(ApiLoaderTest, SendsTheRouteInTheQueryAndThePairsInOrderWithServerAndPlayerLast) {
    platform::TraceCapture trace;
    ApiLoader::serverId = 1;
    server.reply(R"({"errno": 0, "data": {}})");
    send(ApiLoader::BATTLE, ApiParams{}.add("id", 3));
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, "c=duplicate&m=start");
    // The route turns into c and m in the query, while the pairs go into the body, each with its
    // own leading &, which is why the body starts with one.
    EXPECT_EQ(requests[0].body, "&id=3&serverId=1&openId=42");
    EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
    // The trace joins address, query and body into one text and masks the player's id in it.
    EXPECT_TRUE(trace.contains(server.url() +
                               "/qz/index.php?c=duplicate&m=start&id=3&serverId=1&openId=***"))
        << trace.text();
}

TEST_F(ApiLoaderTest, TheTutorialSwapsTheRouteAndAddsTheStepBeforeTheIds) {
    struct Case {
        int step;
        std::string query;
        std::string body;
    };
    // While isNoviceURL is set, the step decides the route: the same BATTLE request goes to
    // deckSave at step 4 and to equipmentUpLevel at step 7. Step 9 gives undefined for both parts,
    // and the request is still sent.
    const Case cases[] = {
        {4, "c=guide&m=deckSave", "&id=3&step=4&serverId=1&openId=42"},
        {7, "c=guide&m=equipmentUpLevel", "&id=3&step=7&serverId=1&openId=42"},
        {9, "c=undefined&m=undefined", "&id=3&step=9&serverId=1&openId=42"},
    };
    server.reply(R"({"errno": 0, "data": {}})");
    game::Global::isNoviceURL = true;
    for (const Case& c : cases) {
        game::Global::noviceStep = c.step;
        send(ApiLoader::BATTLE, ApiParams{{"id", 3}});
        EXPECT_EQ(server.requests().back().query, c.query) << c.step;
        EXPECT_EQ(server.requests().back().body, c.body) << c.step;
    }
}

TEST_F(ApiLoaderTest, KeysAndValuesAreEncodedSoTypedTextCannotAddPairs) {
    server.reply(R"({"errno": 0, "data": {}})");
    ApiParams params;
    // Characters with a meaning in the body are escaped, so a&b=c stays one value as a%26b%3Dc. A
    // space becomes %20 and a plus %2B, which keeps the two apart, and each Chinese character
    // becomes its three UTF-8 bytes.
    params.add("name", "a&b=c d+e%").add("say", "你好");
    send(ApiLoader::USENAMECARD, params);
    EXPECT_EQ(server.requests()[0].body,
              "&name=a%26b%3Dc%20d%2Be%25&say=%E4%BD%A0%E5%A5%BD&serverId=1&openId=42");
    // A route cannot smuggle query members either.
    send("/user/x&m=y#z");
    // Everything after the second slash is encoded as one value, so the &, = and # in it stay
    // inside m.
    EXPECT_EQ(server.requests()[1].query, "c=user&m=x%26m%3Dy%23z");
}

TEST_F(ApiLoaderTest, OneParameterListServesTwoRequestsUnchanged) {
    server.reply(R"({"errno": 0, "data": {}})");
    ApiParams params{{"id", 3}};
    send(ApiLoader::BATTLE, params);
    send(ApiLoader::BATTLE, params);
    // The server and player ids are added to the request and not to the caller's list; otherwise
    // the second body would carry them twice.
    EXPECT_EQ(params.size(), 1u);
    EXPECT_EQ(server.requests()[1].body, "&id=3&serverId=1&openId=42");
}

TEST_F(ApiLoaderTest, TheTraceHidesTheSignInTokenAndThePlayersId) {
    platform::TraceCapture trace;
    server.reply(R"({"errno": 0, "data": {}})");
    send(ApiLoader::QZLOGIN, ApiParams{{"tokenkey", "secret-token"}});
    EXPECT_TRUE(trace.contains("c=gamecenter&m=QzUserLogin&tokenkey=***&serverId=1&openId=***"))
        << trace.text();
    EXPECT_FALSE(trace.contains("secret-token"));
    // Masking affects only the traced text: the body sent to the server still holds the real
    // values.
    EXPECT_EQ(server.requests()[0].body, "&tokenkey=secret-token&serverId=1&openId=42");
}

TEST_F(ApiLoaderTest, ASuccessAppliesThePlayerBlockTheClockAndHandsOverTheData) {
    game::ui::baseUI::IMainHeader::install(&header);
    // The player block is applied only while this flag is set; the next test shows coin staying at
    // 0 without it.
    game::ui::baseUI::IMainHeader::loadHeader = true;
    // An errno given as the text "0" counts as success too, and the recovery time "300" is
    // likewise read as a number.
    server.reply(R"({"errno": "0", "servertime": 1700000000,
        "data": {"user_info": {"coin": 500, "levelup": 1}, "route": "own",
                 "energy_recover_time": {"next_recover_time": 30, "all_recover_time": "300"}}})");
    Outcome outcome = send(ApiLoader::USEREP);
    ASSERT_EQ(outcome.completed.size(), 1u);
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_EQ((*outcome.completed[0].asJson())["route"], "own");
    EXPECT_EQ(game::managers::UserInfo::gi().coin, 500);
    EXPECT_EQ(game::managers::UserInfo::gi().enall_recover_time, 300);
    EXPECT_EQ(game::Global::serverTime, 1700000000);
    // "levelup" present: no level-up check.
    EXPECT_EQ(header.calls, (std::vector<std::string>{"gold 500", "energyRT 30 300"}));
}

TEST_F(ApiLoaderTest, ThePlayerBlockWaitsForTheHeaderAndBattlesDoNotUpdateItAtOnce) {
    game::ui::baseUI::IMainHeader::install(&header);
    server.reply(R"({"errno": 0, "servertime": 5, "data": {"user_info": {"coin": 9, "exp": 70}}})");
    send(ApiLoader::USEREP);
    EXPECT_EQ(game::managers::UserInfo::gi().coin, 0);
    // The clock does not wait for the header: it is set from the same reply whose player block was
    // not applied.
    EXPECT_EQ(game::Global::serverTime, 5);

    game::ui::baseUI::IMainHeader::loadHeader = true;
    Outcome outcome;
    auto loader = platform::make<ApiLoader>(false);
    // load() is called directly because send() does not pass on this last argument. With false,
    // coin is stored but the header gets no gold call. The block has no levelup, so the level-up
    // check runs with the new exp of 70.
    loader->load(ApiLoader::BATTLE, {}, outcome.onComplete(), {}, false);
    runUntil([&] { return outcome.done(); });
    EXPECT_EQ(game::managers::UserInfo::gi().coin, 9);
    EXPECT_EQ(header.calls, (std::vector<std::string>{"checkUpgrade 70 0"}));
}

TEST_F(ApiLoaderTest, EveryOutcomeButSuccessCallsTheFailureCallbackOnce) {
    struct Case {
        const char* reply;
        const char* failedWith;  // text, or "" for an I/O error event
        std::vector<std::string> texts;
    };
    // With errno -1 the alert shows the server's error text, while the callback prefers
    // error_data.data when there is one. With -2 the callback gets the server's text and the alert
    // shows the local one, and 3 raises no alert. A reply that is not JSON, or is empty, ends like
    // a broken connection.
    const Case cases[] = {
        {R"({"errno": -1, "error": "no energy"})", "no energy", {"no energy"}},
        {R"({"errno": -1, "error": "x", "error_data": {"data": "detail"}})", "detail", {"x"}},
        {R"({"errno": -2, "error": "broken"})", "broken", {"data error"}},
        {R"({"errno": 3, "error": "odd"})", "odd", {}},
        {"<html>not json</html>", "", {ApiLoader::TRANSPORT_ERROR_TEXT}},
        {"", "", {ApiLoader::TRANSPORT_ERROR_TEXT}},
    };
    platform::TraceCapture quiet;
    for (const Case& c : cases) {
        server.reply(c.reply);
        // The list is emptied for each case, so an alert from the case before cannot be counted
        // again.
        alerts.texts.clear();
        Outcome outcome = send(ApiLoader::USEREP);
        EXPECT_TRUE(outcome.completed.empty()) << c.reply;
        ASSERT_EQ(outcome.failed.size(), 1u) << c.reply;
        if (*c.failedWith)
            EXPECT_EQ(platform::toString(outcome.failed[0]), c.failedWith) << c.reply;
        else
            EXPECT_NE(outcome.failed[0].as<platform::events::IOErrorEvent>(), nullptr) << c.reply;
        EXPECT_EQ(alerts.texts, c.texts) << c.reply;
    }
}

TEST_F(ApiLoaderTest, WithTheGamesAlertManagerTheServersTextFlies) {
    withStage();
    // The text's sprite is placed on this layer, so the layer has to exist before the error
    // arrives.
    game::Global::windowLayer = platform::make<engine::display::Sprite>();
    // Asking for the manager makes it take over from the fixture's alert list, which therefore
    // stays empty below.
    auto* manager = game::tools::AlertManager::gi();
    server.reply(R"({"errno": -1, "error": "no energy"})");
    send(ApiLoader::USEREP);
    EXPECT_TRUE(alerts.texts.empty()) << "the manager took over";
    EXPECT_EQ(manager->langTf()->text(), "no energy");
    EXPECT_EQ(manager->langSpr()->parent(), game::Global::windowLayer.get());
}

TEST_F(ApiLoaderTest, ATransportFailureReachesTheFailureCallbackWithTheEvent) {
    // No server is expected on port 1 of the local machine, so the connection itself fails and no
    // reply is read.
    ApiLoader::setServerUrl("http://127.0.0.1:1");
    Outcome outcome = send(ApiLoader::USEREP);
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_NE(outcome.failed[0].as<platform::events::IOErrorEvent>(), nullptr);
    EXPECT_EQ(alerts.texts, std::vector<std::string>{ApiLoader::TRANSPORT_ERROR_TEXT});
}

// A reply above the transfers' size cap is refused like a broken connection.
TEST_F(ApiLoaderTest, AnOversizedReplyIsATransportFailure) {
    auto limits = testing_support::ScopedTransferLimits::replyCap(1024);
    // The reply is well-formed and reports success, so only its size, over 2000 characters against
    // a cap of 1024, can make it fail.
    server.reply(R"({"errno": 0, "data": {"pad": ")" + std::string(2000, 'x') + "\"}}");
    Outcome outcome = send(ApiLoader::USEREP);
    EXPECT_TRUE(outcome.completed.empty());
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_NE(outcome.failed[0].as<platform::events::IOErrorEvent>(), nullptr);
    EXPECT_EQ(alerts.texts, std::vector<std::string>{ApiLoader::TRANSPORT_ERROR_TEXT});
}

TEST_F(ApiLoaderTest, WithOnlyAFailureCallbackASuccessIsNotReadButAnErrorIsReported) {
    server.reply(R"({"errno": 0, "servertime": 5, "data": {"user_info": {"coin": 9}}})");
    game::ui::baseUI::IMainHeader::loadHeader = true;
    Outcome success = send(ApiLoader::USEREP, {}, false);
    // The clock is still NaN and coin still 0: with nobody waiting for the data, a successful
    // reply is not applied at all, although the header counts as loaded.
    EXPECT_TRUE(std::isnan(game::Global::serverTime));
    EXPECT_EQ(game::managers::UserInfo::gi().coin, 0);
    EXPECT_FALSE(success.done());

    server.reply(R"({"errno": -1, "error": "no energy", "error_data": {"data": "detail"}})");
    Outcome error = send(ApiLoader::USEREP, {}, false);
    ASSERT_EQ(error.failed.size(), 1u);
    EXPECT_EQ(platform::toString(error.failed[0]), "detail");
    EXPECT_EQ(alerts.texts, std::vector<std::string>{"no energy"});
}

TEST_F(ApiLoaderTest, SeveralRequestsInFlightAreEachHandledOnceByTheirOwnObject) {
    server.reply(R"({"errno": 0, "data": {"n": 1}})");
    Outcome first, second;
    // No variable keeps these loaders, so each has to live on through its pending request until
    // its reply has been handled.
    platform::make<ApiLoader>(false)->load(ApiLoader::USEREP, {}, first.onComplete());
    platform::make<ApiLoader>(false)->load(ApiLoader::USEREP, {}, second.onComplete());
    // The loop has not run since the two calls, so both requests are still counted.
    EXPECT_EQ(ApiLoader::pendingCount(), 2u);
    runUntil([] { return ApiLoader::pendingCount() == 0; });
    EXPECT_EQ(first.completed.size(), 1u);
    EXPECT_EQ(second.completed.size(), 1u);
}

TEST_F(ApiLoaderTest, ServerAddressesNeedAScheme) {
    EXPECT_THROW(ApiLoader::setServerUrl("127.0.0.1:8000"), platform::ArgumentError);
    EXPECT_THROW(ApiLoader::setServerUrl("ftp://host"), platform::ArgumentError);
    ApiLoader::setServerUrl("https://games.example/");
    // The slash at the end of the given address is not doubled when the path is added.
    EXPECT_EQ(platform::make<ApiLoader>(false)->baseUrl, "https://games.example/qz/index.php?");
}

// Damaged replies give exactly one outcome, never a crash: thousands of mutations of a valid
// reply, and huge and deeply nested ones, handled as if they had arrived; the same reply or a
// transport failure arriving after it changes nothing.
TEST_F(ApiLoaderTest, DamagedRepliesAreHandledSafely) {
    ApiLoader::setServerUrl("http://127.0.0.1:1");
    game::ui::baseUI::IMainHeader::install(&header);
    game::ui::baseUI::IMainHeader::loadHeader = true;
    // The starting text already puts null, an array, an object and a boolean where numbers belong,
    // so the mutations begin from mixed types.
    const std::string valid =
        R"({"errno":0,"servertime":17,"error":"","error_data":{"data":[1]},"data":{"user_info":)"
        R"({"coin":5,"money":"6","exp":7.5,"energy":null,"power":[],"level":{},"vipLevel":true},)"
        R"("energy_recover_time":{"next_recover_time":1,"all_recover_time":2},)"
        R"("power_recover_time":{"next_recover_time":"x"}}})";
    std::vector<std::string> inputs = testing_support::mutatedTexts(valid, 3000, 2606);
    // A reader that calls itself once for each bracket could run out of stack at this depth.
    inputs.push_back(std::string(100000, '[') + std::string(100000, ']'));
    inputs.push_back(R"({"errno":0,"data":)" + std::string(5000, '{') + std::string(5000, '}'));
    std::string huge = R"({"errno":-1,"error":")" + std::string(1 << 20, 'x') + "\"}";
    inputs.push_back(huge);
    platform::TraceCapture quiet;
    for (const std::string& text : inputs) {
        Outcome outcome;
        auto loader = platform::make<ApiLoader>(false);
        // The request must be pending before the texts are handed in, because the first of them
        // settles it.
        loader->load(ApiLoader::USEREP, {}, outcome.onComplete(), outcome.onFailed());
        loader->onReplyText(text);
        loader->onReplyText(text);
        loader->loadError(nullptr);
        // Some mutations still read as a success and others as a failure, so the two lists are
        // counted together: one value in total, whichever list holds it.
        ASSERT_EQ(outcome.completed.size() + outcome.failed.size(), 1u) << text.substr(0, 200);
        ASSERT_EQ(ApiLoader::pendingCount(), 0u);
    }
}

// The player block of a reply changes only what it carries with the right type: read again
// with one member of another type, it leaves the player as the valid reply left it.
TEST_F(ApiLoaderTest, WrongTypedMembersOfThePlayerBlockKeepThePlayer) {
    ApiLoader::setServerUrl("http://127.0.0.1:1");
    game::ui::baseUI::IMainHeader::install(&header);
    game::ui::baseUI::IMainHeader::loadHeader = true;
    // The player's values here are all non-zero, so a member wrongly reset to 0 would show up in
    // the comparison.
    const Json valid = Json::parse(R"({"errno": 0, "servertime": 17, "data": {
        "user_info": {"coin": 5, "money": "6", "exp": 7, "energy": 8, "power": 9, "level": 3,
                      "vipLevel": 2, "levelup": 1},
        "energy_recover_time": {"next_recover_time": 1, "all_recover_time": 2},
        "power_recover_time": {"next_recover_time": 3, "all_recover_time": 4}}})");
    auto read = [](const Json& reply) {
        auto loader = platform::make<ApiLoader>(false);
        // The completion function does nothing but has to be given: without one, a successful
        // reply would not be read.
        loader->load(ApiLoader::USEREP, {}, platform::Function([] {}), platform::Function([] {}));
        loader->onReplyText(reply.dump());
    };
    read(valid);
    const Json held = game::testing::heldState();
    testing_support::MemberKinds kinds;
    kinds.unread = {"/errno", "/servertime", "/data/user_info/levelup"};
    for (const auto& [where, reply, lacking] : testing_support::wrongTypedMembers(valid, kinds)) {
        // Reading the valid reply again gives each altered reply the same starting state, so a
        // difference can come only from the member changed in this round.
        read(valid);
        read(reply);
        EXPECT_EQ(game::testing::heldState(), held) << where;
    }
}

}  // namespace
}  // namespace game_test
