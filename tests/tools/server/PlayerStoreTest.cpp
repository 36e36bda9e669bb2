#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "ServerFixture.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

using tools::server::PlayerStore;

// The store's transactions side by side, on threads of their own, in an order the test sets.
class PlayerStoreTest : public ::testing::Test {
protected:
    PlayerStoreTest() : store(folder.path() / "players.sqlite") {
        for (int64_t id : {1, 2})
            store.insertPlayer(id, "p" + std::to_string(id),
                               Json{{"gold", 0}, {"log", Json::array()}});
    }
    // Adds to a player's gold in a transaction of its own; false when it met a conflict.
    bool add(int64_t id, int64_t gold, const std::function<void()>& betweenReadAndCommit = {}) {
        try {
            PlayerStore::Transaction transaction(store);
            Json state = *store.player(id);
            state["gold"] = state["gold"].get<int64_t>() + gold;
            store.savePlayer(id, state);
            if (betweenReadAndCommit) betweenReadAndCommit();
            transaction.commit();
            return true;
        } catch (const PlayerStore::Conflict&) {
            return false;
        }
    }
    int64_t gold(int64_t id) { return (*store.player(id))["gold"]; }

    TempFolder folder;
    PlayerStore store;
};

TEST_F(PlayerStoreTest, AWriteOnAStaleReadIsAConflictSoNoChangeIsLost) {
    // The first request reads, a second adds 5 and commits, then the first commits its +1.
    bool first = true;
    first = add(1, 1, [this] {
        std::thread other([this] { EXPECT_TRUE(add(1, 5)); });
        other.join();
    });
    EXPECT_FALSE(first);
    EXPECT_EQ(gold(1), 5);
    // Run again, it adds to what is there now.
    EXPECT_TRUE(add(1, 1));
    EXPECT_EQ(gold(1), 6);
    // A request on another player meets no conflict.
    EXPECT_TRUE(add(1, 1, [this] {
        std::thread other([this] { EXPECT_TRUE(add(2, 7)); });
        other.join();
    }));
    EXPECT_EQ(gold(1), 7);
    EXPECT_EQ(gold(2), 7);
}

TEST_F(PlayerStoreTest, ARequestReadsItsOwnWritesAndARollbackLeavesNothing) {
    {
        PlayerStore::Transaction transaction(store);
        Json state = *store.player(1);
        state["gold"] = 40;
        store.savePlayer(1, state);
        EXPECT_EQ((*store.player(1))["gold"], 40);
        store.saveDocument("ladder", "[1]");
        EXPECT_EQ(store.document("ladder"), "[1]");
    }
    EXPECT_EQ(gold(1), 0);
    EXPECT_FALSE(store.document("ladder").has_value());
}

TEST_F(PlayerStoreTest, AStateHandedOutIsTheCallersOwnAndASavedOneIsReadBack) {
    // The store keeps what it parsed: a change to a state read is not seen by the next read,
    // and a state saved is read as saved.
    Json state = *store.player(1);
    state["gold"] = 99;
    EXPECT_EQ(gold(1), 0);
    store.savePlayer(1, state);
    EXPECT_EQ(gold(1), 99);
    EXPECT_EQ(gold(2), 0);
}

// Many requests committing at once, each on its own player and some on one shared document:
// every change of the players lands, and of the document's read-and-write each lands once.
TEST_F(PlayerStoreTest, CommitsSideBySideKeepEveryChange) {
    constexpr int threads = 8;
    constexpr int each = 25;
    std::vector<std::thread> workers;
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            start.wait();
            for (int i = 0; i < each; ++i) {
                // A shared counter in a document, read and written again until it lands.
                for (;;) {
                    try {
                        PlayerStore::Transaction transaction(store);
                        const auto text = store.document("counter");
                        const int value = text ? std::stoi(*text) : 0;
                        store.saveDocument("counter", std::to_string(value + 1));
                        Json state = *store.player(1 + t % 2);
                        state["log"].push_back(t * 1000 + i);
                        store.savePlayer(1 + t % 2, state);
                        transaction.commit();
                        break;
                    } catch (const PlayerStore::Conflict&) {
                    }
                }
            }
        });
    go.set_value();
    for (auto& w : workers) w.join();
    EXPECT_EQ(store.document("counter"), std::to_string(threads * each));
    EXPECT_EQ((*store.player(1))["log"].size() + (*store.player(2))["log"].size(),
              static_cast<size_t>(threads * each));
}

}  // namespace
}  // namespace tools_testing
