#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "json/Json.h"
#include "support/TestHttpClient.h"
#include "tools/server/GameServer.h"
#include "tools/server/Refusals.h"

namespace tools_testing {

using Json = nlohmann::ordered_json;
using testing_support::HttpHeaders;
using testing_support::HttpResult;
using testing_support::TestHttpClient;
using tools::server::Refusal;

// A refusal's text as a reply carries it.
inline std::string refusalText(Refusal refusal, const std::string& value = "") {
    return tools::server::Refusals::text(refusal, value);
}

// The text is one of the refusals' ("{0}" a number).
inline bool isRefusalText(const std::string& text) {
    for (const auto& entry : tools::server::Refusals::all()) {
        const std::string form = entry.text;
        const size_t at = form.find("{0}");
        if (at == std::string::npos) {
            if (text == form) return true;
            continue;
        }
        const std::string head = form.substr(0, at), tail = form.substr(at + 3);
        if (text.size() <= head.size() + tail.size() || text.rfind(head, 0) != 0 ||
            text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        const std::string number =
            text.substr(head.size(), text.size() - head.size() - tail.size());
        if (number.find_first_not_of("0123456789") == std::string::npos) return true;
    }
    return false;
}

// A folder of its own for one test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gameserver-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Runs the server in-process on a free loopback port, on the generated game data, and talks
// to it over HTTP.
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override { startServer(); }
    void TearDown() override { stopServer(); }

    tools::server::ServerOptions options() const {
        tools::server::ServerOptions o;
        o.dataDir = _folder.path() / "data";
        o.contentDir = std::filesystem::path(GAMEDATA_DIR) / "server";
        o.logFile = _folder.path() / "server.log";
        o.seed = 7;
        return o;
    }

    void startServer() { startServer(options()); }
    void startServer(const tools::server::ServerOptions& o) {
        _server = std::make_unique<tools::server::GameServer>(o);
        _port = _server->start();
        _client = std::make_unique<TestHttpClient>("127.0.0.1", _port);
        _client->set_read_timeout(10, 0);
        _client->set_tcp_nodelay(true);
    }
    void stopServer() {
        _client.reset();
        _server.reset();
    }

    // POSTs "c=..&m=.." with a form body and the session of the player the body's last
    // "openId" names (as that player's own client would); the raw reply.
    HttpResult postRaw(const std::string& controller, const std::string& method,
                            const std::string& body) {
        const size_t at = body.rfind("openId=");
        const std::string id =
            at == std::string::npos ? "" : body.substr(at + 7, body.find('&', at) - at - 7);
        auto session = _sessions.find(id);
        return postWith(session == _sessions.end() ? "" : session->second, controller, method,
                        body);
    }
    // POSTs with the given "Cookie" header (none when empty).
    HttpResult postWith(const std::string& cookie, const std::string& controller,
                             const std::string& method, const std::string& body) {
        HttpHeaders headers;
        if (!cookie.empty()) headers.emplace("Cookie", cookie);
        return _client->Post(("/qz/index.php?c=" + controller + "&m=" + method).c_str(), headers,
                             body, "application/x-www-form-urlencoded");
    }

    static Json parse(const HttpResult& res) {
        EXPECT_TRUE(res) << "no reply";
        if (!res) return Json();
        Json reply = Json::parse(res->body, nullptr, false);
        EXPECT_FALSE(reply.is_discarded()) << res->body;
        // Every refusal is worded for the player, from the server's one table.
        if (reply.is_object() && reply.contains("errno") && reply["errno"] != 0) {
            EXPECT_TRUE(reply["error"].is_string() &&
                        isRefusalText(reply["error"].get<std::string>()))
                << reply.dump();
        }
        return reply;
    }

    // POSTs and parses the reply; fails the test when there is none or it is not JSON.
    Json post(const std::string& controller, const std::string& method, const std::string& body) {
        return parse(postRaw(controller, method, body));
    }

    // The body the client sends: its own pairs, then serverId and openId.
    static std::string body(const std::string& pairs, const std::string& openId) {
        return pairs + "&serverId=1&openId=" + openId;
    }

    // Signs a token in and returns the account's id as text; the session it sets is kept for
    // the account's later requests.
    std::string signIn(const std::string& token) {
        auto res = postWith("", "gamecenter", "QzUserLogin", body("&tokenkey=" + token, "null"));
        Json reply = parse(res);
        EXPECT_EQ(reply["errno"], 0) << reply.dump();
        if (!res || reply["errno"] != 0) return "";
        const std::string id = std::to_string(reply["data"]["userid"].get<int64_t>());
        const std::string set = res->get_header_value("Set-Cookie");
        _sessions[id] = set.substr(0, set.find(';'));
        return id;
    }

    // Signs in and creates a player with the given (encoded) name and leader card.
    std::string newPlayer(const std::string& token, const std::string& encodedName,
                          const std::string& cardId = "2040") {
        const std::string id = signIn(token);
        std::string pairs = "&openId=" + id + "&name=" + encodedName;
        if (!cardId.empty()) pairs += "&cardId=" + cardId;
        Json reply = post("user", "createuser", body(pairs, id));
        EXPECT_EQ(reply["errno"], 0) << reply.dump();
        return id;
    }

    std::string readLog() const {
        std::ifstream in(_folder.path() / "server.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder _folder;
    std::unique_ptr<tools::server::GameServer> _server;
    std::unique_ptr<TestHttpClient> _client;
    int _port = 0;
    std::map<std::string, std::string> _sessions;  // account id -> "session=..."

};

}  // namespace tools_testing
