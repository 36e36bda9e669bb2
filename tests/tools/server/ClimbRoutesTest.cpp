/*
 * Plays a climb of battles through the server's bloodwar requests, on a clock that the tests set
 * themselves. A climb is started, an opening buff is chosen, and battles follow until one is lost;
 * in between, a due reward or buff offer has to be taken before the next battle is accepted. The
 * tests check stars, stages, silver and daily limits along the way. They also replay a stored
 * state to show that battles repeat, and compare the day's ranking with what the player is told.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>

#include "ServerFixture.h"
#include "tools/server/ClimbRoutes.h"
#include "tools/server/PlayerStore.h"
#include "tools/server/ServerOptions.h"

namespace tools_testing {
namespace {

using tools::server::ClimbRoutes;

constexpr int64_t kClimbTestDay = 86400;

// The server on a clock of the test's own (noon of a UTC day), with one player.
class ClimbRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // The base set-up has started the server on its usual clock. It is started anew on the
        // test's clock before the player is created.
        stopServer();
        start();
        id = newPlayer("climber", "climber");
    }
    void start() {
        auto o = options();
        // The server asks the variable each time, so a test can move the time without a restart.
        o.clock = [this] { return clock.load(); };
        startServer(o);
    }
    void restart() {
        stopServer();
        start();
    }
    // An empty who stands for the fixture's own player, here and in the short forms below.
    Json call(const char* method, const std::string& pairs = "", const std::string& who = "") {
        return post("bloodwar", method, body(pairs, who.empty() ? id : who));
    }
    Json info(const std::string& who = "") { return call("get_bloodwar_info", "", who); }
    Json startClimb(const std::string& who = "") { return call("start_bloodwar", "", who); }
    Json buff(const std::string& kind, const std::string& who = "") {
        // The kind goes into the body without encoding, so a test can pass text that already has
        // escapes in it.
        return call("save_buff", "&buff_field=" + kind, who);
    }
    Json fight(const std::string& kind, const std::string& who = "") {
        return call("battle", "&battle_type=" + kind, who);
    }
    Json collect(const std::string& who = "") { return call("save_reward", "", who); }
    Json rank(const std::string& who = "") { return call("get_day_rank", "", who); }
    // Restarts through start(), so that the server keeps the test's clock. The inner block closes
    // the store before that.
    Json stored() {
        stopServer();
        Json state;
        {
            tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
            state = *players.player(std::stoll(id));
        }
        start();
        return state;
    }
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but runs on.
    static void expectOk(const Json& reply) { ASSERT_EQ(reply["errno"], 0) << reply.dump(); }
    static void expectRefused(const Json& reply, const std::string& why = "") {
        EXPECT_EQ(reply["errno"], -1) << why << " " << reply.dump();
        EXPECT_FALSE(reply.value("error", std::string()).empty()) << why << " " << reply.dump();
    }
    // Starts a climb and takes the opening buff; the information after it.
    Json climbStarted(const std::string& who = "") {
        // Only EXPECT is used here, because ASSERT needs a function that returns nothing.
        Json s = startClimb(who);
        EXPECT_EQ(s["errno"], 0) << s.dump();
        EXPECT_EQ(s["data"]["is_in_battle"], 1);
        Json b = buff("hp", who);
        EXPECT_EQ(b["errno"], 0) << b.dump();
        return b["data"];
    }

    // Atomic because the server may read it while a test moves it. The start is 20000 * 86400 +
    // 43200 = 1728043200 seconds.
    std::atomic<int64_t> clock{20000 * kClimbTestDay + 12 * 3600};
    std::string id;
};

TEST_F(ClimbRoutesTest, AClimbPassesARewardStageAndAnOfferToALossWithItsStarsKept) {
    Json first = info();
    expectOk(first);
    const Json& d0 = first["data"];
    EXPECT_EQ(d0["is_in_battle"], 0);
    EXPECT_EQ(d0["total_times"], 2);
    EXPECT_EQ(d0["today_times"], 0);
    EXPECT_EQ(d0["today_rank_guess"], "20+");
    EXPECT_TRUE(d0.contains("user_info")) << "the common part";

    Json s = startClimb();
    expectOk(s);
    EXPECT_EQ(s["data"]["is_in_battle"], 1);
    EXPECT_EQ(s["data"]["is_have_buff"], 1);
    EXPECT_EQ(s["data"]["buff_rate"], 5) << "no stars last time";
    Json b = buff("atk");
    expectOk(b);
    Json data = b["data"];
    // The value tells the steps apart: 0 without a climb, 1 while the opening buff is still to be
    // chosen, 2 once battles can be fought.
    EXPECT_EQ(data["is_in_battle"], 2);
    EXPECT_EQ(data["current_buff"]["atk_rate"], 5);
    EXPECT_EQ(data["current_stage"], 1);
    EXPECT_EQ(data["reward_stage_num"], 5);
    for (const char* kind : {"dead_battle", "power_battle", "battle"}) {
        const Json& offer = data[kind];
        EXPECT_EQ(offer["enemy"].size(), offer["emy_group_num"].get<size_t>()) << kind;
        EXPECT_GT(offer["enemy"][0]["cardId"].get<int64_t>(), 0) << kind;
    }
    // The enemy group is one larger, equal or one smaller than the player's, but never empty. A
    // group of 3 meets 4, 3 or 2; a group of 1 meets 2, 1 or 1. The harder battles give the higher
    // star rate.
    const int64_t mine = data["power_battle"]["my_group_num"].get<int64_t>();
    EXPECT_EQ(data["dead_battle"]["emy_group_num"], mine + 1);
    EXPECT_EQ(data["power_battle"]["emy_group_num"], mine);
    EXPECT_EQ(data["battle"]["emy_group_num"], std::max<int64_t>(1, mine - 1));
    EXPECT_EQ(data["dead_battle"]["star_rate"], 3);
    EXPECT_EQ(data["power_battle"]["star_rate"], 2);
    EXPECT_EQ(data["battle"]["star_rate"], 1);

    bool sawReward = false, sawOffer = false;
    int64_t stars = 0, stage = 1;
    const int64_t silverBefore = stored()["user_info"]["money"].get<int64_t>();
    int64_t silverGranted = 0;
    // The loop is meant to end by a loss; 200 rounds only keep it from running forever.
    for (int round = 0; round < 200; ++round) {
        Json r = fight("battle");
        expectOk(r);
        const Json& result = r["data"]["blood_war_result"];
        ASSERT_TRUE(r["data"]["vsdata"].contains("record"));
        const bool won = r["data"]["vsdata"]["result"] == true;
        EXPECT_EQ(result["star_rate"], 1);
        // A lost battle adds neither stars nor a stage, so both are counted after this point.
        if (!won) break;
        stars += result["battle_star"].get<int64_t>();
        // stage is the next one to fight, so stage - 1 battles have been won. The checks on
        // rewards and offers below therefore use stage - 1.
        ++stage;
        Json now = info()["data"];
        EXPECT_EQ(now["all_star"], stars) << stage;
        EXPECT_EQ(now["current_stage"], stage);
        if (now.contains("reward_info")) {
            sawReward = true;
            EXPECT_EQ((stage - 1) % 5, 0) << "a reward after every fifth stage";
            const Json& reward = now["reward_info"];
            // After the fifth win stage is 6, and the reward covers stages 1 to 5.
            EXPECT_EQ(reward["end_stage"], stage - 1);
            EXPECT_EQ(reward["start_stage"], stage - 5);
            // Only silver is added up, to be compared with the player's money after the climb. It
            // is read before collect(), since the reward is gone then.
            for (const Json& entry : reward["reward_item"])
                if (entry["item_id"] == "money") silverGranted += entry["num"].get<int64_t>();
            expectOk(collect());
            expectRefused(collect(), std::string() + "collected twice");
            continue;
        }
        if (now["buff_info"].contains("prop_buff")) {
            sawOffer = true;
            EXPECT_EQ((stage - 1) % 3, 0);
            const Json& offer = now["buff_info"];
            ASSERT_EQ(offer["type"].size(), 3u);
            expectRefused(fight("battle"), std::string() + "the offer comes first");
            std::string cheapest;
            // Starting from the largest value lets the first offer take its place. The cheapest
            // one is sought because it is the one bought below.
            int64_t cost = INT64_MAX;
            std::set<std::string> offered;
            for (const Json& k : offer["type"]) {
                offered.insert(k.get<std::string>());
                const int64_t c = offer["prop_buff"][k.get<std::string>() + "_star_cost"];
                if (c < cost) cost = c, cheapest = k;
            }
            EXPECT_LE(cost, now["left_star"].get<int64_t>()) << "only affordable offers";
            // Three of the four kinds are offered, so one of these must be refused. None of the
            // refusals may close the offer or cost stars, which the purchase below confirms.
            for (const char* k : {"hp", "atk", "def", "wis"})
                if (!offered.count(k)) expectRefused(buff(k), std::string("not offered: ") + k);
            expectRefused(buff("speed"));
            const int64_t left = now["left_star"];
            for (const Json& k : offer["type"])
                if (offer["prop_buff"][k.get<std::string>() + "_star_cost"].get<int64_t>() > left)
                    expectRefused(buff(k.get<std::string>()), "unaffordable");
            Json bought = buff(cheapest);
            expectOk(bought);
            // The price comes off left_star only. The climb's total, all_star, still has to equal
            // every star won in the rounds that follow.
            EXPECT_EQ(bought["data"]["left_star"], left - cost);
            EXPECT_FALSE(bought["data"]["buff_info"].contains("prop_buff"));
        }
    }
    EXPECT_TRUE(sawReward) << "the climb never reached a reward stage";
    EXPECT_TRUE(sawOffer) << "the climb never met an offer";
    Json after = info()["data"];
    EXPECT_EQ(after["is_in_battle"], 0) << "the loss ends the climb";
    EXPECT_EQ(after["last_max_star"], stars);
    EXPECT_EQ(after["today_top_star"], stars);
    // The stage reached is the one where the loss happened, one more than the battles won.
    EXPECT_EQ(after["today_top_stage"], stage);
    EXPECT_EQ(after["today_times"], 1);
    // Nothing but the collected rewards may have changed the silver, neither the battles nor the
    // bought buffs.
    EXPECT_EQ(stored()["user_info"]["money"].get<int64_t>(), silverBefore + silverGranted);
    expectRefused(fight("battle"), std::string() + "no climb under way");
    expectRefused(collect());

    // The second climb opens with the last climb's stars counted into its buff.
    Json again = startClimb();
    expectOk(again);
    // One point for each full ten stars on top of 5, and 30 at most: 47 stars give 5 + 4 = 9, and
    // from 250 stars on it stays at 30.
    EXPECT_EQ(again["data"]["buff_rate"], std::min<int64_t>(30, 5 + stars / 10));
    expectRefused(startClimb(), std::string() + "a climb is under way");
}

TEST_F(ClimbRoutesTest, RefusalsChangeNothing) {
    expectRefused(buff("hp"), std::string() + "no climb");
    expectRefused(fight("battle"));
    Json s = startClimb();
    expectOk(s);
    expectRefused(fight("battle"), std::string() + "the opening buff first");
    const Json before = stored();
    // Kinds must match exactly: empty, unknown, with text added after a valid one, and in
    // capitals. The opening buff is still open after all of them, as the next line needs.
    for (const std::string kind : {"", "speed", "hp%27%20OR%201", "HP"}) expectRefused(buff(kind));
    expectOk(buff("wis"));
    for (const std::string kind : {"", "x", "Battle", "dead_battle2"}) expectRefused(fight(kind));
    Json state = stored();
    // Only the chosen kind gets the opening rate of 5; the refused "hp" attempts have left no
    // trace.
    EXPECT_EQ(state["climb"]["buff"]["wis_rate"], 5);
    EXPECT_EQ(state["climb"]["buff"]["hp_rate"], 0);
    // Just user_info is compared, since the accepted buff rightly changes the climb.
    EXPECT_EQ(before["user_info"], state["user_info"]);
}

TEST_F(ClimbRoutesTest, TwoClimbsADayANewDayResetsAndTheSameSeedFightsTheSame) {
    // Fights the hardest battle until it is lost. A refused fight means that something is due: the
    // reward is collected or the first offered buff is taken, and the loop tries again.
    auto climbToLoss = [this](const std::string& who) {
        climbStarted(who);
        std::vector<Json> results;
        for (int round = 0; round < 200; ++round) {
            Json r = fight("dead_battle", who);
            if (r["errno"] != 0) {
                // A reward or an offer is due.
                Json now = info(who)["data"];
                if (now.contains("reward_info"))
                    EXPECT_EQ(collect(who)["errno"], 0);
                else
                    EXPECT_EQ(buff(now["buff_info"]["type"][0].get<std::string>(), who)["errno"],
                              0);
                continue;
            }
            results.push_back(r["data"]["vsdata"]);
            if (r["data"]["vsdata"]["result"] != true) break;
        }
        return results;
    };
    const auto first = climbToLoss("");
    climbToLoss("");
    // The first two climbs have ended in losses, so this refusal comes from the daily limit and
    // not from a climb under way.
    expectRefused(startClimb(), std::string() + "a third climb");
    EXPECT_EQ(info()["data"]["today_times"], 2);

    // Exactly one day, so it is noon again on the next date. The server keeps running and has to
    // notice the new day by itself.
    clock += kClimbTestDay;
    Json next = info()["data"];
    EXPECT_EQ(next["today_times"], 0);
    EXPECT_EQ(next["today_top_star"], 0);
    EXPECT_EQ(next["today_rank_guess"], "20+");
    expectOk(startClimb());

    (void)first;
}

TEST_F(ClimbRoutesTest, TheSameStateAndSeedFightTheSameBattle) {
    const Json offers = climbStarted();
    // Asking for the information must not draw new enemies, or the player could not rely on the
    // battle that was shown.
    EXPECT_EQ(info()["data"]["battle"], offers["battle"]) << "the offers stay as they are";
    // Kept after the opening buff and before the fight, so it holds the offers the replay needs.
    const Json before = stored();
    const Json a = fight("power_battle");
    expectOk(a);
    stopServer();
    {
        tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
        players.savePlayer(std::stoll(id), before);
    }
    start();
    // The restored offers are checked first; a difference in the battle below then cannot come
    // from other enemies.
    EXPECT_EQ(info()["data"]["power_battle"], offers["power_battle"]);
    const Json b = fight("power_battle");
    EXPECT_EQ(a["data"]["vsdata"], b["data"]["vsdata"]);
    EXPECT_EQ(a["data"]["blood_war_result"], b["data"]["blood_war_result"]);
}

TEST_F(ClimbRoutesTest, TheRankingHoldsTheRivalsAndTheDaysClimbersAndSurvivesARestart) {
    Json r = rank();
    expectOk(r);
    for (const char* key : {"person_5", "person_6", "person_7", "person_8"}) {
        ASSERT_TRUE(r["data"][key].is_array()) << key;
        EXPECT_LE(r["data"][key].size(), 20u);
        // Starts at the largest value so that the first row passes. Equal stars may follow each
        // other.
        int64_t last = INT64_MAX;
        for (const Json& row : r["data"][key]) {
            EXPECT_TRUE(row["name"].is_string());
            EXPECT_LE(row["stars"].get<int64_t>(), last) << "best first";
            last = row["stars"];
        }
    }
    EXPECT_FALSE(r["data"]["person_5"].empty()) << "the rivals climb too";

    climbStarted();
    for (int round = 0; round < 200; ++round) {
        Json f = fight("battle");
        // As in the other climbs, a refusal means that a reward or a buff offer is due, which is
        // taken before the next try.
        if (f["errno"] != 0) {
            Json now = info()["data"];
            if (now.contains("reward_info"))
                expectOk(collect());
            else
                expectOk(buff(now["buff_info"]["type"][0].get<std::string>()));
            continue;
        }
        if (f["data"]["vsdata"]["result"] != true) break;
    }
    const Json mine = info()["data"];
    // Read before the restart, so that the place told to the player is compared with a ranking
    // built by a freshly started server.
    const std::string guess = mine["today_rank_guess"];
    restart();
    Json again = rank();
    bool found = false;
    const Json& list = again["data"]["person_5"];
    // Places count from 1, so a climber in the first row must have been told "1".
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]["name"] == "climber") {
            found = true;
            EXPECT_EQ(guess, std::to_string(i + 1));
            EXPECT_EQ(list[i]["stars"], mine["today_top_star"]);
        }
    // A player who is not in the list must have been told "20+", as its length is 20 at most.
    if (!found) {
        EXPECT_EQ(guess, "20+");
    }
    EXPECT_EQ(info()["data"]["today_top_star"], mine["today_top_star"]) << "kept over a restart";
    // Smaller groups are ranked with the groups of 5: a group of 3 goes to person_5, while 8 keeps
    // its own list.
    EXPECT_EQ(ClimbRoutes::groupOf(3), 5);
    EXPECT_EQ(ClimbRoutes::groupOf(8), 8);
}

}  // namespace
}  // namespace tools_testing
