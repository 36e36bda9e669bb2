#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "ServerFixture.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

using tools::server::PlayerStore;

constexpr int64_t kRecruitDay = 86400;

// The server on a clock of the test's own, with one new player.
class RecruitRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        stopServer();
        start();
        id = newPlayer("recruiter", "rec");
    }
    void start() {
        auto o = options();
        o.clock = [this] { return clock.load(); };
        startServer(o);
    }
    void setMoney(int64_t money) {
        stopServer();
        {
            PlayerStore players(_folder.path() / "data" / "players.sqlite");
            auto state = *players.player(std::stoll(id));
            state["user_info"]["money"] = money;
            players.savePlayer(std::stoll(id), state);
        }
        start();
    }
    Json data() {
        Json reply = post("card", "getRecruitData", body("", id));
        EXPECT_EQ(reply["errno"], 0) << reply.dump();
        return reply["data"];
    }
    Json draw(const std::string& type) {
        return post("card", "recruit", body("&type=" + type, id));
    }
    Json drawOk(const std::string& type) {
        Json reply = draw(type);
        EXPECT_EQ(reply["errno"], 0) << reply.dump();
        return reply["data"];
    }
    int64_t money() { return post("user", "login", body("", id))["data"]["user_info"]["money"]; }

    std::atomic<int64_t> clock{20000 * kRecruitDay + 3600};
    std::string id;
};

TEST_F(RecruitRoutesTest, ANewPlayerHasEveryTierFreeAndTheFirstBanners) {
    const Json d = data();
    EXPECT_EQ(d["1"]["free_times"], 5);
    EXPECT_EQ(d["1"]["cooldown"], 0);
    for (const char* tier : {"2", "3"}) {
        EXPECT_EQ(d[tier]["cooldown"], 0) << tier;
        EXPECT_EQ(d[tier]["first"], 0) << tier;
        EXPECT_GT(d[tier]["activity"].get<int64_t>(), 0) << tier;
    }
    EXPECT_TRUE(d.contains("user_info"));
}

TEST_F(RecruitRoutesTest, FreeDrawsStartTheTiersCountdownsOnTheServerClock) {
    const int64_t silver = money();
    const Json first = drawOk("1");
    EXPECT_EQ(first["cost_money"], 0);
    EXPECT_EQ(first["cooldown"], 600);
    EXPECT_EQ(drawOk("2")["cooldown"], 86400);
    EXPECT_EQ(drawOk("3")["cooldown"], 172800);
    EXPECT_EQ(money(), silver);
    clock += 100;
    Json d = data();
    EXPECT_EQ(d["1"]["free_times"], 4);
    EXPECT_EQ(d["1"]["cooldown"], 500);
    EXPECT_EQ(d["2"]["cooldown"], 86300);
    EXPECT_EQ(d["3"]["cooldown"], 172700);
    EXPECT_EQ(d["2"]["first"], 0) << "a free draw is not the first paid one";

    // A paid draw during the countdown costs silver and leaves the countdown as it was.
    const Json paid = drawOk("1");
    EXPECT_EQ(paid["cost_money"], 10);
    EXPECT_EQ(paid["cooldown"], 500);
    EXPECT_EQ(money(), silver - 10);
    EXPECT_EQ(data()["1"]["free_times"], 4);
    clock += 500;
    EXPECT_EQ(drawOk("1")["cost_money"], 0) << "free again when the countdown has run out";
}

TEST_F(RecruitRoutesTest, TheLastFreeDrawOfTheDayWaitsForTheNextDay) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(drawOk("1")["cost_money"], 0) << i;
        if (i < 4) clock += 600;
    }
    const Json d = data();
    EXPECT_EQ(d["1"]["free_times"], 0);
    const int64_t toMidnight = kRecruitDay - clock.load() % kRecruitDay;
    EXPECT_EQ(d["1"]["cooldown"], toMidnight);
    clock += toMidnight;
    EXPECT_EQ(data()["1"]["free_times"], 5);
    EXPECT_EQ(data()["1"]["cooldown"], 0);
}

TEST_F(RecruitRoutesTest, PaidDrawsOfTheUpperTiersBringAGiftAndEndTheBanner) {
    drawOk("3");  // the free one
    const int64_t silver = money();
    const Json paid = drawOk("3");
    EXPECT_EQ(paid["cost_money"], 300);
    EXPECT_EQ(money(), silver - 300);
    ASSERT_TRUE(paid.contains("shadow_gifts")) << paid.dump();
    const Json& six = paid["shadow_gifts"];
    ASSERT_EQ(six.size(), 6u);
    EXPECT_EQ(std::set<int64_t>(six.begin(), six.end()).size(), 6u);
    const int64_t dayCard = data()["3"]["activity"].get<int64_t>();
    EXPECT_NE(std::find(six.begin(), six.end(), dayCard), six.end())
        << "the day's gift is in the ring";
    const Json& gift = paid["shadow_gift"];
    EXPECT_NE(std::find(six.begin(), six.end(), gift["cardId"]), six.end());
    EXPECT_GE(gift["amount"].get<int>(), 1);
    EXPECT_LE(gift["amount"].get<int>(), 3);
    EXPECT_EQ(data()["3"]["first"], 1);
    EXPECT_EQ(data()["2"]["first"], 0);

    // The gift's fragments are booked.
    const Json shadows = post("user", "login", body("", id))["data"]["user_cards_shadow"];
    bool found = false;
    for (const Json& entry : shadows) found |= entry["cardId"] == gift["cardId"];
    EXPECT_TRUE(found) << shadows.dump();
}

