#include "game/gameScene/bag/GetAwardPopUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/store/ShopFixture.h"
#include "game/model/CardVo.h"
#include "game/model/ItemVo.h"
#include "game/model/SkillVo.h"

namespace game_test {
namespace {

using game::gameScene::bag::GetAwardPopUp;
using platform::Value;

class GetAwardPopUpTest : public ShopFixture {
protected:
    static Value item(int32_t id, int32_t num) {
        auto vo = platform::make<ItemVo>(Json{{"itemId", id}, {"name", "Item"}, {"num", num}});
        return Value(vo);
    }
    static std::vector<Value> items(int32_t n, int32_t first = 1009) {
        std::vector<Value> list;
        for (int32_t i = 0; i < n; ++i) list.push_back(item(first + i, i + 1));
        return list;
    }
    static HeldLoader* loaderOf(GetAwardPopUp* w, size_t i) {
        return dynamic_cast<HeldLoader*>(w->rowIcon(false, i)->loader());
    }
    static bool shown(GetAwardPopUp* w) {
        return w->cardList()->visible() && w->addList()->visible();
    }
};

TEST_F(GetAwardPopUpTest, TheListsShowOnceEveryLowerPictureIsPlacedOrFailedAndAtOnceWithoutOne) {
    auto* w = GetAwardPopUp::gi();
    // The gold row: an item record of 1031 without an id of its own.
    auto gold = platform::make<ItemVo>();
    gold->itemId = 1031;
    gold->num = 12;
    w->openWindow({Value(gold)}, items(3), 1);
    EXPECT_EQ(w->nameInfo()->text(), "Opened 1");
    EXPECT_EQ(w->titleTf()->text(), "Rewards");
    EXPECT_EQ(w->rowIcon(true, 0)->imgKey(), "props_1031");
    EXPECT_EQ(w->rowNum(true, 0)->text(), "12");
    EXPECT_FALSE(shown(w));
    loaderOf(w, 0)->complete();
    loaderOf(w, 1)->fail();
    EXPECT_FALSE(shown(w));
    loaderOf(w, 2)->complete();
    EXPECT_TRUE(shown(w));
    EXPECT_EQ(w->cardList()->dataProvider()->length(), 3);
    EXPECT_EQ(w->addList()->dataProvider()->length(), 1);
    // Both lists stay inside the popup.
    for (auto* list : {w->cardList(), w->addList()}) {
        EXPECT_GE(list->x(), 0);
        EXPECT_LE(list->x() + list->width(), w->popUpWidth());
    }

    // No lower rewards: shown at once, with the gold row.
    w->openWindow({Value(gold)}, {}, 2);
    EXPECT_TRUE(shown(w));
    EXPECT_EQ(w->cardList()->dataProvider()->length(), 0);
    // All cached: shown before the opening returns.
    cacheProps({1009, 1010});
    w->openWindow({Value(gold)}, items(2), 1);
    EXPECT_TRUE(shown(w));
}

// Many boxes opened at once fill both lists past their height: laying one out leaves the other
// laid out (they once shared a layout and invalidated each other without end).
TEST_F(GetAwardPopUpTest, TwoLongListsLayOutWithoutInvalidatingEachOther) {
    auto* w = GetAwardPopUp::gi();
    cacheProps(
        {1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022});
    w->openWindow(items(8), items(14), 13);
    ASSERT_TRUE(shown(w));
    w->addPopUp();
    // A few rounds settle the rows a list adds as it lays itself out.
    for (int round = 0; round < 8; ++round) {
        w->addList()->validate();
        w->cardList()->validate();
    }
    EXPECT_FALSE(w->cardList()->isInvalid());
    EXPECT_FALSE(w->addList()->isInvalid());
    EXPECT_EQ(w->nameInfo()->text(), "Opened 13");
    w->closePopUp(false);
}

TEST_F(GetAwardPopUpTest, PoolsGrowByTheDifferenceAndRowsTakeEachRecordsKindAndDefaults) {
    auto* w = GetAwardPopUp::gi();
    w->openWindow({}, items(3), 1);
    EXPECT_EQ(w->lowerPool(), 3u);
    w->openWindow({}, items(1), 1);
    EXPECT_EQ(w->lowerPool(), 3u);
    EXPECT_EQ(w->shownLower(), 1u);
    w->openWindow({}, items(5), 1);
    EXPECT_EQ(w->lowerPool(), 5u);

    auto skill = platform::make<game::model::SkillVo>(Json{{"id", 70}, {"skillId", 7}});
    skill->skillId = 7;
    skill->name = "Blaze";
    skill->num = 2;
    w->openWindow({}, {Value(skill)}, 1);
    EXPECT_EQ(w->rowIcon(false, 0)->imgKey(), "skill_7");
    EXPECT_EQ(w->rowIcon(false, 0)->itemType(), 3);
    EXPECT_EQ(w->rowName(false, 0)->text(), "Blaze");
    // The same row, reused for a card: the card's picture, from the card heads.
    auto card = platform::make<game::model::CardVo>(Json{{"cardId", 11}});
    card->cardId = 11;
    w->openWindow({}, {Value(card)}, 1);
    EXPECT_EQ(w->rowIcon(false, 0)->imgKey(), "cardHead_11");
    EXPECT_EQ(w->rowIcon(false, 0)->itemType(), 6) << "the kind is set at every fill";
    EXPECT_EQ(w->rowNum(false, 0)->text(), "1");
    // A bare record: empty name, count 1, the rarity D frame.
    w->openWindow({}, {Value::fromJson(Json{{"id", 5}})}, 1);
    EXPECT_EQ(w->rowName(false, 0)->text(), "");
    EXPECT_EQ(w->rowNum(false, 0)->text(), "1");
    EXPECT_EQ(w->rowIcon(false, 0)->imgKey(), "5");
}

}  // namespace
}  // namespace game_test
