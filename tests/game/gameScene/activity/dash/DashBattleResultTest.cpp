/*
 * Reads back the texts a battle result panel shows for a stored battle reply. A test first puts a
 * reply in place with battle() and then calls setData(), which takes the stars, the rate and the
 * stage numbers from that reply. The closing boolean of setData() picks the win or the loss
 * wording, and its first number comes back as the text of the first item. The panel is made anew
 * for each test and disposed after it.
 */
#include "game/gameScene/activity/dash/DashBattleResult.h"

#include <gtest/gtest.h>

#include "game/gameScene/battle/result/ResultFixture.h"
#include "game/ui/WordColours.h"

namespace game_test {
namespace {

using game::gameScene::activity::dash::DashBattleResult;
using platform::Json;

class DashBattleResultTest : public ResultFixture {
protected:
    void SetUp() override {
        ResultFixture::SetUp();
        panel = platform::make<DashBattleResult>();
    }
    void TearDown() override {
        // The panel goes first, in the reverse order of SetUp, so that it is disposed while what
        // the base fixture set up still stands.
        panel->dispose();
        panel = nullptr;
        ResultFixture::TearDown();
    }
    platform::Ref<DashBattleResult> panel;
};

TEST_F(DashBattleResultTest, AVictoryShowsTheStarsTimesTheRateAndBothNotes) {
    // One stage number is sent as a number and the other as text. Both must reach their notes.
    battle(Json::parse(R"({"bloodwar_result": {"battle_star": 3, "star_rate": 2,
        "buff_stage_num": 5, "reward_stage_num": "8"}})"),
           3);
    panel->setData(2, 10, 20, 3, true);
    EXPECT_EQ(panel->info()->text(), "Won");
    EXPECT_EQ(panel->info()->color(), game::ui::WordColours::DARK_WARNING);
    EXPECT_EQ(panel->infoItem1()->textTf()->text(), "2");
    EXPECT_EQ(panel->infoItem2()->textTf()->text(), "3×2");
    EXPECT_EQ(panel->info3()->text(), "Buff in 5");
    EXPECT_EQ(panel->info4()->text(), "Reward in 8");
    // A replay shows the same again.
    panel->setData(2, 10, 20, 3, true);
    EXPECT_EQ(panel->infoItem2()->textTf()->text(), "3×2");
    EXPECT_EQ(panel->info4()->text(), "Reward in 8");

    // Zero stars are a value and not a gap, so the text is 0×1.5. The rate keeps its fraction and
    // the product is not worked out.
    battle(Json::parse(R"({"bloodwar_result": {"battle_star": 0, "star_rate": 1.5}})"), 3);
    panel->setData(1, 0, 0, 0, true);
    EXPECT_EQ(panel->infoItem2()->textTf()->text(), "0×1.5");
}

TEST_F(DashBattleResultTest, ADefeatHasAGreyHeadlineTheCountsAndNoNotes) {
    battle(Json::parse(R"({"bloodwar_result": {"battle_star": 1, "star_rate": 2,
        "buff_stage_num": 5, "reward_stage_num": 8}})"),
           3);
    // The win is shown first so that the loss has notes to clear. The reply still holds 5 and 8 on
    // the second call.
    panel->setData(3, 0, 0, 0, true);
    panel->setData(3, 0, 0, 0, false);
    EXPECT_EQ(panel->info()->text(), "Lost");
    EXPECT_EQ(panel->info()->color(), 0x999999u);
    EXPECT_EQ(panel->infoItem1()->textTf()->text(), "3");
    EXPECT_EQ(panel->infoItem2()->textTf()->text(), "1×2");
    EXPECT_EQ(panel->info3()->text(), "");
    EXPECT_EQ(panel->info4()->text(), "");
}

TEST_F(DashBattleResultTest, AMissingResultOrValueOfAnotherKindLeavesItsPlaceEmpty) {
    // The star text needs both factors: 2 stars without a rate give nothing. A string is passed on
    // unparsed, as "ten" shows, while an object, a list, true or null leaves its place empty.
    const struct {
        const char* reply;
        const char* stars;
        const char* buff;
        const char* reward;
    } cases[] = {
        {R"({})", "", "", ""},
        {R"({"bloodwar_result": null})", "", "", ""},
        {R"({"bloodwar_result": [1, 2, 3, 4]})", "", "", ""},
        {R"({"bloodwar_result": {"battle_star": 2}})", "", "", ""},
        {R"({"bloodwar_result": {"battle_star": {"n": 2}, "star_rate": 2, "buff_stage_num": true,
             "reward_stage_num": "ten"}})",
         "", "", "Reward in ten"},
        {R"({"bloodwar_result": {"battle_star": "4", "star_rate": 3, "buff_stage_num": null,
             "reward_stage_num": [1]}})",
         "4×3", "", ""},
    };
    // One panel serves every case, so a text that is not cleared fails the next one: "Reward in
    // ten" has to be gone for the last reply.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        battle(Json::parse(c.reply), 3);
        panel->setData(1, 0, 0, 0, true);
        EXPECT_EQ(panel->info()->text(), "Won");
        EXPECT_EQ(panel->infoItem1()->textTf()->text(), "1");
        EXPECT_EQ(panel->infoItem2()->textTf()->text(), c.stars);
        EXPECT_EQ(panel->info3()->text(), c.buff);
        EXPECT_EQ(panel->info4()->text(), c.reward);
    }
}

}  // namespace
}  // namespace game_test
