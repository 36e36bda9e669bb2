/*
 * Walks the static battle reader through replay lists. An element [1] is a round marker, and [0,
 * head, hurts] is an action whose head holds the side, the index, the kind and, for a skill, its
 * id. The order of calls matters: initActionData, then setHasBattle, then resolveBattleData to
 * read the element at actIdx, and a step of actIdx by the caller once the action is shown.
 * resolveBattleData itself moves only over markers, and a marker after the first stops the replay
 * until hasBattle is set again.
 */
#include <gtest/gtest.h>

#include "BattleWalk.h"
#include "game/RunState.h"
#include "game/gameScene/battle/manager/BattleAction.h"

namespace game_test {
namespace {

using game::gameScene::battle::manager::BattleAction;
using Json = platform::Json;

class BattleActionTest : public ::testing::Test {
protected:
    // The reader keeps its state in statics, which would carry over from one test to the next, so
    // the game is reset before and after each.
    void SetUp() override {
        game::resetGame();
        // The callback gets no argument and asks for round() itself. The reports therefore also
        // prove that the round has gone up before the call: the second marker reports 2, not 1.
        BattleAction::roundEndFun =
            platform::Function([this] { reports.push_back(BattleAction::round()); });
    }
    void TearDown() override { game::resetGame(); }

    // Loading a list does not start the replay, so hasBattle is set here, after the list is in
    // place.
    void start(const char* actions) {
        BattleAction::initActionData(Json::parse(actions));
        BattleAction::setHasBattle(true);
    }
    // Shows the action read and moves on, as the replay control does.
    static void next() { BattleAction::setActIdx(BattleAction::actIdx() + 1); }

    // The rounds reported through roundEndFun, in order.
    std::vector<int32_t> reports;
};

TEST_F(BattleActionTest, RoundsStopTheReaderAndResumeAfterTheMarker) {
    start(R"([[1], [0, ["attack", 0, 0], [0, 35]], [0, ["defense", 0, 1], [0, 60]], [1],
              [0, ["attack", 1, 2, 3001], [[0, 20], [1, 25]]], [1]])");
    // Loading reads nothing yet: an action is there only after the first resolveBattleData.
    EXPECT_FALSE(BattleAction::hasAction());
    BattleAction::resolveBattleData();
    EXPECT_EQ(BattleAction::round(), 1);
    // Element 0 is the marker, so one call passes it, raises the round from 0 to 1 and reads the
    // attack at element 1.
    EXPECT_EQ(BattleAction::actIdx(), 1);
    EXPECT_TRUE(BattleAction::hasBattle());
    EXPECT_TRUE(BattleAction::isSelf());
    EXPECT_EQ(BattleAction::index(), 0);
    EXPECT_EQ(BattleAction::battleType(), BattleAction::NORMAL);
    // A single hit is one flat pair, while the skill further down carries a list of pairs, one for
    // each target. hurts() hands over either form as it was sent.
    EXPECT_EQ(BattleAction::hurts(), Json::parse("[0, 35]"));
    EXPECT_TRUE(reports.empty()) << "the first marker is no report";
    next();
    BattleAction::resolveBattleData();
    EXPECT_FALSE(BattleAction::isSelf());
    EXPECT_EQ(BattleAction::battleType(), BattleAction::CRIT);
    next();
    BattleAction::resolveBattleData();
    // actIdx stood on 3, the second marker. The reader counts and reports the round, steps to 4
    // and clears hasBattle, which holds the replay until the caller sets it again.
    EXPECT_EQ(reports, std::vector<int32_t>{2});
    EXPECT_EQ(BattleAction::round(), 2);
    EXPECT_EQ(BattleAction::actIdx(), 4) << "on the action after the marker";
    EXPECT_FALSE(BattleAction::hasBattle());
    BattleAction::setHasBattle(true);
    BattleAction::resolveBattleData();
    // Reading an action leaves actIdx on it, so only next() moves past it.
    EXPECT_EQ(BattleAction::actIdx(), 4);
    EXPECT_EQ(BattleAction::battleType(), BattleAction::SKILL);
    EXPECT_EQ(BattleAction::skillId(), 3001);
    EXPECT_EQ(BattleAction::hurts().size(), 2u);
    next();
    BattleAction::resolveBattleData();
    EXPECT_EQ(reports, (std::vector<int32_t>{2, 3}));
    // The closing marker is element 5 of six. Passing it reports round 3 and puts actIdx on the
    // length, so nothing is left to read.
    EXPECT_EQ(BattleAction::actIdx(), BattleAction::length());
    EXPECT_FALSE(BattleAction::hasBattle());
    // A new replay of the list starts over; hasBattle is the scene's to set.
    BattleAction::initActionData(Json::parse("[[1], [0, [\"attack\", 0, 0], [0, 1]]]"));
    // Round 3 and position 6 from the first list are gone; without this a second replay would
    // begin past its end.
    EXPECT_EQ(BattleAction::round(), 0);
    EXPECT_EQ(BattleAction::actIdx(), 0);
    EXPECT_FALSE(BattleAction::hasBattle());
}

TEST_F(BattleActionTest, AListWithoutAThirdMarkerEndsAfterItsLastAction) {
    start(R"([[1], [0, ["attack", 0, 0], [0, 5]]])");
    BattleAction::resolveBattleData();
    next();
    // The list has two elements and the action was element 1, so the step lands on 2, the length.
    EXPECT_EQ(BattleAction::actIdx(), BattleAction::length());
    // Read past the end: nothing to show, the replay is over, no round report.
    BattleAction::resolveBattleData();
    EXPECT_FALSE(BattleAction::hasBattle());
    EXPECT_FALSE(BattleAction::hasAction());
    EXPECT_TRUE(reports.empty());
}

TEST_F(BattleActionTest, TheSkillIdChangesOnlyWithASkillAndTheSideIsExactlyAttack) {
    start(R"([[1], [0, ["attack", 0, 0, 99], [0, 1]], [0, ["attack", 0, 2, 4001], [[0, 1]]],
              [0, ["Attack", 0, 0], [0, 1]], [0, ["ATTACK", 0, 1, 5], [0, 1]],
              [0, [7, "1", "2", "4002"], [0, 1]]])");
    BattleAction::resolveBattleData();
    EXPECT_EQ(BattleAction::skillId(), 0) << "a normal blow reads no skill";
    // The id 4001 set by the first entry stays through the next two, which are no skills, even
    // though one of them carries a 5. Only the exact text "attack" means the own side: "Attack",
    // "ATTACK" and the number 7 all read as the other side.
    const std::vector<std::tuple<bool, int32_t, int32_t>> expected{
        {true, BattleAction::SKILL, 4001},
        {false, BattleAction::NORMAL, 4001},
        {false, BattleAction::CRIT, 4001},
        {false, BattleAction::SKILL, 4002}};
    for (const auto& [self, kind, skill] : expected) {
        next();
        BattleAction::resolveBattleData();
        EXPECT_EQ(BattleAction::isSelf(), self) << BattleAction::actIdx();
        EXPECT_EQ(BattleAction::battleType(), kind) << BattleAction::actIdx();
        EXPECT_EQ(BattleAction::skillId(), skill) << BattleAction::actIdx();
    }
    EXPECT_EQ(BattleAction::index(), 1) << "numbers as texts read as numbers";
}

