#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ServerFixture.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

// Requests of many connections at once, as a crowd of clients sends them: no change is lost and
// a race has one winner.
class ConcurrencyTest : public ServerFixture {
protected:
    // Runs body(i) on `threads` threads at once, each with a client of its own.
    void together(int threads, const std::function<void(int, TestHttpClient&)>& body) {
        std::promise<void> go;
        std::shared_future<void> start = go.get_future().share();
        std::vector<std::thread> workers;
        for (int i = 0; i < threads; ++i)
            workers.emplace_back([&, i] {
                TestHttpClient client("127.0.0.1", _port);
                client.set_read_timeout(30, 0);
                client.set_tcp_nodelay(true);
                start.wait();
                body(i, client);
            });
        go.set_value();
        for (auto& w : workers) w.join();
    }
    // One request of a player on its own client, with that player's session.
    Json send(TestHttpClient& client, const std::string& player, const std::string& controller,
              const std::string& method, const std::string& pairs) {
        HttpHeaders headers{{"Cookie", _sessions[player]}};
        auto res = client.Post("/qz/index.php?c=" + controller + "&m=" + method, headers,
                               body(pairs, player), "application/x-www-form-urlencoded");
        return res ? Json::parse(res->body, nullptr, false) : Json();
    }
};

// Eight players write into one receiver's messages at once, each ten times: every message
// arrives, each sender's in its order.
TEST_F(ConcurrencyTest, MessagesFromManySendersAtOnceAllArrive) {
    const std::string receiver = newPlayer("receiver", "rcv");
    std::vector<std::string> senders;
    for (int i = 0; i < 8; ++i)
        senders.push_back(newPlayer("sender" + std::to_string(i), "s" + std::to_string(i)));
    std::atomic<int> refused{0};
    together(8, [&](int i, TestHttpClient& client) {
        for (int n = 0; n < 10; ++n) {
            const Json reply =
                send(client, senders[static_cast<size_t>(i)], "grudge", "send_message",
                     "&receiver_userid=" + receiver + "&content=m" + std::to_string(n));
            if (reply["errno"] != 0) ++refused;
        }
    });
    EXPECT_EQ(refused, 0);
    // The stored messages (the list shows the newest 50 only).
    stopServer();
    const Json state = *tools::server::PlayerStore(_folder.path() / "data" / "players.sqlite")
                            .player(std::stoll(receiver));
    std::map<int64_t, std::vector<std::string>> bySender;
    for (const Json& m : state["grudge"]["messages"])
        if (m["mtype"] == 0) bySender[m["sender"].get<int64_t>()].push_back(m["content"]);
    ASSERT_EQ(bySender.size(), senders.size());
    for (const auto& [sender, contents] : bySender) {
        ASSERT_EQ(contents.size(), 10u) << sender;
        for (size_t n = 0; n < contents.size(); ++n)
            EXPECT_EQ(contents[n], "m" + std::to_string(n)) << sender;
    }
}

// One player's reward claimed on twelve connections at once: it is paid once.
TEST_F(ConcurrencyTest, OneRewardClaimedOnManyConnectionsAtOnceIsPaidOnce) {
    const std::string id = newPlayer("claimer", "claimer");
    const Json notices = post("notice", "get_notice_list", body("&type=0", id))["data"]["list"];
    ASSERT_FALSE(notices.empty());
    const std::string notice = std::to_string(notices[0]["id"].get<int64_t>());
    const Json before = post("user", "login", body("", id))["data"]["user_items"];
    std::atomic<int> paid{0};
    together(12, [&](int, TestHttpClient& client) {
        if (send(client, id, "notice", "get_reward", "&id=" + notice)["errno"] == 0) ++paid;
    });
    EXPECT_EQ(paid, 1);
    const Json after = post("user", "login", body("", id))["data"]["user_items"];
    EXPECT_EQ(after["1009"]["num"].get<int64_t>(),
              (before.contains("1009") ? before["1009"]["num"].get<int64_t>() : 0) + 2);
}

}  // namespace
}  // namespace tools_testing
