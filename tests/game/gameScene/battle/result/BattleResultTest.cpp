/*
 * Runs the battle result screen through victories, defeats and replays, and checks its stars,
 * figures, stage colour and the panel below them. A test first sets the server reply and battle
 * type with battle(), because setData reads both to choose and fill the panel, and then calls
 * setData with rounds, experience, coins, stars, victory and bonus. Battle type 3 gets the dash
 * panel and the other types tested get the stage panel. The screen is made to be reused: a second
 * setData refills it, and the two buttons report through the callbacks given to create.
 */
#include "game/gameScene/battle/result/BattleResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/activity/dash/DashBattleResult.h"
#include "game/gameScene/battle/result/DupBattleResult.h"
#include "game/gameScene/battle/result/ResultFixture.h"

namespace game_test {
namespace {

using game::gameScene::battle::result::BattleResult;
using game::gameScene::battle::result::DupBattleResult;
using platform::Json;

class BattleResultTest : public ResultFixture {
protected:
    void SetUp() override {
        ResultFixture::SetUp();
        // Both callbacks only write to events, so whatever else happens after a tap, such as the
        // stage turning black, is the screen's own doing.
        screen =
            BattleResult::create(platform::Function([this] { events.push_back("REPEAT"); }),
                                 platform::Function([this] { events.push_back("BATTLE_CLOSE"); }));
    }
    void TearDown() override {
        screen->removeFromParent(true);
        screen = nullptr;
        ResultFixture::TearDown();
    }
    int visibleStars() const {
        int n = 0;
        for (const auto& star : screen->starArr()) n += star->visible() ? 1 : 0;
        return n;
    }
    // Works only after a setData that built the stage panel; batResult() is null while a screen
    // has shown nothing but type 3.
    std::string expShown(int entry) const {
        return screen->batResult()->cards()[size_t(entry)]->expTf()->text();
    }

