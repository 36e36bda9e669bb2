/*
 * Drives the show that follows a draw: first the roulette of gift fragments alone, then the result
 * pan that contains it. Callbacks only raise counters, so the tests see when a stage is over and
 * start the next one themselves. For the pan the order is setData, the wait for the card's face,
 * playShow, and with a gift the roulette, after which the buttons appear. Picture loaders are
 * held, so a picture arrives or fails only when a test says so, and time passes only through
 * loop().advance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RecruitFixture.h"
#include "game/gameScene/store/recruit/RecruitResultPan.h"
#include "game/gameScene/store/recruit/RecruitShadowGifts.h"

namespace game_test {
namespace {

using game::gameScene::store::recruit::RecruitReply;
using game::gameScene::store::recruit::RecruitResultPan;
using game::gameScene::store::recruit::RecruitShadowGifts;

class RecruitShadowGiftsTest : public RecruitFixture {
protected:
    // The fixture's gifts member keeps the roulette alive behind the raw pointer. It has to be
    // called before run(), which works on that member.
    RecruitShadowGifts* roulette() {
        gifts = platform::make<RecruitShadowGifts>(nullptr, platform::Function([this] { ++over; }));
        return show(gifts, 40, 400);
    }
    // Runs 50 ms ticks until the roulette ends; the tick it ended on, and the cell it landed on.
    std::pair<int, int32_t> run() {
        // The caller must set over to 0 first, or the loop returns on tick 1. The end is tested
        // before the highlight is read, so landed keeps the last cell seen before the ending tick.
        // A tick of -1 means that the roulette had not stopped after 200 ticks, which is 10
        // seconds.
        gifts->startRound();
        int32_t landed = -1;
        for (int tick = 1; tick <= 200; ++tick) {
            loop().advance(50);
            if (over) return {tick, landed};
            // The highlighted cell while holding is where it landed.
            for (size_t i = 0; i < gifts->cards().size(); ++i)
                if (gifts->cards()[i].get() == gifts->highlighted())
                    landed = static_cast<int32_t>(i);
        }
        return {-1, landed};
    }

    platform::Ref<RecruitShadowGifts> gifts;
    int over = 0;
};

TEST_F(RecruitShadowGiftsTest, TheHighlightRunsThreeRoundsLandsOnTheGiftAndShowsIt) {
    struct Case {
        std::vector<int32_t> ids;
        int32_t gift;
        int endTick;
        int32_t cell;
        const char* why;
    };
    // Three rounds of six cells take 18 ticks, and the landing adds the cell's index + 1: cell 2
    // gives 18 + 3 = 21. The hold lasts 11 ticks more, so the end comes on tick 30 + cell. A gift
    // that is not in the ring lands on cell 0.
    const Case cases[] = {
        {{1001, 1002, 1003, 1004, 1005, 1006}, 1003, 32, 2, "the third card: lands on tick 21"},
        {{1003, 1002, 1001, 1004, 1005, 1006}, 1003, 30, 0, "the first card: lands on tick 19"},
        {{1001, 1002, 1004, 1005, 1006, 1007}, 1003, 30, 0, "a gift missing from the ring"},
        {{1001, 1002}, 1002, 31, 1, "two ids repeat around the ring"},
    };
    // One roulette serves all the cases, so setData must also undo the end of the round before:
    // the ring comes back and the plate goes.
    roulette();
    for (const auto& c : cases) {
        over = 0;
        gifts->setData(c.ids, c.gift, 2);
        EXPECT_TRUE(gifts->ring()->visible());
        EXPECT_FALSE(gifts->plate()->visible());
        ASSERT_EQ(gifts->cards().size(), 6u) << c.why;
        // The ring has six cells whatever the number of ids. With two ids the last cell takes
        // ids[5 % 2], the second one.
        EXPECT_EQ(gifts->cards()[5]->cardId(), c.ids[5 % c.ids.size()]) << c.why;
        const auto [tick, cell] = run();
        EXPECT_EQ(tick, c.endTick) << c.why;
        EXPECT_EQ(cell, c.cell) << c.why;
        EXPECT_EQ(over, 1) << c.why;
        EXPECT_FALSE(gifts->running());
        EXPECT_FALSE(gifts->ring()->visible());
        EXPECT_TRUE(gifts->plate()->visible());
        // The plate names the gift itself, not the card in the cell where the highlight stopped;
        // the two differ when the gift is missing from the ring.
        EXPECT_EQ(gifts->nameTf()->text(), "将" + std::to_string(c.gift) + "魂魄");
        EXPECT_EQ(gifts->numTf()->text(), "2个");
    }
    // The fourth cell is at x 250 rather than back at 0, so the cells do not begin a new row from
    // the left.
    EXPECT_EQ(gifts->cards()[0]->x(), 0);
    EXPECT_EQ(gifts->cards()[3]->x(), 250);
    EXPECT_EQ(gifts->cards()[3]->y(), 116);
}

class RecruitResultPanTest : public RecruitFixture {
protected:
    void SetUp() override {
        RecruitFixture::SetUp();
        // Card 1001 is owned; the others are fragments' templates.
        game::managers::CardManager::gi().addAUserCadVo(
            platform::Json{{"cid", 77}, {"cardId", 1001}, {"level", 1}});
        pan = platform::make<RecruitResultPan>(platform::Function([this] { ++left; }),
                                               platform::Function([this] { ++right; }), nullptr,
                                               platform::Function([this] { ++bgOver; }));
        pan->loadOver = platform::Function([this] { ++faces; });
        pan->showOver = platform::Function([this] { ++ended; });
        windowLayer->addChild(pan.get());
    }
    // The background's loader is the first one made.
    HeldLoader* bgLoader() { return loaders.front().get(); }
    // loadOver only counts here, so the show has to be started by hand. The faces must have been
    // waited for before this is called.
    void reveal() {
        pan->playShow();
        loop().advance(3100);  // the tween's delay and its two seconds
    }

    platform::Ref<RecruitResultPan> pan;
    int left = 0, right = 0, bgOver = 0, faces = 0, ended = 0;
};

TEST_F(RecruitResultPanTest, AFailedBackgroundStillStacksTheShowAndACardGrowsToItsButtons) {
    // A failed background must still report that it is done and put the result group in its place,
    // or the draw could not be shown.
    bgLoader()->fail();
    EXPECT_EQ(bgOver, 1);
    EXPECT_EQ(pan->result()->parent(), pan.get());
    EXPECT_EQ(pan->getChildIndex(pan->result()), 3);

    pan->setData(1001, 1, "card", std::nullopt);
    EXPECT_TRUE(pan->doorImg()->visible());
    EXPECT_TRUE(pan->xwImg()->visible());
    EXPECT_EQ(pan->result()->scaleX(), 0);
    EXPECT_TRUE(pan->combInfo()->visible());
    EXPECT_FALSE(pan->numTf()->visible());
    EXPECT_FALSE(pan->iconImg()->visible());
    EXPECT_EQ(pan->leftBtn()->text(), "武将列表");
    // The face's picture fails to arrive: the show starts all the same.
    EXPECT_EQ(faces, 0);
    // The face's loader is never completed, so only the time limit can raise the counter; the
    // extra 100 ms carry the clock past it.
    loop().advance(RecruitResultPan::FACE_WAIT_SECONDS * 1000 + 100);
    EXPECT_EQ(faces, 1);
    reveal();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(pan->doorImg()->visible());
    EXPECT_FALSE(pan->xwImg()->visible());
    EXPECT_EQ(pan->result()->scaleX(), 1);
    EXPECT_EQ(pan->result()->y(), 0);
    EXPECT_TRUE(pan->leftBtn()->visible());
    EXPECT_TRUE(pan->rightBtn()->visible());
    EXPECT_EQ(pan->leftBtn()->y(), 820);
    tapOn(pan->rightBtn());
    EXPECT_EQ(right, 1);

    // The next draw is fragments, with a gift: reused parts, the group up by 90, the buttons
    // at 936 once the roulette has stopped.
    const RecruitReply::Gift gift{{1002, 1003, 1004, 1005, 1006, 1007}, 1004, 3};
    // The gift 1004 is in the third cell, so its roulette ends on tick 32, which is 1600 ms after
    // it starts. The advance of 30 * 50 + 150 = 1650 ms further down covers that.
    pan->setData(1002, 6, "shadow", gift);
    EXPECT_FALSE(pan->leftBtn()->visible());
    EXPECT_FALSE(pan->combInfo()->visible());
    EXPECT_TRUE(pan->numTf()->visible());
    EXPECT_EQ(pan->numTf()->text(), "6");
    EXPECT_TRUE(pan->iconImg()->visible());
    EXPECT_EQ(pan->leftBtn()->text(), "魂魄列表");
    loop().advance(RecruitResultPan::FACE_WAIT_SECONDS * 1000 + 100);
    EXPECT_EQ(faces, 2);
    reveal();
    EXPECT_EQ(pan->result()->y(), -90);
    ASSERT_NE(pan->shGifts(), nullptr);
    EXPECT_TRUE(pan->shGifts()->visible());
    EXPECT_TRUE(pan->shGifts()->running());
    EXPECT_FALSE(pan->leftBtn()->visible()) << "the buttons wait for the roulette";
    loop().advance(30 * 50 + 150);
    EXPECT_TRUE(pan->leftBtn()->visible());
    EXPECT_EQ(pan->leftBtn()->y(), 936);
    EXPECT_EQ(pan->rightBtn()->y(), 936);
    tapOn(pan->leftBtn());
    EXPECT_EQ(left, 1);

    // A draw without a gift hides the roulette again.
    pan->setData(1003, 4, "shadow", std::nullopt);
    EXPECT_FALSE(pan->shGifts()->visible());
    EXPECT_EQ(pan->leftBtn()->y(), 820);
}

// A draw's data that comes while the show before is still under way: the show still comes to
// rest at the left edge.
TEST_F(RecruitResultPanTest, ADrawShownDuringTheShowBeforeRestsWhereAShowRests) {
    bgLoader()->fail();
    pan->setData(1001, 1, "card", std::nullopt);
    loop().advance(RecruitResultPan::FACE_WAIT_SECONDS * 1000 + 100);
    pan->playShow();
    // Halfway through the 3100 ms that reveal() allows, so the group has not reached x 0 yet. The
    // check that follows makes sure of this, as the test would prove nothing with a show already
    // at rest.
    loop().advance(1500);  // the show is on its way in
    EXPECT_NE(pan->result()->x(), 0);
    // The tween under way must not go on moving the group, nor may the next show take the halfway
    // position as its resting place.
    pan->setData(1003, 4, "shadow", std::nullopt);
    loop().advance(RecruitResultPan::FACE_WAIT_SECONDS * 1000 + 100);
    reveal();
    EXPECT_EQ(pan->result()->x(), 0);
    EXPECT_EQ(pan->result()->y(), 0);
    EXPECT_EQ(pan->result()->scaleX(), 1);
}

TEST_F(RecruitResultPanTest, TheBackgroundFillsTheMarginsOfAWideScreen) {
    // The width is 640 + 2 * 40 = 720, and x -40 puts the left margin outside the stage's own
    // area. The values are set after the pan was built, so they must be read no earlier than when
    // the picture arrives.
    game::Global::stageSpaceW = 40;
    game::Global::stageAllWidth = 720;
    bgLoader()->complete();
    EXPECT_EQ(bgOver, 1);
    EXPECT_EQ(pan->bbg()->width(), 720);
    EXPECT_EQ(pan->bbg()->x(), -40);
    EXPECT_EQ(pan->bbg()->y(), 0);
}

}  // namespace
}  // namespace game_test
