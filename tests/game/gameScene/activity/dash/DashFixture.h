/*
 * Opens the climb's page for an account and supplies the records that tests feed to it. A test
 * calls openClimb() first, then passes climbing() or a changed copy through value() to the page's
 * reply handlers. TearDown removes a ranking window left open before the base fixture cleans up.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/activity/ActivityFixture.h"
#include "game/gameScene/activity/dash/DashActivityPan.h"
#include "game/gameScene/activity/dash/DashRankPan.h"
#include "game/managers/DuplicateManager.h"
#include "game/tools/Lang.h"

namespace game_test {

// The daily climb's page of the hub (page 4) for a new player of the local server.
class DashFixture : public ActivityFixture {
protected:
    using DashActivityPan = game::gameScene::activity::dash::DashActivityPan;
    using DashRankPan = game::gameScene::activity::dash::DashRankPan;
    using Json = platform::Json;

    void TearDown() override {
        // The ranking is reached through current() and not through the page, so one left open
        // could otherwise carry over into the next test.
        if (auto* rank = DashRankPan::current()) rank->destory(true);
        ActivityFixture::TearDown();
    }

    DashActivityPan* openClimb(const std::string& account) {
        playOnTheMainPage(account);
        // Indexes count from 0, so page 4 is index 3. The result is null without a hub or when the
        // panel there has another type, so callers assert on it before use.
        openPage(3);
        return hub() ? dynamic_cast<DashActivityPan*>(hub()->panelAt(3)) : nullptr;
    }
    static std::string activity(const char* key, const game::tools::Lang::Args& args = {}) {
        return game::tools::Lang::gi().getActivity(key, args);
    }
    // The three rival offers of a stage.
    static Json offers() {
        Json data = Json::object();
        const char* kinds[] = {"dead_battle", "power_battle", "battle"};
        // The offers differ by k: the first has 4 enemy groups and rate 3, the last has 2 and rate
        // 1.
        for (int k = 0; k < 3; ++k)
            data[kinds[k]] =
                Json{{"enemy", Json::array({Json{{"cardId", 1001 + k}}, Json{{"cardId", 1010}}})},
                     {"my_group_num", 3},
                     {"emy_group_num", 4 - k},
                     {"star_rate", 3 - k}};
        return data;
    }
    // A climbing record (phase 2) of stage 4.
    static Json climbing() {
        Json data = offers();
        data["is_in_battle"] = 2;
        data["current_stage"] = 4;
        data["all_star"] = 9;
        data["left_star"] = 5;
        data["reward_stage_num"] = 2;
        data["today_top_star"] = 12;
        data["today_top_stage"] = 6;
        data["total_times"] = 2;
        data["today_times"] = 1;
        data["current_buff"] =
            Json{{"hp_rate", 5}, {"atk_rate", 0}, {"def_rate", 10}, {"wis_rate", 0}};
        // With nothing on offer and no reward_info, the page goes straight to the rival choice.
        data["buff_info"] = Json::object();
        return data;
    }
    static platform::Value value(const Json& data) {
        // The record is copied, so a test can go on changing its own Json after the call.
        return platform::Value(std::make_shared<Json>(data));
    }
};

}  // namespace game_test
