/*
 * Feeds damaged server replies to the meal, steal and login-day pages of the activity hub and
 * checks that their texts stay properly worded. The single test opens the activity scene, takes
 * the three pages from hub positions 0 to 2 and calls their reply handlers directly, one page
 * after another. damagedReplies builds the inputs from a valid reply, with a fixed seed for each
 * call so that a run can be repeated. No page is reset between replies, so each reply meets the
 * state the earlier ones left behind.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/text/TextField.h"
#include "game/gameScene/activity/ActivityFixture.h"
#include "game/gameScene/activity/c_login/CLoginActivityPan.h"
#include "game/gameScene/activity/eat/EatActivityPan.h"
#include "game/gameScene/activity/stealSky/StealSkyActivityPan.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/ui/button/GreenBigButton.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

using game::gameScene::activity::c_login::CLoginActivityPan;
using game::gameScene::activity::eat::EatActivityPan;
using game::gameScene::activity::stealSky::StealSkyActivityPan;
using game::tools::Lang;
using platform::Json;

// The parsed damaged copies of a valid reply, then a huge and a deeply nested one.
std::vector<Json> damagedReplies(const std::string& valid, int count, uint32_t seed) {
    std::vector<Json> replies;
    for (const auto& text : testing_support::mutatedTexts(valid, count, seed)) {
        // With exceptions off, a text that no longer parses comes back as discarded and is
        // dropped, so fewer than count mutated replies may result.
        auto data = Json::parse(text, nullptr, false);
        if (!data.is_discarded()) replies.push_back(std::move(data));
    }
    Json nested = "deep";
    for (int i = 0; i < 60; ++i) nested = Json::array({nested});
    Json huge = Json::parse(valid);
    // The top-level keys stay and only their values change, so a handler finds the member it looks
    // for but meets 60 nested arrays in it.
    for (auto& [key, member] : huge.items()) member = nested;
    replies.push_back(huge);
    Json wide = Json::object();
    // 5000 entries of 100 characters make 500,000 characters, and the reply below carries five
    // copies of them.
    for (int i = 0; i < 5000; ++i) wide["k" + std::to_string(i)] = std::string(100, 'x');
    replies.push_back(Json{{"activity_energy", wide},
                           {"user_kiss_info", wide},
                           {"day", wide},
                           {"user_clogin_info", {{"login_data", wide}}},
                           {"reward", wide}});
    return replies;
}

bool raw(const std::string& text) {
    return text.find('{') != std::string::npos || text.find("undefined") != std::string::npos;
}

class ActivityMutationTest : public ActivityFixture {};

TEST_F(ActivityMutationTest, DamagedRepliesAndTablesLeaveThePagesWorded) {
    playOnTheMainPage("mutations");
    game::gameScene::SceneController::gi()->gotoActivityScene(1);
    settle();
    auto* eat = dynamic_cast<EatActivityPan*>(hub()->panelAt(0));
    auto* steal = dynamic_cast<StealSkyActivityPan*>(hub()->panelAt(1));
    auto* login = dynamic_cast<CLoginActivityPan*>(hub()->panelAt(2));
    ASSERT_TRUE(eat && steal && login);

    // The set is closed: a status text outside these four fails, even if it reads well.
    const std::set<std::string> mealTexts{
        Lang::gi().getActivity("timeYetToCome"), Lang::gi().getActivity("ontime"),
        Lang::gi().getActivity("haseat"), Lang::gi().getActivity("timeHasElapsed")};
    for (const Json& reply : damagedReplies(
             R"({"activity_energy": {"lunch": 1, "dinner": 3}, "user_info": {"energy": 20}})", 3000,
             71)) {
        eat->onResult(platform::fromJson(reply));
        eat->onEatResult(platform::fromJson(reply));
        for (size_t meal = 0; meal < 2; ++meal)
            ASSERT_TRUE(mealTexts.count(eat->statusText(meal)->text())) << reply.dump();
        ASSERT_TRUE(eat->typeStr().empty() || eat->typeStr() == "lunch" ||
                    eat->typeStr() == "dinner");
    }

    for (const Json& reply : damagedReplies(
             R"({"today_can_kiss": 2, "user_kiss_info": {"round_times": 1, "max_round_times": 3},
                 "reward": {"list": {"type": "item", "id": 1001, "num": 1}}})",
             3000, 72)) {
        steal->onResult(platform::fromJson(reply));
        steal->onKissResult(platform::fromJson(reply));
        // The closing handler runs after each result, whether or not that result opened a window.
        steal->onWindowClose();
        ASSERT_FALSE(raw(steal->infoTf()->text())) << reply.dump();
    }

    // The login reply with an empty reward table (rows are cheap), then the table itself.
    const Json table = game::tools::Config::gi().activity_clogin;
    // The copy above keeps the real rows while the shared configuration is emptied for this loop.
    game::tools::Config::gi().activity_clogin = Json::object();
    for (const Json& reply : damagedReplies(
             R"({"day": 3, "user_clogin_info": {"login_data": {"day_1": 2, "day_2": 1,
                 "day_3": 1, "day_4": 0, "day_5": 0, "day_6": 0, "day_7": 0}}})",
             2000, 73)) {
        login->onResult(platform::fromJson(reply));
        // The seven rows must stand with an empty table and a damaged reply, so their number may
        // depend on neither.
        ASSERT_EQ(login->rowCount(), 7u);
        ASSERT_FALSE(raw(login->dayTf()->text())) << reply.dump();
    }
    game::tools::Config::gi().activity_clogin = table;
    const Json states = Json::parse(R"({"day_1": 1, "day_2": 0})");
    int rows = 0;
    for (const Json& damaged : damagedReplies(table["2"].dump(), 1000, 74)) {
        login->setItem(damaged, states);
        // A single damaged table may give no rows at all; only the sum over all of them has to be
        // above zero.
        rows += int(login->rowCount());
    }
    EXPECT_GT(rows, 0);
    // The real table replaces the last damaged one, since the layout check below needs rows with
    // proper contents.
    login->setItem(table["2"], states);
    settle();
    expectLayoutOk(game::Global::gameLayer.get(), "the login-day page after damaged tables");
}

}  // namespace
}  // namespace game_test
