/*
 * Drives the strengthening of a skill from the office's row through the choice of sacrifices, the
 * request and the result view. The screens share state: the controller's selectSkillItems holds
 * the choice, the SkillManager holds the owned skills, and the Global flags tell other screens to
 * redraw. A typical round opens the scene with upgrade(), fills the choice, queues the server's
 * reply, calls clickUpgrade() and settles; the checks then compare the labels with the store.
 * goonUpgrade() leads from the result back to the selection view and reads the choice into the
 * slots, so a round after a result begins with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/skillScene/SkillSceneFixture.h"
#include "platform/Trace.h"

namespace game_test {
namespace {

using game::Global;
using Ids = std::vector<int>;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class SkillUpgradeSceneTest : public SkillSceneFixture {};

TEST_F(SkillUpgradeSceneTest, TheOfficeListsWornSkillsFirstAndRebuildsOnlyWhenTold) {
    auto* office = skillOffice();
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(currentSlot(), "skillOffice");
    // The worn 201 leads although 206 is an "A" as well; the free skills follow by rarity from "A"
    // to "D", and equal rarities by id, as 203 before 207.
    EXPECT_EQ(skillRows(), (Ids{201, 206, 204, 203, 207, 202, 205}));
    EXPECT_FALSE(Global::refreshSkills);
    auto* first = CardList::gi()->rowAt(0)->vo();
    // A skill gone without the flag: the rows stand as they were.
    game::managers::SkillManager::gi().deleteASkill(206);
    open(0);
    office = skillOffice();
    EXPECT_EQ(CardList::gi()->rowAt(0)->vo(), first);
    // Seven rows still count the deleted 206, so the list was not built from the store again; with
    // the flag set below, the same visit drops it.
    EXPECT_EQ(skillRows().size(), 7u);
    Global::refreshSkills = true;
    open(0);
    office = skillOffice();
    EXPECT_EQ(skillRows(), (Ids{201, 204, 203, 207, 202, 205}));
    // The row's button opens strengthening with the skill, no card and not as a talent, also
    // for a worn skill.
    auto* row = CardList::gi()->rowAt(0);
    // The row's callback is called directly with the row's own record, as a tap on its button
    // would hand it over.
    const platform::Value record(row->vo());
    row->clickFun(record, 0);
    ASSERT_EQ(currentSlot(), "skillUpgrade");
    auto* scene = dynamic_cast<Upgrade*>(controller()->scene("skillUpgrade"));
    EXPECT_EQ(scene->skillVO()->id, 201);
    EXPECT_EQ(scene->cardId(), 0);
    EXPECT_FALSE(scene->hasTalentSkill());
    EXPECT_EQ(Upgrade::selectSkillId, 201);
}

TEST_F(SkillUpgradeSceneTest, PutAllTakesFiveUnwornSkillsDFirstWithCostAndChance) {
    auto* scene = upgrade(206);
    EXPECT_TRUE(scene->upInfoTf()->visible());
    EXPECT_FALSE(scene->upView()->visible());
    scene->clickAllPut();
    // Neither the target nor the worn 201; "D" first, at most five.
    EXPECT_EQ(chosen(), (Ids{202, 205, 203, 207, 204}));
    EXPECT_EQ(scene->selLeng(), 5);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(scene->slot(i)->vo(),
                  controller()->selectSkillItems[i].as<game::model::SkillVo>());
    EXPECT_FALSE(scene->upInfoTf()->visible());
    EXPECT_TRUE(scene->upView()->visible());
    // The cost follows the target alone: the table gives 400 for an "A" at level 1, whatever is
    // fed.
    EXPECT_EQ(scene->needTf()->text(), "400");
    // 25 + 25 + 50 + 50 + 75, at most 100.
    EXPECT_EQ(scene->perTf()->text(), "100%");

    // Two left to feed: slots 1 and 2 filled, the chance their sum.
    game::managers::SkillManager::gi().initAllSkills(Json::parse(R"([
        {"id": 206, "skillId": 506, "level": 1, "rarity": "A", "property": 40},
        {"id": 202, "skillId": 502, "level": 1, "rarity": "D"},
        {"id": 205, "skillId": 505, "level": 1, "rarity": "D"}])"));
    // The store was replaced beneath an open scene, so putting all again must drop the five
    // earlier choices and read the new store. The chance is now 25 + 25, below the cap.
    scene->clickAllPut();
    EXPECT_EQ(chosen(), (Ids{202, 205}));
    EXPECT_EQ(scene->perTf()->text(), "50%");
    // Slots count from 0: slot(2) is the third, which held 203 a moment ago and must offer its add
    // button again.
    ASSERT_NE(scene->slot(2)->addBtn(), nullptr);
    EXPECT_TRUE(scene->slot(2)->addBtn()->visible());
    // Nothing left: the hint again.
    game::managers::SkillManager::gi().initAllSkills(
        Json::parse(R"([{"id": 206, "rarity": "A"}])"));
    scene->clickAllPut();
    EXPECT_TRUE(chosen().empty());
    EXPECT_TRUE(scene->upInfoTf()->visible());
    EXPECT_FALSE(scene->upView()->visible());
}

TEST_F(SkillUpgradeSceneTest, ASuccessRaisesTheStoredSkillAndConsumesTheSacrifices) {
    auto* scene = upgrade(206);
    scene->clickAllPut();
    // The reply is queued before the click, because the request is answered while settle() runs.
    server.reply(replyWith(R"({"result": 1, "skill_info": {"id": 206, "skillId": 506,
        "level": 2, "rarity": "A", "property": 44, "attr": 2}})"));
    scene->clickUpgrade();
    settle();
    // The sacrifices are numbered from 1 in the order of the choice, and the target follows as a
    // plain id.
    EXPECT_EQ(sent(), (Strings{"skill/strengthenSkill skillId_1=202&skillId_2=205&skillId_3=203&"
                               "skillId_4=207&skillId_5=204&id=206"}));
    EXPECT_EQ(scene->resultTf()->textTf()->text(), "Success");
    EXPECT_TRUE(scene->upResult()->visible());
    EXPECT_FALSE(scene->selSpr()->visible());
    EXPECT_FALSE(scene->upBtn()->visible());
    // The first item of each pair shows the value before the attempt, the second the value after
    // it. The old ones must therefore be taken before the reply is written into the skill.
    EXPECT_EQ(scene->lvItem1()->textTf()->text(), "1");
    EXPECT_EQ(scene->lvItem2()->textTf()->text(), "2");
    EXPECT_EQ(scene->proItem1()->textTf()->text(), "40");
    EXPECT_EQ(scene->proItem2()->textTf()->text(), "44");
    EXPECT_EQ(scene->levelItem()->textTf()->text(), "2");
    EXPECT_EQ(scene->skillVO()->level, 2);
    EXPECT_EQ(skill(206)->level, 2);
    EXPECT_EQ(skill(206)->property, 44);
    for (int id : {202, 203, 204, 205, 207}) EXPECT_FALSE(owned(id)) << id;
    // This flag makes the office build its rows anew on the next visit; without it the consumed
    // skills would still be listed at the end of this test.
    EXPECT_TRUE(Global::refreshSkills);
    // Not worn: the card detail has nothing to redraw.
    EXPECT_FALSE(Global::refreshCurrCard);
    EXPECT_TRUE(chosen().empty());
    EXPECT_TRUE(Chooser::hasUpdata);
    EXPECT_EQ(scene->exitBtn()->x(), 100);

    // Continue: the selection view with empty slots, the hint and the new level.
    scene->goonUpgrade();
    EXPECT_FALSE(scene->upResult()->visible());
    EXPECT_TRUE(scene->selSpr()->visible());
    EXPECT_TRUE(scene->upInfoTf()->visible());
    EXPECT_EQ(scene->selLeng(), 0);
    EXPECT_EQ(scene->levelItem()->textTf()->text(), "2");
    // The label still reads the cost of level 1, though the table has 800 for level 2: with
    // nothing chosen the hint is shown and the figure stays as it was.
    EXPECT_EQ(scene->needTf()->text(), "400");
    EXPECT_EQ(scene->exitBtn()->x(), 50);

    // Back in the office the consumed skills are gone.
    scene->clickExit();
    skillOffice();
    EXPECT_EQ(skillRows(), (Ids{201, 206}));
}

TEST_F(SkillUpgradeSceneTest, AFailureKeepsTheValuesAndStillConsumesTheSacrifices) {
    auto* scene = upgrade(207);
    scene->clickAllPut();
    // The free 206 is an "A" and comes last; 207 is left out as the target, although it is a "C"
    // like 203.
    ASSERT_EQ(chosen(), (Ids{202, 205, 203, 204, 206}));
    // Replies that are no success: 0, the text "1", or none at all.
    for (const char* result : {R"("result": 0)", R"("result": "1")", R"("other": 1)"}) {
        // The reply carries level 5 and a rate of 90 on purpose: if a failure took over
        // skill_info, the labels and the stored level checked below would show them.
        server.reply(
            replyWith(std::string("{") + result +
                      R"(, "skill_info": {"id": 207, "level": 5, "property": {"rate": 90}}})"));
        scene->clickUpgrade();
        settle();
        EXPECT_EQ(scene->resultTf()->textTf()->text(), "Failure") << result;
        EXPECT_EQ(scene->lvItem2()->textTf()->text(), "1") << result;
        EXPECT_EQ(scene->proItem1()->textTf()->text(), "12%") << result;
        EXPECT_EQ(scene->proItem2()->textTf()->text(), "12%") << result;
        EXPECT_EQ(skill(207)->level, 1) << result;
        scene->goonUpgrade();
    }
    // The first of the three rounds consumes all five, so front() is the request with sacrifices
    // and back() the one from the third round.
    EXPECT_EQ(sent().front(),
              "skill/strengthenSkill skillId_1=202&skillId_2=205&skillId_3=203&skillId_4=204&"
              "skillId_5=206&id=207");
    // Once consumed, the sacrifices are not sent again; nothing chosen sends the target alone.
    EXPECT_EQ(sent().back(), "skill/strengthenSkill id=207");
    for (int id : {202, 203, 204, 205, 206}) EXPECT_FALSE(owned(id)) << id;
}

TEST_F(SkillUpgradeSceneTest, APercentSkillReadsItsRateAndAReplyWithoutTheSkillChangesNothing) {
    auto* scene = upgrade(207);
    controller()->selectSkillItems = {platform::Value(skill(202))};
    // Writing the shared choice and calling goonUpgrade() stands in for picking in the chooser:
    // the slots are filled from the choice.
    scene->goonUpgrade();
    server.reply(replyWith(R"({"result": 1, "skill_info": {"id": 207, "skillId": 507, "level": 2,
        "type": 3, "rarity": "C", "property": {"rate": 13}}})"));
    scene->clickUpgrade();
    settle();
    EXPECT_EQ(scene->proItem1()->textTf()->text(), "12%");
    EXPECT_EQ(scene->proItem2()->textTf()->text(), "13%");
    EXPECT_EQ(scene->attTxt()->text(), "13%");
    // The store holds the bare number taken out of "rate"; the percent sign is added for display.
    EXPECT_EQ(skill(207)->property, 13);
    EXPECT_FALSE(owned(202));

    // "skill_info" no object: target and store stay, the sacrifice still goes.
    scene->goonUpgrade();
    // The call before this leaves the result view with an empty choice; the one after it loads the
    // new choice into the slots.
    controller()->selectSkillItems = {platform::Value(skill(205))};
    scene->goonUpgrade();
    server.reply(replyWith(R"({"result": 1, "skill_info": [3]})"));
    scene->clickUpgrade();
    settle();
    EXPECT_EQ(scene->lvItem2()->textTf()->text(), "2");
    EXPECT_EQ(skill(207)->level, 2);
    EXPECT_FALSE(owned(205));
    // A value neither a number nor a rate keeps the value held, and is traced once.
    scene->goonUpgrade();
    // This reply names no type either, so the percentage shown below rests on what the skill
    // already held.
    server.reply(replyWith(R"({"result": 1, "skill_info": {"id": 207, "level": 3,
        "property": "many"}})"));
    // Capturing starts just before the click, which keeps traces of the earlier replies out of the
    // count.
    platform::TraceCapture traces;
    scene->clickUpgrade();
    settle();
    EXPECT_EQ(scene->proItem2()->textTf()->text(), "13%");
    EXPECT_EQ(skill(207)->property, 13);
    const std::string refused = "[reply] property is a text";
    const std::string& text = traces.text();
    ASSERT_NE(text.find(refused), std::string::npos);
    // The second search starts one character past the first match, so finding nothing means the
    // refusal was written exactly once.
    EXPECT_EQ(text.find(refused, text.find(refused) + 1), std::string::npos);
}

TEST_F(SkillUpgradeSceneTest, ATalentSkillIsSentWithItsCardAndWritesTheCard) {
    auto& c = game::tools::Config::gi();
    // 512 is put into the config table and not among the player's skills; the check on the store
    // below depends on that.
    c.skill["512"] = Json{{"id", 512}, {"skillId", 512}, {"rarity", "B"},
                          {"type", 1}, {"name", "Own"},  {"baseProperty", 10}};
    auto* scene = upgrade(512, 120, true);
    server.reply(replyWith(R"({"result": 1, "skill_info": {"id": 512, "skillId": 512,
        "level": 5, "property": 9}})"));
    scene->clickUpgrade();
    settle();
    EXPECT_EQ(sent().back(), "skill/strengthenSkill id=512&type=talent&cid=120");
    auto card = game::managers::CardManager::gi().getAUserCardVo(120);
    // A talent's level and value are kept on the card itself, so the reply for skill 512 has to
    // land in card 120.
    EXPECT_EQ(card->skillLevel, 5);
    EXPECT_EQ(card->property, 9);
    EXPECT_TRUE(Global::refreshCurrCard);
    // The skill store is not the talent's.
    EXPECT_FALSE(owned(512));

    // A talent without a card is sent as a plain skill.
    scene = upgrade(512, 0, true);
    server.reply(replyWith(R"({"result": 0})"));
    scene->clickUpgrade();
    settle();
    EXPECT_EQ(sent().back(), "skill/strengthenSkill id=512");
}

TEST_F(SkillUpgradeSceneTest, AWornSkillTellsTheCardDetailAndExitClearsTheChoice) {
    auto* scene = upgrade(201);
    // Six skills are free here and five are taken, "D" first: 202, 205, 203, 207 and 204. The "A"
    // 206 is left over, and the second half of the test needs it as its target.
    scene->clickAllPut();
    server.reply(replyWith(R"({"result": 1, "skill_info": {"id": 201, "skillId": 501,
        "level": 3, "rarity": "A", "property": 32, "belonging": 120},
        "card_info": {"cid": 120, "cardId": 1001, "BSkillId1": 201, "skillLevel2": 3}})"));
    scene->clickUpgrade();
    settle();
    EXPECT_TRUE(Global::refreshCurrCard);
    // The strengthened skill must stay worn, or the card would lose it from its slot.
    EXPECT_EQ(skill(201)->belonging, 120);
    EXPECT_EQ(game::managers::CardManager::gi().getAUserCardVo(120)->skillLevel2, 3)
        << "the wearer's copy of the level comes with the reply";

    // Exit from the selection view clears the choice and goes back.
    skillOffice();
    scene = upgrade(206);
    // The choice is set by hand, so even the worn 201, which putting all would pass over, can fill
    // a slot.
    controller()->selectSkillItems = {platform::Value(skill(201))};
    scene->goonUpgrade();
    EXPECT_EQ(scene->selLeng(), 1);
    scene->clickExit();
    EXPECT_EQ(currentSlot(), "skillOffice");
    EXPECT_TRUE(chosen().empty());
    // A new target clears a choice left behind.
    controller()->selectSkillItems = {platform::Value(skill(201))};
    upgrade(206);
    EXPECT_TRUE(chosen().empty());
}

TEST_F(SkillUpgradeSceneTest, AChosenSkillGoneFromTheStoreIsNotSent) {
    auto* scene = upgrade(206);
    controller()->selectSkillItems = {platform::Value(skill(202)), platform::Value(skill(203))};
    scene->goonUpgrade();
    // The skill goes after the slots were filled, so the check against the store has to happen
    // when the request is built.
    game::managers::SkillManager::gi().deleteASkill(202);
    server.reply(replyWith(R"({"result": 0})"));
    scene->clickUpgrade();
    settle();
    // The numbering closes the gap: 203 stood second in the choice and is sent as skillId_1. It is
    // consumed although the attempt fails.
    EXPECT_EQ(sent().back(), "skill/strengthenSkill skillId_1=203&id=206");
    EXPECT_FALSE(owned(203));
}

}  // namespace
}  // namespace game_test
