/*
 * Exercises one side's row of fighters from its records to the end of its entry. The tests hand
 * setData a list made by side(), run the posted work once per picture so that the loads finish one
 * by one, and then look at useCards or start the entry with moveCard and let time pass. The place
 * table is checked directly on BattleCardPosition, and the layer tests then expect places from
 * that same table. The fighters are pooled, so several tests fill one layer more than once.
 */
#include <gtest/gtest.h>

#include <utility>

#include "FighterFixture.h"
#include "game/gameScene/battle/BatPersonLayer.h"
#include "game/gameScene/battle/manager/BattleCardPosition.h"

namespace game_test {
namespace {

using game::gameScene::battle::BatPersonLayer;
using game::gameScene::battle::manager::BattleCardPosition;
using Places = std::vector<std::pair<int32_t, int32_t>>;

class BatPersonLayerTest : public FighterFixture {
protected:
    // The last argument of record is the index, and it counts down from 9 on purpose: three
    // records start as 9, 8 and 7. A test that then finds 0, 1 and 2 knows that the layer numbered
    // them itself.
    std::vector<platform::Ref<Record>> side(int32_t n, int32_t firstId = 2001) {
        std::vector<platform::Ref<Record>> list;
        for (int32_t i = 0; i < n; ++i) list.push_back(record(firstId + i, 100, 1, 9 - i));
        return list;
    }
    // Reads the resting places posX and posY, not the current x and y, so the result does not
    // depend on how far an entry has moved the fighters.
    static Places places(const BatPersonLayer& layer) {
        Places out;
        for (auto& f : layer.useCards()) out.emplace_back(f->posX, f->posY);
        return out;
    }
    int layOvers = 0;
    // Call this before moveCard, so that the end of the entry is counted. The count is kept in the
    // fixture and adds up over several entries of one test.
    void count(BatPersonLayer& layer) {
        layer.addEventListener(BatPersonLayer::LAY_OVER, [this] { ++layOvers; });
    }
};

TEST_F(BatPersonLayerTest, ThePlacesOfEveryCountOnBothSides) {
    struct Case {
        int32_t m;
        Places player, rival;
    };
    // Up to five fighters stand in one row. From six on, the first four form the upper row and the
    // rest the lower one. The rival places keep the player's x and lie higher by a fixed step: 180
    // up to five fighters (480 becomes 300) and 170 from six on (690 becomes 520).
    const std::vector<Case> cases{
        {1, {{260, 480}}, {{260, 300}}},
        {2, {{156, 480}, {356, 460}}, {{156, 300}, {356, 280}}},
        {3, {{116, 480}, {266, 460}, {416, 440}}, {{116, 300}, {266, 280}, {416, 260}}},
        {4,
         {{50, 490}, {190, 450}, {330, 450}, {470, 490}},
         {{50, 310}, {190, 270}, {330, 270}, {470, 310}}},
        {5,
         {{10, 500}, {135, 460}, {260, 500}, {385, 460}, {510, 500}},
         {{10, 320}, {135, 280}, {260, 320}, {385, 280}, {510, 320}}},
        {6,
         {{90, 320}, {200, 300}, {310, 280}, {420, 260}, {140, 690}, {250, 670}},
         {{90, 150}, {200, 130}, {310, 110}, {420, 90}, {140, 520}, {250, 500}}},
        {7,
         {{90, 320}, {200, 300}, {310, 280}, {420, 260}, {140, 690}, {250, 670}, {360, 650}},
         {{90, 150}, {200, 130}, {310, 110}, {420, 90}, {140, 520}, {250, 500}, {360, 480}}},
        {8,
         {{90, 320},
          {200, 300},
          {310, 280},
          {420, 260},
          {140, 690},
          {250, 670},
          {360, 650},
          {470, 630}},
         {{90, 150},
          {200, 130},
          {310, 110},
          {420, 90},
          {140, 520},
          {250, 500},
          {360, 480},
          {470, 460}}},
    };
    for (const auto& c : cases) {
        for (bool self : {true, false}) {
            SCOPED_TRACE(testing::Message() << "M " << c.m << (self ? " player" : " rival"));
            Places got;
            for (int32_t i = 0; i < c.m; ++i) {
                int32_t x = 0, y = 0;
                // The place depends on the count as well as on the position: fighter 0 of the
                // player's side stands at x 260 when alone, but at x 10 in a row of five.
                BattleCardPosition::placeOf(i, c.m, self, x, y);
                got.emplace_back(x, y);
            }
            EXPECT_EQ(got, self ? c.player : c.rival);
        }
    }
    EXPECT_EQ(BattleCardPosition::getBatCardMoveY(true, 8, 5), 740);
    EXPECT_EQ(BattleCardPosition::getBatCardMoveY(false, 8, 2), 100);
    EXPECT_EQ(BattleCardPosition::getBatCardMoveY(true, 3, 2), 750);
}

TEST_F(BatPersonLayerTest, ASideLoadsInOrderOnTheLargerSidesRowAndNumbersFromZero) {
    auto layer = platform::make<BatPersonLayer>(true);
    int loaded = 0;
    layer->loadOver = [&] { ++loaded; };
    auto records = side(3);
    // The last argument is the size of the larger side. Three fighters against five take the first
    // three places of the row of five, so that both sides line up.
    layer->setData(records, 1, 5);
    // Only the first picture is asked for at once. The next request follows when the one before it
    // is done, which is why each runPosted below brings one fighter further.
    EXPECT_EQ(asked, std::vector<std::string>{"card_2001"});
    loop().runPosted();
    loop().runPosted();
    loop().runPosted();
    EXPECT_EQ(asked, (std::vector<std::string>{"card_2001", "card_2002", "card_2003"}));
    // loadOver reports the whole side once, not each picture.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(places(*layer), (Places{{10, 500}, {135, 460}, {260, 500}}));
    for (int32_t i = 0; i < 3; ++i) {
        // The 9, 8 and 7 from side() are overwritten in the records themselves. The number shown
        // is the index plus one.
        EXPECT_EQ(records[static_cast<size_t>(i)]->index, i);
        EXPECT_EQ(layer->useCards()[static_cast<size_t>(i)]->numTf()->text(),
                  std::to_string(i + 1));
        EXPECT_DOUBLE_EQ(layer->useCards()[static_cast<size_t>(i)]->pivotX(), 36);
    }
}

TEST_F(BatPersonLayerTest, AFailedPictureDoesNotStopTheSide) {
    // The middle picture fails, so the chain has to go on from a failure: the third picture is
    // still asked for and loadOver still comes once.
    faulty.insert("card_2002");
    auto layer = platform::make<BatPersonLayer>(false);
    int loaded = 0;
    layer->loadOver = [&] { ++loaded; };
    layer->setData(side(3), 1, 3);
    for (int i = 0; i < 3; ++i) loop().runPosted();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(BatPersonLayerTest, TheEntryEndsWithOneLayOverAndEveryoneInPlace) {
    auto layer = platform::make<BatPersonLayer>(true);
    count(*layer);
    layer->setData(side(8), 1, 8);
    for (int i = 0; i < 8; ++i) loop().runPosted();
    layer->moveCard();
    // The entry starts from below: fighter 0 of eight rests at y 320 but is set to 970, already
    // visible, before any time has passed.
    EXPECT_DOUBLE_EQ(layer->useCards()[0]->y(), 970);
    EXPECT_TRUE(layer->useCards()[0]->visible());
    // The two runs bracket the end of the entry: no report after 1490, exactly one by 2490. A
    // report for each fighter would give eight.
    run(1490);
    EXPECT_EQ(layOvers, 0);
    run(1000);
    EXPECT_EQ(layOvers, 1);
    for (auto& f : layer->useCards()) EXPECT_DOUBLE_EQ(f->y(), f->posY);
    // A second entry reports again, once.
    layer->moveCard();
    run(2500);
    EXPECT_EQ(layOvers, 2);
}

TEST_F(BatPersonLayerTest, ClearingTheFieldDuringTheEntryStopsIt) {
    auto layer = platform::make<BatPersonLayer>(false);
    count(*layer);
    layer->setData(side(2), 1, 2);
    loop().runPosted();
    loop().runPosted();
    layer->moveCard();
    run(500);
    layer->destory();
    // Read after destory, so the comparison below shows that no leftover tween moves the fighter
    // during the next 3000.
    const double y = layer->useCards()[1]->y();
    run(3000);
    EXPECT_EQ(layOvers, 0);
    EXPECT_DOUBLE_EQ(layer->useCards()[1]->y(), y);
    // The fighter is parked at x 740, beyond the largest x of the place table, 510, and hidden. It
    // stays in useCards.
    EXPECT_DOUBLE_EQ(layer->useCards()[1]->x(), 740);
    EXPECT_FALSE(layer->useCards()[1]->visible());
}

TEST_F(BatPersonLayerTest, ThePoolGrowsOnlyWhenNeededAndRoundTwoRenumbers) {
    auto layer = platform::make<BatPersonLayer>(true);
    layer->setData(side(5), 1, 5);
    for (int i = 0; i < 5; ++i) loop().runPosted();
    // A copy, not a reference: it keeps the first five fighters for comparison after the layer's
    // own pool has grown.
    auto pool = layer->pool();
    layer->setData(side(2, 3001), 1, 2);
    for (int i = 0; i < 2; ++i) loop().runPosted();
    EXPECT_EQ(layer->pool(), pool);
    EXPECT_EQ(layer->useCards()[1], pool[1]);
    // A smaller side takes fighters from the front of the pool. The ones left over are kept but
    // hidden, or they would stand in the new row.
    EXPECT_FALSE(pool[4]->visible());
    layer->setData(side(6, 4001), 1, 6);
    // Six are needed and five exist, so one is added and the earlier ones keep their positions in
    // the pool.
    EXPECT_EQ(layer->pool().size(), 6u);
    EXPECT_EQ(layer->pool()[0], pool[0]);
    for (int i = 0; i < 6; ++i) loop().runPosted();

    // Round 2: the survivors 3 and 5 against a larger rival side of four.
    layer->layoutBattleCard({layer->useCards()[3], layer->useCards()[5]}, 4);
    // Two survivors against four take the first two places of the row of four. Their old indexes 3
    // and 5 become 0 and 1, in the fighter, in its record and in the number shown.
    EXPECT_EQ(places(*layer), (Places{{50, 490}, {190, 450}}));
    EXPECT_EQ(layer->useCards()[0]->index(), 0);
    EXPECT_EQ(layer->useCards()[0]->numTf()->text(), "1");
    EXPECT_EQ(layer->useCards()[1]->numTf()->text(), "2");
    EXPECT_EQ(layer->useCards()[1]->bcardVO()->index, 1);
}

TEST_F(BatPersonLayerTest, AnEmptySideIsRefused) {
    auto layer = platform::make<BatPersonLayer>(true);
    int loaded = 0;
    layer->loadOver = [&] { ++loaded; };
    layer->setData({}, 1, 3);
    loop().runPosted();
    // An empty side never calls loadOver, even though the larger side is given as 3, so nobody may
    // wait for that call after passing an empty list.
    EXPECT_EQ(loaded, 0);
    EXPECT_TRUE(layer->useCards().empty());
    EXPECT_TRUE(layer->pool().empty());
}

}  // namespace
}  // namespace game_test
