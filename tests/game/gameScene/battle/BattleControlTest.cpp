/*
 * Replays short JSON action lists on a hand-advanced clock and checks what the replay reports and
 * what it does to the fighters. Each test goes through start(), which hands over both sides,
 * raises the static battle flag and begins the list; the test then advances the loop itself. The
 * control's events are collected as text in one list, so expectations cover their order as well as
 * their data. Damage is read back from the fighters' hit points, which begin at 100 unless a test
 * sets them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReplayFixture.h"
#include "engine/events/Event.h"
#include "game/gameScene/battle/manager/BattleControl.h"
#include "platform/Trace.h"

namespace game_test {
namespace {

using game::gameScene::battle::manager::BattleAction;
using game::gameScene::battle::manager::BattleControl;

// In the action lists [1] marks a round, and [0, [side, index, kind, skill], [target, damage]] is
// one action. With "attack" a fighter of self acts on the rival, with "defense" the reverse:
// ["defense", 1, 2, 301], [1, 20] takes self[1] from 100 to 80.
class BattleControlTest : public ReplayFixture {
protected:
    void SetUp() override {
        ReplayFixture::SetUp();
        control = platform::make<BattleControl>(layer.get());
        for (const char* type :
             {BattleControl::SKILL_ATTACK, BattleControl::ROUND_OVER, BattleControl::BATTLE_OVER})
            control->addEventListener(type, platform::Function([this](engine::events::Event* e) {
                                          // The text keeps the kind of data apart: a number 2
                                          // gives "ROUND_OVER 2", an empty string gives
                                          // "SKILL_ATTACK ''", and an event with neither leaves
                                          // the bare type.
                                          const auto& data = e->data();
                                          std::string text = e->type();
                                          if (data.isString()) text += " '" + data.asString() + "'";
                                          if (data.isNumber())
                                              text += " " + std::to_string(int(data.asNumber()));
                                          events.push_back(text);
                                      }));
        self = side(true, 3);
        rival = side(false, 3);
    }
    void TearDown() override {
        // The control was built on the fixture's layer through a bare pointer, so it is let go
        // before the base class tears down.
        control = nullptr;
        ReplayFixture::TearDown();
    }
    void start(const char* actions) {
        // The sides are handed over here and not in SetUp, so a test can still add fighters or
        // change their hit points before it calls start().
        control->setBattleData(self, rival);
        // The flag is static and outlives a single control, so it is set again for each replay.
        BattleAction::setHasBattle(true);
        control->startBattle(Json::parse(actions));
    }

    platform::Ref<BattleControl> control;
    std::vector<platform::Ref<Fighter>> self;
    std::vector<platform::Ref<Fighter>> rival;
    std::vector<std::string> events;
};

TEST_F(BattleControlTest, AMixedRecordReportsTheSkillBothRoundsAndNoEnd) {
    // Round 1: a normal hit, a single-target skill of rarity B; round 2: a critical hit.
    start(R"([[1], [0, ["attack", 0, 0], [0, 10]], [0, ["defense", 1, 2, 301], [1, 20]], [1],
              [0, ["attack", 2, 1], [2, 30]], [1]])");
    run(8000);
    // The opening marker reports nothing; the second one reports 2. The one skill accounts for two
    // events, first with its name and then with an empty string.
    EXPECT_EQ(events, (std::vector<std::string>{"SKILL_ATTACK 'Thunder'", "SKILL_ATTACK ''",
                                                "ROUND_OVER 2"}));
    EXPECT_EQ(rival[0]->blood(), 90);
    EXPECT_EQ(self[1]->blood(), 80);
    // The skill is over: every fighter of both sides shows again.
    for (const auto* list : {&self, &rival})
        for (const auto& f : *list) EXPECT_TRUE(f->visible());
    // The replay waits for the next round.
    run(3000);
    // Another three seconds add no event, so only nextRound() carries the replay past a marker.
    EXPECT_EQ(events.size(), 3u);
    control->nextRound();
    run(5000);
    EXPECT_EQ(rival[2]->blood(), 70);
    EXPECT_EQ(events.back(), "ROUND_OVER 3");
    // The list ends with its third marker, so the replay is waiting again and no BATTLE_OVER has
    // come yet.
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(BattleControlTest, ALowRaritySingleSkillPlaysAsACriticalHitWithoutAPause) {
    start(R"([[1], [0, ["attack", 0, 2, 302], [0, 25]], [0, ["attack", 1, 0], [1, 5]]])");
    bool paused = false;
    // A pause is temporary and would be missed by looking only at the end, so it is polled every
    // 16 ms until the first event arrives.
    for (int t = 0; t < 6000 && events.empty(); t += 16) {
        loop().advance(16);
        paused = paused || control->pausing();
    }
    EXPECT_FALSE(paused);
    EXPECT_EQ(events, (std::vector<std::string>{"BATTLE_OVER"}));
    EXPECT_EQ(control->skillName(), "");
    EXPECT_EQ(rival[0]->blood(), 75);
    EXPECT_EQ(rival[1]->blood(), 95);
}

TEST_F(BattleControlTest, StoppingInTheSkillsPausePlaysNothingMore) {
    start(R"([[1], [0, ["attack", 0, 2, 301], [0, 20]], [0, ["attack", 1, 0], [1, 5]]])");
    // Stops at the first step that reports a pause, which leaves the skill half played and the
    // second action still unread.
    for (int t = 0; t < 8000 && !control->pausing(); t += 16) loop().advance(16);
    ASSERT_TRUE(control->pausing());
    EXPECT_EQ(events.back(), "SKILL_ATTACK ''");
    // The position is static and can still be read after the stop; an unchanged value shows that
    // no further action was taken up.
    const int32_t position = BattleAction::actIdx();
    control->stopBattle();
    EXPECT_FALSE(control->pausing());
    run(5000);
    EXPECT_EQ(events.back(), "SKILL_ATTACK ''");
    EXPECT_EQ(BattleAction::actIdx(), position);
    EXPECT_EQ(rival[1]->blood(), 100);
    // A new replay of the same control starts clean.
    events.clear();
    start(R"([[1], [0, ["attack", 1, 0], [1, 5]]])");
    run(3000);
    EXPECT_EQ(events, (std::vector<std::string>{"BATTLE_OVER"}));
    // The stopped replay never reached its hit on this fighter, so the new one takes 5 from a full
    // 100.
    EXPECT_EQ(rival[1]->blood(), 95);
}

TEST_F(BattleControlTest, ActionsThatShowNothingAreSteppedOver) {
    // No fighter at index 7, an unknown kind, a skill of type 3; then a normal hit.
    platform::TraceCapture traces;
    start(R"([[1], [0, ["attack", 7, 0], [7, 10]], [0, ["attack", 0, 9], [0, 10]],
              [0, ["attack", 0, 2, 304], [0, 10]], "junk", [0, ["attack", 1, 0], [1, 10]]])");
    run(3000);
    EXPECT_EQ(events, (std::vector<std::string>{"BATTLE_OVER"}));
    // Two of the skipped actions name this fighter as target; an action that is stepped over must
    // not take its damage either.
    EXPECT_EQ(rival[0]->blood(), 100);
    EXPECT_EQ(rival[1]->blood(), 90);
    // Positions count the markers too: entry 0 is [1], so the attack by index 7 is action 1.
    EXPECT_TRUE(traces.contains("action 1 shows nothing"));
}

TEST_F(BattleControlTest, AListEndingWithTheSecondMarkerEndsAfterTheResume) {
    start(R"([[1], [0, ["attack", 0, 0], [0, 10]], [1]])");
    run(3000);
    EXPECT_EQ(events, (std::vector<std::string>{"ROUND_OVER 2"}));
    control->nextRound();
    // No time is advanced after nextRound(), so the end has to be reported from within that call.
    EXPECT_EQ(events.back(), "BATTLE_OVER");
    // Nothing but a marker: the end at once.
    events.clear();
    start("[[1]]");
    EXPECT_EQ(events, (std::vector<std::string>{"BATTLE_OVER"}));
}

TEST_F(BattleControlTest, APassivePassShowsItsActionOnceAfterTheStep) {
    // No opening marker: the second action is read in round 0 at position 1.
    start(R"([[0, ["attack", 0, 0], [0, 10]], [0, ["defense", 2, 0], [2, 10]]])");
    run(3000);
    EXPECT_EQ(events, (std::vector<std::string>{"BATTLE_OVER"}));
    // One showing leaves 90; a second showing of the same action would leave 80.
    EXPECT_EQ(rival[0]->blood(), 90);
    EXPECT_EQ(self[2]->blood(), 90);
}

TEST_F(BattleControlTest, AGroupSkillTargetsTheLivingAndShowsEveryoneAfterwards) {
    // The fourth fighter gives two fallen rivals, one between the targets and one after them. A
    // group skill carries a list of [target, damage] pairs instead of a single pair.
    rival.push_back(fighter(false, 3));
    rival[1]->setBlood(0);
    rival[3]->setBlood(0);
    start(R"([[1], [0, ["attack", 0, 2, 303], [[0, 10], [2, 20]]]])");
    // Checked before the loop advances: start() itself already hides the fallen and the user's own
    // side mates, while the targets stay in view.
    EXPECT_FALSE(rival[1]->visible());
    EXPECT_FALSE(rival[3]->visible());
    EXPECT_TRUE(rival[2]->visible());
    EXPECT_FALSE(self[1]->visible());
    for (int t = 0; t < 3000 && events.empty(); t += 16) loop().advance(16);
    ASSERT_EQ(events.front(), "SKILL_ATTACK 'Storm'");
    run(8000);
    EXPECT_EQ(events.back(), "BATTLE_OVER");
    EXPECT_EQ(rival[0]->blood(), 90);
    EXPECT_EQ(rival[2]->blood(), 80);
    for (const auto* list : {&self, &rival})
        for (const auto& f : *list) EXPECT_TRUE(f->visible());
}

}  // namespace
}  // namespace game_test
