#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "game/gameScene/activity/ActivityFixture.h"
#include "game/net/ApiLoader.h"
#include "support/TestHttpClient.h"
#include "tools/server/GameServer.h"

namespace game_test {

// Another device signed in to the same account: the local server's routes over HTTP, with a
// session of its own, as a second phone of the player would send them.
class SecondDevice {
public:
    using Json = platform::Json;

    SecondDevice(int port, const std::string& account) : _client("127.0.0.1", port) {
        _client.set_read_timeout(30, 0);
        const auto signedIn = post("gamecenter", "QzUserLogin", "tokenkey=" + account, "null");
        const Json reply = parse(signedIn);
        EXPECT_EQ(reply["errno"], 0) << reply.dump();
        if (!signedIn || reply["errno"] != 0) return;
        _openId = std::to_string(reply["data"]["userid"].get<int64_t>());
        const std::string cookie = signedIn->get_header_value("Set-Cookie");
        _cookie = cookie.substr(0, cookie.find(';'));
    }

    // A request of the player ("c=controller&m=method" with the form's pairs): the reply.
    Json send(const std::string& controller, const std::string& method,
              const std::string& pairs = "") {
        return parse(post(controller, method, pairs, _openId));
    }

private:
    testing_support::HttpResult post(const std::string& controller, const std::string& method,
                                     const std::string& pairs, const std::string& openId) {
        testing_support::HttpHeaders headers;
        if (!_cookie.empty()) headers.emplace("Cookie", _cookie);
        const std::string body = (pairs.empty() ? "" : pairs + "&") +
                                 "serverId=" + std::to_string(game::net::ApiLoader::serverId) +
                                 "&openId=" + openId;
        return _client.Post("/qz/index.php?c=" + controller + "&m=" + method, headers, body,
                            "application/x-www-form-urlencoded");
    }
    static Json parse(const testing_support::HttpResult& res) {
        EXPECT_TRUE(res) << "the second device got no reply";
        if (!res) return Json();
        return Json::parse(res->body, nullptr, false);
    }

    testing_support::TestHttpClient _client;
    std::string _openId = "null";
    std::string _cookie;
};

// A player of the local server whose clock the test sets and moves on: a page left open lives
// through the server's midnight or a period's end as on a phone. The server's clock stands while
// the test waits for replies (the loop's time then runs on by as much as the replies take, and
// with it the client's copy of the clock, as a phone's runs ahead of a busy server) and goes on
// a second with each second the test lets pass. The flows play on the UTC day `kToday` and the
// days after it.
class ServerClockFixture : public ActivityFixture {
protected:
    static constexpr int64_t kHour = 3600;
    // The day after the machine's own: a player stored before the server starts (made on the
    // machine's clock) was made before any moment of it.
    const int64_t kToday = (std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                    .count() /
                                kDay +
                            1) *
                           kDay;

    // The local server the test starts next runs on the test's clock (its other options as
    // `adjust` sets them).
    void useTestClock(const std::function<void(tools::server::ServerOptions&)>& adjust = {}) {
        adjustServer = [this, adjust](tools::server::ServerOptions& options) {
            options.clock = [this] { return clock.load(); };
            if (adjust) adjust(options);
        };
    }
    // Stores the account's player (see StartUpFixture::storePlayer, `change` as it says) and
    // signs it in on the test's clock at `second` of kToday.
    void storedPlayerAt(const std::string& token, int64_t second,
                        const std::function<void(platform::Json&)>& change) {
        storePlayer(token, "Clocker", change);
        serverAt(second);
        useTestClock();
        enterStored(token);
    }
    // Starts the local server on the test's clock.
    void startServer(const std::function<void(tools::server::ServerOptions&)>& adjust = {}) {
        useTestClock(adjust);
        withGameServer();
    }
    int serverPort() const { return gameServer ? gameServer->port() : 0; }

    // Sets the server's clock to `second` seconds into the UTC day `days` after kToday; the
    // client learns it with the next reply (ActivityFixture::syncClient asks for one).
    void serverAt(int64_t second, int64_t days = 0) { clock = kToday + days * kDay + second; }
    // The server's clock moved back by `seconds`, as a clock that runs a touch slow: the
    // client's copy reaches a moment that many seconds before the server does.
    void serverLagsBy(int64_t seconds) { clock -= seconds; }

    // Lets `n` seconds pass with the screen as it is, a second at a time on both clocks, each
    // answered: what a page asks on its own in that time gets its reply.
    void passSeconds(int n) {
        for (int i = 0; i < n; ++i) {
            ++clock;
            loop().advance(1000);
            waitFor([] { return game::net::ApiLoader::pendingCount() == 0; });
        }
        settle();
    }
    // Lets the time pass until the server's clock has reached `moment` (a moment of the day
    // `days` after kToday, in seconds).
    void passUntil(int64_t second, int64_t days = 0) {
        const int64_t moment = kToday + days * kDay + second;
        for (int guard = 0; clock.load() < moment && guard < 4000; ++guard) passSeconds(1);
        ASSERT_GE(clock.load(), moment);
    }

    // The text the flying message shows last, empty when there is none.
    static std::string flyingText() {
        auto* tf = game::tools::AlertManager::gi()->langTf();
        return tf ? tf->text() : "";
    }
};

}  // namespace game_test