TEST_F(BattleActionTest, AMarkerSentAsTextCounts) {
    start(R"([["1"], [0, ["attack", 2, 0], [2, 7]], ["1"], [0, ["attack", 0, 0], [0, 7]]])");
    BattleAction::resolveBattleData();
    EXPECT_EQ(BattleAction::round(), 1);
    EXPECT_EQ(BattleAction::index(), 2);
    next();
    BattleAction::resolveBattleData();
    // The first "1" only opens round 1. The second one raises the round and is reported, just as a
    // numeric marker would be.
    EXPECT_EQ(reports, std::vector<int32_t>{2});
}

// Lists outside the format neither crash nor stall the replay: a bad element reads as an action
// with nothing to show, and the walk reaches the end.
TEST_F(BattleActionTest, BadElementsShowNothingAndTheWalkEnds) {
    const char* lists[] = {"[]",
                           "[[1]]",
                           "[5]",
                           "[[]]",
                           "[[1], 7]",
                           "[[1], [2, 3]]",
                           "[[1], [0]]",
                           "[[1], [0, \"head\", [0, 1]]]",
                           "[[1], [0, [], []]]",
                           "[[1], [0, [\"attack\"], 5]]",
                           "[[1], null, [0, [\"attack\", 0, 0], [0, 1]]]",
                           "[[0, [\"attack\", 0, 0], [0, 1]], [1]]",
                           "[[1], [1], [1], [1], [1]]",
                           "{\"a\": 1}",
                           "\"text\"",
                           "null"};
    for (const char* list : lists) {
        // A fresh walk for each list, so that its finished flag and its count belong to this list
        // alone.
        BattleWalk walk;
        int32_t shown = 0;
        walk.run(Json::parse(list), [&] {
            if (BattleAction::hasAction()) {
                ++shown;
                EXPECT_TRUE(BattleAction::hurts().is_array()) << list;
            } else {
                // An element that cannot be read must clear the action before it: index -1 and
                // empty hurts, not the values left from the last good one.
                EXPECT_EQ(BattleAction::index(), -1) << list;
                EXPECT_TRUE(BattleAction::hurts().empty()) << list;
            }
        });
        EXPECT_TRUE(walk.finished) << list;
        // Bad elements may use up a step of the walk without having anything to show, so the two
        // counts need not be equal.
        EXPECT_LE(shown, walk.actionsShown) << list;
    }
}

TEST_F(BattleActionTest, TheSkillIdsAreThoseTheReaderWouldShowEachOnce) {
    // The ids are expected in the order of their first appearance, from both sides. In the first
    // list 3005 comes twice but is listed once, 12 belongs to a "defense" action, and the text
    // "40" reads as 40.
    const struct {
        const char* list;
        std::vector<int32_t> ids;
    } cases[] = {
        {"[[1], [0, [\"attack\", 0, 2, 3005], []], [0, [\"defense\", 1, 2, 12], []],"
         " [1], [0, [\"attack\", 2, 2, 3005], []], [0, [\"attack\", 2, 2, \"40\"], []]]",
         {3005, 12, 40}},
        // Normal and critical hits carry no skill, whatever follows their kind.
        {"[[1], [0, [\"attack\", 0, 0, 7], []], [0, [\"attack\", 0, 1, 8], []]]", {}},
        // Elements that are no action, or whose head is too short to name a skill.
        {"[[1, [\"attack\", 0, 2, 9]], [0, [\"attack\", 0, 2]], [0, \"head\"], [0], 5,"
         " [2, [\"attack\", 0, 2, 10]]]",
         {}},
        {"{\"a\": [0, [\"attack\", 0, 2, 3]]}", {}},
        {"null", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(BattleAction::skillIds(Json::parse(c.list)), c.ids);
    }
}

}  // namespace
}  // namespace game_test
