/*
 * Follows a single fighter through its life: setCardInfo fills it from a record and loads its
 * picture, and onHurt takes hit points away, floats the damage text and knocks the content back.
 * The picture arrives with the posted work and the movements with the loop's time, so each test
 * drives both by hand. Fallen fighters leave their index in one of two shared BattleManager lists,
 * chosen by the side given to the constructor.
 */
#include <gtest/gtest.h>

#include "FighterFixture.h"

namespace game_test {
namespace {

using game::managers::BattleManager;

class BattleCardItemTest : public FighterFixture {
protected:
    // The parent is compared as well, since a mark that exists but is not attached to the content
    // is not shown.
    bool marked(Fighter& f) { return f.failImg() && f.failImg()->parent() == f.content(); }
    // The mark above the plate and the banner; only the damage text of a hit goes over it.
    bool markOnTop(Fighter& f) {
        // A higher child index is drawn later and so lies on top. marked() goes first, because the
        // index means something only while the mark is a child of the content.
        auto* c = f.content();
        return marked(f) && c->getChildIndex(f.failImg()) > c->getChildIndex(f.qualityIcon());
    }
};

TEST_F(BattleCardItemTest, ARecordWithoutHitPointsShowsZeroWithoutTheMarkAndIsRecordedOnce) {
    auto f = platform::make<Fighter>(true);
    // The arguments are id, hit points, rarity and index: this fighter starts with 0 hit points at
    // index 3.
    auto vo = record(1001, 0, 2, 3);
    f->setCardInfo(vo.get());
    EXPECT_EQ(f->hpTxt()->text(), "0");
    EXPECT_FALSE(f->fail());
    EXPECT_FALSE(marked(*f));
    // Filling the card is enough to record the index. fail() and the mark wait for a hit.
    EXPECT_EQ(BattleManager::sfailCardIdxs, std::vector<int32_t>{3});
    EXPECT_TRUE(BattleManager::rfailCardIdxs.empty());
    // Hit again at 0: stays 0, the mark shows on top, the index is not recorded twice.
    f->onHurt(nullptr, 5);
    EXPECT_EQ(f->hpTxt()->text(), "0");
    EXPECT_TRUE(f->fail());
    EXPECT_TRUE(markOnTop(*f));
    EXPECT_EQ(BattleManager::sfailCardIdxs, std::vector<int32_t>{3});
}

TEST_F(BattleCardItemTest, AHitOfZeroFloatsItsTextAndKnocksBackWithoutACallback) {
    auto f = platform::make<Fighter>(true);
    auto vo = record(1001, 120);
    f->setCardInfo(vo.get());
    // No callback is needed, and a hit of 0 still plays in full: the text reads "-0" and the
    // content moves, while the hit points stay at 120.
    f->onHurt(nullptr, 0);
    EXPECT_EQ(f->hpTxt()->text(), "120");
    EXPECT_EQ(f->cutHpTf()->text(), "-0");
    EXPECT_EQ(f->cutHpTf()->parent(), f->content());
    EXPECT_DOUBLE_EQ(f->cutHpTf()->y(), 30);
    // One tick lasts 50. The content is out by 20 after the first and back at 0 after the second.
    loop().advance(50);
    EXPECT_DOUBLE_EQ(f->content()->y(), 20);
    loop().advance(50);
    EXPECT_DOUBLE_EQ(f->content()->y(), 0);
    run(1100);
    // The text has risen from 30 to -20 and then leaves the content, so it does not pile up over
    // later hits.
    EXPECT_EQ(f->cutHpTf()->parent(), nullptr);
    EXPECT_DOUBLE_EQ(f->cutHpTf()->y(), -20);
    EXPECT_FALSE(f->knockingBack());
}

TEST_F(BattleCardItemTest, TheKnockBackMovesAwayFromTheOtherSideAndCallsBackAtTheSixthTick) {
    for (bool self : {true, false}) {
        SCOPED_TRACE(self);
        auto f = platform::make<Fighter>(self);
        auto vo = record(1001, 100);
        f->setCardInfo(vo.get());
        int done = 0;
        f->onHurt([&] { ++done; }, 130);
        // 130 damage against 100 hit points stops at 0 and does not show -30.
        EXPECT_EQ(f->hpTxt()->text(), "0");
        loop().advance(50);
        // Positive y points down the screen. The own side stands below and is pushed down, the
        // rival above is pushed up.
        EXPECT_DOUBLE_EQ(f->content()->y(), self ? 20 : -20);
        loop().advance(200);
        // 250 have passed, which is five ticks. The next 50 complete the sixth and bring the
        // callback, and the further 500 must not repeat it.
        EXPECT_EQ(done, 0);
        loop().advance(50);
        EXPECT_EQ(done, 1);
        loop().advance(500);
        EXPECT_EQ(done, 1);
        EXPECT_EQ((self ? BattleManager::sfailCardIdxs : BattleManager::rfailCardIdxs),
                  std::vector<int32_t>{0});
    }
}

TEST_F(BattleCardItemTest, AHitDuringAKnockBackEndsTheRunningOneFirst) {
    auto f = platform::make<Fighter>(true);
    auto vo = record(1001, 100);
    f->setCardInfo(vo.get());
    std::vector<int> done;
    f->onHurt([&] { done.push_back(1); }, 10);
    loop().advance(50);                         // knocked back by 20
    f->onHurt([&] { done.push_back(2); }, -7);  // a damage below 0 counts as 0
    // The second hit calls the first callback at once and puts the content back to 0 before it
    // starts its own run. Otherwise the first caller would never hear back, or the new movement
    // would start from an offset of 20.
    EXPECT_EQ(done, std::vector<int>{1});
    EXPECT_DOUBLE_EQ(f->content()->y(), 0);
    // Only the first hit counts: 100 minus 10 is 90. Taken as it stands, -7 would have healed the
    // fighter to 97.
    EXPECT_EQ(f->hpTxt()->text(), "90");
    EXPECT_EQ(f->cutHpTf()->text(), "-0");
    loop().advance(300);
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
    EXPECT_DOUBLE_EQ(f->content()->y(), 0);
}

TEST_F(BattleCardItemTest, TheNumberShowsOnceThePictureIsShownAndFollowsTheIndex) {
    auto f = platform::make<Fighter>(false);
    auto vo = record(1002, 50, 4, 2);
    int loaded = 0;
    f->loadOverFun = [&] { ++loaded; };
    f->setCardInfo(vo.get());
    // The number waits for the picture, so it is still empty although the record already carries
    // index 2. After the posted work it shows 3, the index plus one.
    EXPECT_EQ(f->numTf()->text(), "");
    loop().runPosted();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(f->numTf()->text(), "3");
    EXPECT_NE(f->texture(), nullptr);
    EXPECT_EQ(asked, std::vector<std::string>{"card_1002"});
    f->setIndex(3);
    EXPECT_EQ(f->numTf()->text(), "4");
    // setIndex writes through to the record, so the two never disagree.
    EXPECT_EQ(vo->index, 3);
    EXPECT_EQ(f->qualityIcon()->texture(), texture("u_scbannerA").get());
}

TEST_F(BattleCardItemTest, AFailedPictureCountsAsLoaded) {
    faulty.insert("card_1003");
    auto f = platform::make<Fighter>(true);
    auto vo = record(1003, 50, 1, 0);
    int loaded = 0;
    f->loadOverFun = [&] { ++loaded; };
    f->setCardInfo(vo.get());
    loop().runPosted();
    // A side that loads its fighters one after another depends on this call, so it has to come
    // after a failure too. The number appears as well, over a card without a texture.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(f->numTf()->text(), "1");
    EXPECT_EQ(f->texture(), nullptr);
}

TEST_F(BattleCardItemTest, ARarityWithoutALetterKeepsTheBanner) {
    auto f = platform::make<Fighter>(true);
    auto vo = record(1001, 50, 3);
    f->setCardInfo(vo.get());
    auto* banner = f->qualityIcon()->texture();
    EXPECT_EQ(banner, texture("u_scbannerB").get());
    // Rarity 3 has set banner B. These values lie outside those with a letter, so the texture from
    // the last valid rarity stays.
    for (int32_t rarity : {0, 5, -1}) {
        auto other = record(1001, 50, rarity);
        f->setCardInfo(other.get());
        EXPECT_EQ(f->qualityIcon()->texture(), banner) << rarity;
    }
}

TEST_F(BattleCardItemTest, TheFrameFollowsTheSideAndItsBackgroundIsCachedOnce) {
    auto self = platform::make<Fighter>(true);
    auto rival = platform::make<Fighter>(false);
    auto again = platform::make<Fighter>(true);
    EXPECT_EQ(self->battleCard()->cBg()->texture(), texture("b_bgr01").get());
    EXPECT_EQ(rival->battleCard()->cBg()->texture(), texture("b_bgb01").get());
    EXPECT_DOUBLE_EQ(self->battleCard()->cBg()->scaleX(), 0.85);
    EXPECT_TRUE(game::tools::ImageCache::hasImage("b_bgr01"));
    // The cached picture is shared, but each fighter has a display object of its own, since one
    // object can have only one parent.
    EXPECT_NE(again->battleCard()->cBg(), self->battleCard()->cBg());
    EXPECT_NEAR(again->battleCard()->cBg()->height(), 96, 1);
    EXPECT_EQ(rival->hpBg()->texture(), texture("b_bgb02").get());
    EXPECT_DOUBLE_EQ(rival->hpBg()->y(), 81);
    EXPECT_DOUBLE_EQ(rival->hpTxt()->x(), -15);
}

}  // namespace
}  // namespace game_test
