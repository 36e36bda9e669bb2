#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/cardInfo/CardInfoFixture.h"
#include "game/gameScene/cardInfo/RolePan.h"

namespace game_test {
namespace {

using game::gameScene::cardInfo::RolePan;
using game::items::CardHeadIcon;
using Strings = std::vector<std::string>;

class RolePanTest : public CardInfoFixture {
protected:
    // What each head shows: the card's template id or "+", and "*" on the boxed one.
    static Strings heads(const RolePan& pan) {
        Strings result;
        for (int i = 0; pan.getCurrHead(i); ++i) {
            CardHeadIcon* head = pan.getCurrHead(i);
            std::string s = head->vo()       ? std::to_string(head->vo()->cardId)
                            : head->cardId() ? std::to_string(head->cardId())
                                             : "+";
            if (head->selBox() && head->selBox()->visible()) s += "*";
            result.push_back(s);
        }
        return result;
    }
    void TearDown() override {
        // A tapped head stays registered for touches until it is disposed.
        for (auto& pan : mPans) pan->dispose();
        mPans.clear();
        CardInfoFixture::TearDown();
    }
    RolePan* strip(platform::Function callBack = nullptr, bool showBg = true) {
        mPans.push_back(platform::make<RolePan>(callBack, showBg));
        mPans.back()->setY(40);
        root()->addChild(mPans.back().get());
        return mPans.back().get();
    }
    std::vector<platform::Ref<RolePan>> mPans;
    std::vector<std::string> taps;
};

TEST_F(RolePanTest, OneHeadPerOpenPlaceBetweenTheArrows) {
    player(10, {11, 12, 13});
    auto* pan = strip();
    pan->addHeadData();
    EXPECT_EQ(heads(*pan), (Strings{"11", "12", "13", "+", "+"}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pan->getCurrHead(i)->scaleX(), 0.9);
        EXPECT_EQ(pan->getCurrHead(i)->scaleY(), 0.9);
    }
    EXPECT_EQ(pan->_totalCard, 5);
    ASSERT_NE(pan->framePicture(), nullptr);
    EXPECT_EQ(pan->getChildIndex(pan->framePicture()), 0);
    EXPECT_EQ(pan->leftImg()->x(), 15);
    EXPECT_EQ(pan->leftImg()->y(), 50);
    EXPECT_EQ(pan->rightImg()->x(), 560);
    EXPECT_EQ(pan->rightImg()->scaleX(), -1);
    EXPECT_EQ(pan->getChildIndex(pan->iconList.get()), pan->numChildren() - 1);
    EXPECT_EQ(pan->iconList->x(), 80);
    EXPECT_EQ(pan->iconList->width(), 430);
    // Without the frame the arrows come first.
    EXPECT_EQ(strip(nullptr, false)->framePicture(), nullptr);

    // After a line-up change the filled places show their new cards; empty heads stay.
    game::managers::FightingTeamManager::gi().setData(
        Json{{"cardId1", 14}, {"cardId2", 12}, {"cardId3", 11}, {"cardId4", 15}});
    pan->updataHeadList();
    EXPECT_EQ(heads(*pan), (Strings{"14", "12", "11", "15", "+"}));
}

TEST_F(RolePanTest, SelectingMovesTheBoxAndScrollsOnlyWhenAsked) {
    player(10, {11, 12, 13});
    auto* pan = strip();
    pan->addHeadData();
    loop().runFrames(2);
    pan->selectRole(1, true);
    EXPECT_EQ(heads(*pan), (Strings{"11", "12*", "13", "+", "+"}));
    pan->selectRole(3, false);
    EXPECT_EQ(heads(*pan), (Strings{"11", "12", "13", "+*", "+"}));
    loop().advance(1500);
    EXPECT_EQ(pan->iconList->horizontalScrollPosition(), 0);
    // Scrolling to the last head takes one second.
    pan->selectRole(4, true);
    loop().advance(500);
    const double halfway = pan->iconList->horizontalScrollPosition();
    loop().advance(600);
    const double end = pan->iconList->horizontalScrollPosition();
    EXPECT_GT(halfway, 0);
    EXPECT_GT(end, halfway);
    EXPECT_EQ(end, pan->iconList->maxHorizontalScrollPosition());
    // A place without a head changes nothing.
    pan->selectRole(9, true);
    pan->selectRole(-1, false);
    EXPECT_EQ(heads(*pan), (Strings{"11", "12", "13", "+", "+*"}));
}

TEST_F(RolePanTest, EveryTapMovesTheBoxThenReports) {
    player(10, {11, 12, 13});
    RolePan* pan = nullptr;
    pan = strip(platform::Function(
        [&](int32_t index) { taps.push_back(std::to_string(index) + ":" + heads(*pan)[index]); }));
    pan->addHeadData();
    loop().runFrames(2);
    tap(pan->getCurrHead(2));
    EXPECT_EQ(taps, (Strings{"2:13*"}));
    // Paged away from the outside, the same head still answers.
    pan->selectRole(0, false);
    tap(pan->getCurrHead(2));
    tap(pan->getCurrHead(2));
    tap(pan->getCurrHead(1));
    EXPECT_EQ(taps, (Strings{"2:13*", "2:13*", "2:13*", "1:12*"}));
    // A strip without a callback only moves the box.
    auto* quiet = strip();
    quiet->addHeadData();
    loop().runFrames(2);
    tap(quiet->getCurrHead(1));
    EXPECT_EQ(heads(*quiet), (Strings{"11", "12*", "13", "+", "+"}));
}

TEST_F(RolePanTest, NewPlacesAndOtherPlayersHeads) {
    player(1, {11});
    auto* pan = strip();
    pan->addHeadData();
    EXPECT_EQ(heads(*pan), (Strings{"11", "+"}));
    pan->checkShowAddCard();
    EXPECT_EQ(pan->_totalCard, 2);
    // Two levels of places at once: a head for each.
    game::managers::UserInfo::gi().level = 30;
    pan->checkShowAddCard();
    EXPECT_EQ(heads(*pan), (Strings{"11", "+", "+", "+", "+", "+", "+", "+"}));
    EXPECT_EQ(pan->_totalCard, 8);
    EXPECT_EQ(pan->getCurrHead(7)->scaleX(), 0.9);
    // A card placed on a head; a place without a head or a null card changes nothing.
    pan->changeCardHead(game::managers::CardManager::gi().getAUserCardVo(140), 1);
    pan->changeCardHead(game::managers::CardManager::gi().getAUserCardVo(150), 8);
    pan->changeCardHead(nullptr, 2);
    EXPECT_EQ(heads(*pan), (Strings{"11", "14", "+", "+", "+", "+", "+", "+"}));

    auto* rival = strip(nullptr, false);
    rival->addViewData({11, 12, 13, 14, 15, 16});
    rival->addViewData({17, 18, 11, 12});
    EXPECT_EQ(heads(*rival), (Strings{"17", "18", "11", "12"}));
    EXPECT_EQ(rival->hArr().size(), 6u);
    EXPECT_EQ(rival->_totalCard, 4);
    EXPECT_EQ(rival->getCurrHead(0)->scaleX(), 1);
    EXPECT_EQ(rival->getCurrHead(1)->pan()->texture(), picture("u_StoneframeD").get());
}

}  // namespace
}  // namespace game_test
