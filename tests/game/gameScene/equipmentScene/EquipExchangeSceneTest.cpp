/*
 * Exercises the scene that swaps one piece of a card's equipment, against the fixture's store of
 * eight pieces. The tests start on the detail of card 110, open the choice for one slot kind, tap
 * rows and confirm, then compare the rows shown, the requests sent and the slot reached. A server
 * reply is queued before the confirm that uses it, and settle() runs before the sent requests are
 * read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/gameScene/equipmentScene/EquipmentFixture.h"

namespace game_test {
namespace {

using Strings = std::vector<std::string>;

class EquipExchangeSceneTest : public EquipmentFixture {
protected:
    // The card detail on line-up place 0 (card 110, wearing nothing).
    void fromCardDetail() {
        open(0);
        ASSERT_EQ(currentSlot(), "cardInfo");
    }
};

// Being worn outranks rarity: 302 is a "B" and still stands before the free 40 ("A") and 42 ("D").
// The weapons follow the same rule, 301 first, then 57 ("C") and 12 ("D").
TEST_F(EquipExchangeSceneTest, TheArmourSlotListsArmourOnlyWornFirstNothingChosen) {
    fromCardDetail();
    auto* scene = exchange(2);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(currentSlot(), "equipExchange");
    EXPECT_EQ(pieces(), (Ids{302, 40, 42}));
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(CardList::gi()->cardList()->y(), 190);
    // A choice does not outlive its visit.
    scene->onListItemClick(1);
    EXPECT_EQ(marked(), (Ids{40}));
    fromCardDetail();
    exchange(1);
    EXPECT_EQ(pieces(), (Ids{301, 57, 12}));
    EXPECT_TRUE(marked().empty());
}

TEST_F(EquipExchangeSceneTest, ConfirmWithoutAChoiceReturnsAndSendsNothing) {
    fromCardDetail();
    auto* scene = exchange(1);
    scene->onRightClick();
    EXPECT_EQ(currentSlot(), "cardInfo");
    scene = exchange(1);
    scene->onListItemClick(2);
    // The second tap on the same row takes its mark off, so this confirm has nothing to save
    // either.
    scene->onListItemClick(2);
    scene->onRightClick();
    EXPECT_EQ(currentSlot(), "cardInfo");
    settle();
    EXPECT_TRUE(sent().empty());
}

TEST_F(EquipExchangeSceneTest, AWeaponIsSavedBesideTheCardsOtherSlotsAndSkills) {
    fromCardDetail();
    auto card = game::gameScene::cardInfo::CardInfoScene::DEFAULT_CVO;
    ASSERT_NE(card, nullptr);
    // The store holds no piece 31. The number only has to come back in the request, which shows
    // that the save repeats the card's own values for the slots it leaves alone.
    card->armor = 31;
    card->adorn = 0;
    card->BSkillId1 = 201;
    card->BSkillId2 = 202;
    auto* scene = exchange(1);
    scene->onListItemClick(indexOf(57));
    server.reply(replyWith(R"({"card_info": {"cid": 110, "cardId": 11, "weapon": 57,
        "armor": 31, "adorn": 0, "BSkillId1": 201, "BSkillId2": 202}})"));
    scene->onRightClick();
    settle();
    EXPECT_EQ(sent(), (Strings{"card/save cid=110&bskill1=201&bskill2=202&weapon=57&armor=31&"
                               "adorn=0"}));
    EXPECT_EQ(currentSlot(), "cardInfo");
    EXPECT_EQ(EquipmentManager::gi().getEquipVo(57)->belonging, 110);
    // Any other slot kind saves nothing.
    game::ui::windows::equipmentInfo::EquipmentInfoWindow::EQUIP_TYPE = 4;
    scene->changeEquipURL(12);
    settle();
    // The one request is the weapon save from above; the call with kind 4 added none.
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(EquipExchangeSceneTest, TheOrderButtonTwiceRestoresOrderAndCaption) {
    fromCardDetail();
    auto* scene = exchange(1);
    const Ids first = pieces();
    // The whole list turns round, the worn piece included: 301, 57, 12 becomes 12, 57, 301.
    scene->onRankClick();
    Ids reversed = first;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(pieces(), reversed);
    EXPECT_EQ(scene->rankBtn()->text(), "Reverse");
    EXPECT_FALSE(scene->upRank());
    scene->onRankClick();
    EXPECT_EQ(pieces(), first);
    EXPECT_EQ(scene->rankBtn()->text(), "Order");
    EXPECT_TRUE(scene->upRank());
}

TEST_F(EquipExchangeSceneTest, TheTutorialChoosesTheFirstRowThenConfirms) {
    fromCardDetail();
    exchange(2);
    controller()->noviceEquip(1);
    EXPECT_EQ(marked(), (Ids{302}));
    // Card 120 wears 302 at this point, so the reply also carries that card under "wareoff", with
    // its armour slot set to 0.
    server.reply(replyWith(R"({"card_info": {"cid": 110, "cardId": 11, "armor": 302},
        "wareoff": {"120": {"cid": 120, "cardId": 12, "armor": 0}}})"));
    controller()->noviceEquip(2);
    settle();
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], "card/save cid=110&bskill1=0&bskill2=0&weapon=0&armor=302&adorn=0");
    EXPECT_EQ(currentSlot(), "cardInfo");
}

}  // namespace
}  // namespace game_test
