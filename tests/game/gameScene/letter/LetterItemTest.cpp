/*
 * Checks a single mail row without the scene: when it offers its collect button, what a press
 * hands to the handler, and how the button goes and comes back. A press takes the button off at
 * once, and only a new setItemData with a collectable notice shows it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MailFixture.h"

namespace game_test {
namespace {

class LetterItemTest : public MailFixture {
protected:
    platform::Ref<LetterItem> shownRow(platform::Function fun) {
        auto row = platform::make<LetterItem>(std::move(fun));
        root()->addChild(row.get());
        return row;
    }
};

TEST_F(LetterItemTest, OnlyAnUncollectedRewardNoticeOffersCollecting) {
    auto row = shownRow({});
    struct Case {
        Json type;
        Json isRead;
        bool offered;
    };
    // Only type 0 with is_read 0 is offered; null or "x" is not taken for 0. The row is refilled
    // case by case, so each fill also has to undo the one before.
    const std::vector<Case> cases{{0, 0, true},       {"0", 0, true}, {0, 1, false},
                                  {1, 0, false},      {2, 0, false},  {Json(), 0, false},
                                  {0, Json(), false}, {0, "x", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.dump() + " " + c.isRead.dump());
        row->setItemData(notice(7, c.type, c.isRead), 3);
        EXPECT_EQ(row->collectShown(), c.offered);
        EXPECT_EQ(row->infoTf()->text(), "notice 7");
        EXPECT_EQ(row->letterId(), 7);
        EXPECT_EQ(row->index(), 3);
    }
    // The last case offered nothing, yet the row still holds the button it made earlier.
    ASSERT_NE(row->batBtn(), nullptr);
    EXPECT_EQ(row->batBtn()->text(), "Collect");
    EXPECT_EQ(row->batBtn()->x(), 640 - 140);
    EXPECT_EQ(row->batBtn()->y(), 60);
    // A notice without content shows nothing.
    row->setItemData(Json{{"id", 2}}, 0);
    EXPECT_EQ(row->infoTf()->text(), "");
    EXPECT_FALSE(row->collectShown());
}

TEST_F(LetterItemTest, APressReachesTheHandlerOnceAndTakesTheButtonOff) {
    std::vector<std::pair<int32_t, int32_t>> calls;
    auto row = shownRow(
        platform::Function([&calls](int32_t id, int32_t index) { calls.emplace_back(id, index); }));
    row->setItemData(notice(42, 0, 0), 5);
    auto* button = row->batBtn();
    tap(button);
    EXPECT_FALSE(row->collectShown());
    EXPECT_EQ(button->parent(), nullptr) << "no second press can reach it";
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(42, 5));
    // A new fill with a collectable notice brings the same button back.
    row->setItemData(notice(43, 0, 0), 1);
    // The pointer is the same as before the press: the row kept the button while it was off the
    // display.
    EXPECT_EQ(row->batBtn(), button);
    EXPECT_TRUE(row->collectShown());

    // Without a handler the press still takes the button off.
    auto bare = shownRow({});
    bare->setItemData(notice(1, 0, 0), 0);
    tap(bare->batBtn());
    EXPECT_FALSE(bare->collectShown());
}

}  // namespace
}  // namespace game_test