    platform::Ref<BattleResult> screen;
    std::vector<std::string> events;
};

TEST_F(BattleResultTest, StarsFillUpToThreeAndTheEmptyStarsStay) {
    battle(Json{{"cardExp", 5}}, 1);
    // The count is held between 0 and 3: -2 shows none and 9 shows three.
    const struct {
        int32_t star;
        int shown;
    } cases[] = {{0, 0}, {-2, 0}, {1, 1}, {2, 2}, {3, 3}, {9, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.star);
        screen->setData(2, 10, 20, c.star, true, false);
        EXPECT_EQ(visibleStars(), c.shown);
    }
    // The filled stars lie over the empty ones at the same places, 64 apart.
    ASSERT_EQ(screen->starArr().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto* filled = screen->starArr()[size_t(i)].get();
        // Each filled star is added right after its empty one, so the child one index lower is the
        // empty star of the same place. The three places are at x 230, 294 and 358.
        auto* empty = screen->getChildAt(screen->getChildIndex(filled) - 1);
        EXPECT_TRUE(empty->visible());
        EXPECT_EQ(empty->x(), 230 + 64 * i);
        EXPECT_EQ(filled->x(), empty->x());
        EXPECT_EQ(filled->y(), 185);
    }
}

TEST_F(BattleResultTest, OutcomeSetsThePlateAndStageColourAndEitherButtonMakesItBlack) {
    battle(Json{{"cardExp", 5}}, 2);
    screen->setData(3, 0, 0, 0, false, false);
    screen->addResultPan();
    EXPECT_EQ(screen->parent(), game::Global::windowLayer.get());
    EXPECT_EQ(stageColor(), BattleResult::LOSE_COLOR);
    EXPECT_FALSE(screen->top()->winSpr()->visible());
    EXPECT_TRUE(screen->top()->loseSpr()->visible());
    EXPECT_EQ(screen->roundItem()->textTf()->text(), "3");
    EXPECT_EQ(screen->expItem()->textTf()->text(), "0");
    tap(screen->repBtn());
    EXPECT_EQ(stageColor(), 0x000000u);
    EXPECT_EQ(events, std::vector<std::string>{"REPEAT"});

    screen->setData(3, 40, 70, 2, true, false);
    // The colour comes from setData alone: the last tap made the stage black and addResultPan has
    // not been called again.
    EXPECT_EQ(stageColor(), BattleResult::WIN_COLOR);
    EXPECT_TRUE(screen->top()->winSpr()->visible());
    EXPECT_FALSE(screen->top()->loseSpr()->visible());
    tap(screen->closeBtn());
    EXPECT_EQ(stageColor(), 0x000000u);
    EXPECT_EQ(events, (std::vector<std::string>{"REPEAT", "BATTLE_CLOSE"}));
}

TEST_F(BattleResultTest, TheBattleTypePicksThePanelAndOnlyStoryStagesPassTheBonus) {
    // The bonus is passed as true each time, but only type 1 triples the 5 to +15. The unknown
    // types 0 and 42 get the stage panel without the bonus, like types 2, 4 and 5.
    const struct {
        int32_t type;
        const char* exp;
    } cases[] = {{1, "+15"}, {2, "+5"}, {4, "+5"}, {5, "+5"}, {0, "+5"}, {42, "+5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A new screen for each type, because a panel once built stays with its screen and would
        // blur which type asked for it.
        auto fresh = platform::make<BattleResult>();
        battle(Json{{"cardExp", 5}}, c.type);
        fresh->setData(2, 10, 30, 3, true, true);
        ASSERT_NE(fresh->batResult(), nullptr);
        EXPECT_EQ(fresh->dashResult(), nullptr);
        EXPECT_EQ(fresh->getChildIndex(fresh->batResult()), fresh->numChildren() - 1)
            << "the panel is the topmost child";
        EXPECT_EQ(fresh->batResult()->cards()[0]->expTf()->text(), c.exp);
        // TearDown takes care of the member screen only, so this one is disposed here.
        fresh->dispose();
    }
    battle(Json{{"bloodwar_result", {{"battle_star", 3}, {"star_rate", 2}}}}, 3);
    screen->setData(2, 10, 30, 3, true, true);
    ASSERT_NE(screen->dashResult(), nullptr);
    EXPECT_EQ(screen->batResult(), nullptr);
    EXPECT_EQ(screen->getChildIndex(screen->dashResult()), screen->numChildren() - 1);
}

TEST_F(BattleResultTest, ReplaysReuseTheScreenAndPanelAndRefillTheTexts) {
    battle(Json{{"cardExp", 5}}, 1);
    screen->setData(3, 10, 20, 1, true, false);
    screen->addResultPan();
    auto* panel = screen->batResult();
    // Taken after the first fill: if the replay built a second panel instead of refilling the
    // first, the count would be higher.
    const int children = screen->numChildren();
    tap(screen->repBtn());
    screen->removeFromParent(false);  // the battle scene takes it off and replays

    battle(Json{{"cardExp", 8}}, 1);
    screen->setData(2, 11, 21, 2, true, false);
    screen->addResultPan();
    EXPECT_EQ(screen->batResult(), panel);
    EXPECT_EQ(screen->numChildren(), children);
    EXPECT_EQ(screen->roundItem()->textTf()->text(), "2");
    EXPECT_EQ(screen->expItem()->textTf()->text(), "11");
    EXPECT_EQ(screen->coinItem()->textTf()->text(), "21");
    EXPECT_EQ(expShown(0), "+8");
    tap(screen->closeBtn());
    EXPECT_EQ(events, (std::vector<std::string>{"REPEAT", "BATTLE_CLOSE"}));
}

TEST_F(BattleResultTest, NegativeValuesKeepTheirSign) {
    battle(Json{{"cardExp", 4}}, 1);
    screen->setData(-1, -20, -300, 1, true, false);
    EXPECT_EQ(screen->roundItem()->textTf()->text(), "-1");
    EXPECT_EQ(screen->expItem()->textTf()->text(), "-20");
    EXPECT_EQ(screen->coinItem()->textTf()->text(), "-300");
}

TEST_F(BattleResultTest, DisposingTakesThePanelsApart) {
    // Type 3 and then type 2 on one screen leave it with both panels, so a single dispose has to
    // empty the two of them.
    battle(Json{{"bloodwar_result", Json::object()}}, 3);
    screen->setData(1, 1, 1, 1, false, false);
    battle(Json::object(), 2);
    screen->setData(1, 1, 1, 1, false, false);
    auto* dash = screen->dashResult();
    auto* stage = screen->batResult();
    screen->dispose();
    EXPECT_EQ(screen->numChildren(), 0);
    EXPECT_EQ(dash->numChildren(), 0);
    EXPECT_EQ(stage->numChildren(), 0);
    screen->dispose();  // twice is harmless
}

}  // namespace
}  // namespace game_test