// The request names the button: a free tap is free or refused, never charged.
TEST_F(RecruitRoutesTest, AFreeTapIsFreeOrRefusedAndNeverCharged) {
    setMoney(1000);
    const Json free = post("card", "recruit", body("&type=2&free=1", id));
    ASSERT_EQ(free["errno"], 0) << free.dump();
    EXPECT_EQ(free["data"]["cost_money"], 0);
    EXPECT_EQ(money(), 1000);
    // The countdown runs now: the same free tap is refused with its reason, nothing taken.
    const Json d = data();
    for (const char* type : {"1", "2"}) {
        if (std::string(type) == "1") {
            ASSERT_EQ(post("card", "recruit", body("&type=1&free=1", id))["errno"], 0);
        }
        const Json again =
            post("card", "recruit", body(std::string("&type=") + type + "&free=1", id));
        EXPECT_EQ(again["errno"], -1) << type;
        EXPECT_EQ(again["error"], "免费次数还没到") << type;
    }
    EXPECT_EQ(money(), 1000);
    EXPECT_EQ(data()["2"], d["2"]);
    // The paid button pays; a "free" that is neither 0 nor 1 is refused.
    const Json paid = post("card", "recruit", body("&type=2&free=0", id));
    ASSERT_EQ(paid["errno"], 0) << paid.dump();
    EXPECT_EQ(money(), 1000 - paid["data"]["cost_money"].get<int64_t>());
    EXPECT_GT(paid["data"]["cost_money"].get<int64_t>(), 0);
    for (const char* value : {"2", "", "yes"})
        EXPECT_EQ(post("card", "recruit", body(std::string("&type=2&free=") + value, id))["errno"],
                  -1)
            << value;
    // A paid tap whose tier came free meanwhile takes the free draw.
    clock += 2 * kRecruitDay;
    const Json due = post("card", "recruit", body("&type=2&free=0", id));
    ASSERT_EQ(due["errno"], 0) << due.dump();
    EXPECT_EQ(due["data"]["cost_money"], 0);
}

TEST_F(RecruitRoutesTest, RefusalsChangeNothing) {
    drawOk("2");
    setMoney(99);
    const Json d = data();
    for (const char* type : {"2", "0", "4", "", "x", "1.5", "-1"}) {
        const Json reply = draw(type);
        EXPECT_EQ(reply["errno"], -1) << type;
        EXPECT_FALSE(reply["error"].get<std::string>().empty()) << type;
    }
    EXPECT_EQ(money(), 99);
    EXPECT_EQ(data(), d);
}

TEST_F(RecruitRoutesTest, OwnedCardsTurnIntoFragmentsByRarityAndNewOnesAreStored) {
    setMoney(1000000);
    int fragments = 0, cards = 0;
    for (int i = 0; i < 40; ++i) {
        const Json reply = drawOk("1");
        ASSERT_EQ(reply["new_cards"].size(), 1u);
        const Json& entry = reply["new_cards"][0];
        if (entry["type"] == "card") {
            ++cards;
            EXPECT_EQ(reply["card_info"]["cardId"], entry["cardId"]);
            EXPECT_EQ(entry["amount"], 1);
        } else {
            ++fragments;
            EXPECT_EQ(entry["type"], "shadow");
            EXPECT_FALSE(reply.contains("card_info"));
            const int amount = entry["amount"].get<int>();
            EXPECT_TRUE(amount == 2 || amount == 4 || amount == 6) << amount;  // tier 1: B-D
        }
    }
    EXPECT_GT(fragments, 0);
    EXPECT_GT(cards, 0);
    const Json login = post("user", "login", body("", id))["data"];
    EXPECT_EQ(login["user_cards"].size(), static_cast<size_t>(5 + cards));
    std::set<int64_t> cids;
    for (const Json& c : login["user_cards"]) cids.insert(c["cid"].get<int64_t>());
    EXPECT_EQ(cids.size(), login["user_cards"].size()) << "every card has its own cid";
}

TEST_F(RecruitRoutesTest, TheSameSeedDrawsTheSameCardsAndTheStateOutlivesARestart) {
    std::vector<Json> drawn;
    for (int i = 0; i < 3; ++i) drawn.push_back(drawOk("2")["new_cards"]);
    const Json before = data();
    stopServer();
    start();
    EXPECT_EQ(data(), before);

    // A second server on the same seed with a player of the same id draws the same cards.
    const std::string firstId = id;
    stopServer();
    std::filesystem::remove_all(_folder.path() / "data");
    start();
    _sessions.clear();
    id = newPlayer("recruiter", "rec");
    ASSERT_EQ(id, firstId);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(drawOk("2")["new_cards"], drawn[i]) << i;
}

}  // namespace
}  // namespace tools_testing
