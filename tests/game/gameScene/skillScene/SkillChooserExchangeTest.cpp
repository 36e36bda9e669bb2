/*
 * Checks the two screens on which skills are picked from a list: the chooser, which gathers up to
 * five sacrifices for an upgrade, and the exchange, which puts one skill into a slot of a card.
 * The chooser hands its marks back through the controller's selectSkillItems, while the exchange
 * sends a card/save request and the models follow the reply. Both fill the shared CardList, so a
 * row number has a meaning only for the screen that filled it last. Marks are row indices and the
 * results are skill ids, and the tests check the step from one to the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/skillScene/SkillSceneFixture.h"

namespace game_test {
namespace {

using game::gameScene::cardInfo::CardInfoScene;
using game::ui::windows::skillInfo::SkillInfoWindow;
using Ids = std::vector<int>;

class SkillChooserTest : public SkillSceneFixture {};

TEST_F(SkillChooserTest, OffersUnwornSkillsButTheTargetAndHandsFiveBackInMarkingOrder) {
    // The sixth candidate. Without it the list for target 206 has five rows, and the limit of five
    // marks could not be exceeded.
    game::managers::SkillManager::gi().addSkillInfo(
        Json{{"id", 208}, {"skillId", 508}, {"level", 1}, {"rarity", "D"}});
    auto* scene = upgrade(206);
    auto* pick = chooser(scene);
    ASSERT_NE(pick, nullptr);
    ASSERT_EQ(currentSlot(), "skillSelectPonder");
    EXPECT_EQ(skillRows(), (Ids{202, 205, 208, 203, 207, 204}));
    EXPECT_EQ(pick->selskNumTf()->text(), "0");
    for (int i : {4, 0, 2, 1, 3}) pick->onListItemClick(i);
    EXPECT_EQ(pick->selskNumTf()->text(), "5");
    // Unmarking keeps the others' order.
    pick->onListItemClick(2);
    EXPECT_EQ(pick->selectSkills(), (std::vector<int32_t>{4, 0, 1, 3}));
    EXPECT_EQ(pick->selskNumTf()->text(), "4");
    // Marking row 2 again puts it at the end, so the marks become 4, 0, 1, 3, 2.
    pick->onListItemClick(2);
    // A sixth mark is refused.
    pick->onListItemClick(5);
    EXPECT_EQ(pick->selskNumTf()->text(), "5");
    EXPECT_FALSE(CardList::gi()->rowAt(5)->select());
    pick->onSureClick();
    ASSERT_EQ(currentSlot(), "skillUpgrade");
    // The marks turned into ids through the rows listed above: row 4 is 207, 0 is 202, 1 is 205, 3
    // is 203, and row 2, marked again last, is 208.
    EXPECT_EQ(chosen(), (Ids{207, 202, 205, 203, 208}));
    EXPECT_EQ(scene->slot(0)->vo(), controller()->selectSkillItems[0].as<game::model::SkillVo>());
    EXPECT_TRUE(scene->upView()->visible());
}

TEST_F(SkillChooserTest, ReentryMarksTheChoiceAndAnEmptyOkGivesAnEmptyChoice) {
    auto* scene = upgrade(206);
    auto* pick = chooser(scene);
    // Without skill 208 the rows are 202, 205, 203, 207, 204, so the marks 3, 1, 0 stand for 207,
    // 205, 202.
    for (int i : {3, 1, 0}) pick->onListItemClick(i);
    pick->onSureClick();
    EXPECT_EQ(chosen(), (Ids{207, 205, 202}));
    pick = chooser(scene);
    EXPECT_EQ(pick->selskNumTf()->text(), "3");
    // The marks are rebuilt from the earlier choice in the order of marking, not in row order.
    EXPECT_EQ(pick->selectSkills(), (std::vector<int32_t>{3, 1, 0}));
    for (int i : {0, 1, 3}) EXPECT_TRUE(CardList::gi()->rowAt(i)->select()) << i;
    EXPECT_FALSE(CardList::gi()->rowAt(2)->select());
    // A click on a marked row clears it. OK with nothing marked then has to replace the earlier
    // choice of three by an empty one, not keep it.
    for (int i : {3, 1, 0}) pick->onListItemClick(i);
    pick->onSureClick();
    EXPECT_TRUE(chosen().empty());
    EXPECT_TRUE(scene->upInfoTf()->visible());
}

TEST_F(SkillChooserTest, AfterPutAllOrTheOfficeItShowsAndHandsBackOnlyItsOwnRows) {
    // Put all before the chooser was ever opened: its five are marked.
    auto* scene = upgrade(206);
    scene->clickAllPut();
    auto* pick = chooser(scene);
    EXPECT_EQ(pick->selskNumTf()->text(), "5");
    pick->onSureClick();
    EXPECT_EQ(chosen(), (Ids{202, 205, 203, 207, 204}));

    // The office filled the shared list in between: the chooser reads its own rows again.
    skillOffice();
    // Another target changes the rows: 203 drops out and 206 comes in, so rows kept from the first
    // visit would be noticed.
    scene = upgrade(203);
    controller()->selectSkillItems = {platform::Value(skill(204))};
    scene->goonUpgrade();
    pick = chooser(scene);
    EXPECT_EQ(CardList::gi()->type(), CardList::SKILLPONDER);
    EXPECT_EQ(skillRows(), (Ids{202, 205, 207, 204, 206}));
    // Skill 204 stands in row 3 of the new list. Marking row 0 then adds 202 behind it.
    EXPECT_EQ(pick->selectSkills(), (std::vector<int32_t>{3}));
    pick->onListItemClick(0);
    pick->onSureClick();
    EXPECT_EQ(chosen(), (Ids{204, 202}));
}

class SkillExchangeTest : public SkillSceneFixture {
protected:
    // The card detail of card 120 (worn 201 in its first slot, template 512 its own), then the
    // exchange for a slot holding current.
    Exchange* exchange(int slot, int current) {
        open(1);
        EXPECT_EQ(CardInfoScene::DEFAULT_CID, 120);
        // The exchange gets its input through static variables, so they have to be set before the
        // scene is opened. A current of 0 stands for an empty slot and is passed on as an empty
        // Value.
        Row::SKILLS = {512, 501};
        SkillInfoWindow::SKILL_TYPE = slot;
        SkillInfoWindow::SELECT_PROPSVO =
            current ? platform::Value(skill(current)) : platform::Value();
        controller()->gotoSkillExchangeScene();
        loop().runFrames(1);
        return dynamic_cast<Exchange*>(controller()->scene("skillExchange"));
    }
};

TEST_F(SkillExchangeTest, OffersKindsTheCardDoesNotCarryAlsoWornByAnotherCard) {
    auto& skills = game::managers::SkillManager::gi();
    // Of a kind the card carries (its slot's); of its own skill's kind; worn by card 130.
    skills.addSkillInfo(Json{{"id", 208}, {"skillId", 501}, {"level", 1}, {"rarity", "B"}});
    skills.addSkillInfo(Json{{"id", 209}, {"skillId", 512}, {"level", 1}, {"rarity", "B"}});
    skills.addSkillInfo(
        Json{{"id", 210}, {"skillId", 510}, {"level", 1}, {"rarity", "B"}, {"belonging", 130}});
    auto* scene = exchange(1, 201);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(currentSlot(), "skillExchange");
    // 208 shares kind 501 with the worn skill and 209 shares kind 512 with the card's own, so
    // neither is listed. 210 is listed although card 130 wears it.
    EXPECT_EQ(skillRows(), (Ids{210, 206, 204, 203, 207, 202, 205}));
    EXPECT_GE(CardList::gi()->cardList()->y(), 190);

    // Slot 2 empty, wearing: the card's second slot gets 210, its first keeps 201.
    scene = exchange(2, 0);
    const int row = 0;
    // Makes sure that the row clicked is 210, as the reply below is written for that skill.
    ASSERT_EQ(skillRows().at(row), 210);
    scene->onListItemClick(row);
    // The reply is laid ready before OK sends the request. Its "wareoff" part carries card 130
    // with its first slot emptied.
    server.reply(replyWith(R"({"card_info": {"cid": 120, "cardId": 12, "BSkillId1": 201,
        "BSkillId2": 210, "weapon": 301, "armor": 302, "adorn": 303},
        "wareoff": {"130": {"cid": 130, "cardId": 13, "BSkillId1": 0}}})"));
    scene->onSureClick();
    settle();
    // The request carries the whole outfit of the card, not just the changed slot: 201 stays in
    // the first slot and the equipment is sent along.
    EXPECT_EQ(sent(), (Strings{"card/save cid=120&bskill1=201&bskill2=210&weapon=301&armor=302&"
                               "adorn=303"}));
    EXPECT_EQ(currentSlot(), "cardInfo");
    // The skill's wearer moves from 130 to 120, and the card's second slot agrees with it.
    EXPECT_EQ(skill(210)->belonging, 120);
    EXPECT_EQ(game::managers::CardManager::gi().getAUserCardVo(120)->BSkillId2, 210);
}

TEST_F(SkillExchangeTest, TheFirstSlotPairAndOkWithoutAMarkGoingBack) {
    auto* scene = exchange(1, 201);
    // The second click on the same row takes the mark away again, so OK finds none, goes back to
    // the card and sends nothing.
    scene->onListItemClick(0);
    scene->onListItemClick(0);
    scene->onSureClick();
    EXPECT_EQ(currentSlot(), "cardInfo");
    EXPECT_TRUE(sent().empty());

    scene = exchange(1, 201);
    // A new visit starts without the last visit's mark.
    scene->onSureClick();
    EXPECT_TRUE(sent().empty());
    scene = exchange(1, 201);
    scene->onListItemClick(1);
    ASSERT_EQ(skillRows().at(1), 204);
    server.reply(replyWith(R"({"card_info": {"cid": 120, "cardId": 12, "BSkillId1": 204,
        "weapon": 301, "armor": 302, "adorn": 303}})"));
    scene->onSureClick();
    settle();
    // The empty second slot is sent as 0.
    EXPECT_EQ(sent(), (Strings{"card/save cid=120&bskill1=204&bskill2=0&weapon=301&armor=302&"
                               "adorn=303"}));
    EXPECT_EQ(currentSlot(), "cardInfo");
    // The replaced skill becomes free, which is a belonging of 0, and the new one belongs to the
    // card.
    EXPECT_EQ(skill(201)->belonging, 0);
    EXPECT_EQ(skill(204)->belonging, 120);
    // A slot other than 1 or 2 sends nothing.
    scene = exchange(3, 0);
    scene->onListItemClick(0);
    scene->onSureClick();
    // The one request is still the save from above; the log is not cleared in between.
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(SkillExchangeTest, TheOrderButtonReversesAndKeepsItsLabelAcrossVisits) {
    auto* scene = exchange(1, 201);
    // The order found on opening is the reference, so the test depends on the reversal alone and
    // not on how the skills are sorted.
    const Ids base = skillRows();
    scene->onRankClick();
    EXPECT_EQ(scene->rankBtn()->text(), "Down");
    Ids reversed(base.rbegin(), base.rend());
    EXPECT_EQ(skillRows(), reversed);
    scene->onRankClick();
    EXPECT_EQ(scene->rankBtn()->text(), "Up");
    EXPECT_EQ(skillRows(), base);
    scene->onRankClick();
    scene = exchange(1, 201);
    // The last click left the list reversed. The new visit lists the skills in the first order
    // again, while the label stays as it was.
    EXPECT_EQ(skillRows(), base);
    EXPECT_EQ(scene->rankBtn()->text(), "Down");
}

}  // namespace
}  // namespace game_test
