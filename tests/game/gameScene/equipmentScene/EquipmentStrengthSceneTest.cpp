/*
 * Strengthens one equipment piece on its screen and checks the panels, the stored record, the
 * refresh flags and the requests sent. A test builds a weapon record, opens the screen with it,
 * queues the server's replies and only then clicks, since each click's request takes the next
 * reply in the queue. The screen changes once settle() has let the reply through, so checks made
 * before it see the old state. The quick path has one more stop: a dialogue that must be agreed to
 * before anything is sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/HeldState.h"
#include "game/gameScene/equipmentScene/EquipmentFixture.h"
#include "game/managers/UserInfo.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "platform/Trace.h"
#include "support/WrongTypedMembers.h"

namespace game_test {
namespace {

using game::Global;
using Strings = std::vector<std::string>;
using Json = platform::Json;

// A level-5 weapon: attack 120, next 132, the next step costs 3000.
Json strengthWeapon(int belonging = 0) {
    // A belonging of 0 is a piece no card wears; the reply test passes 120 for a worn one.
    return Json{{"id", 57},
                {"eqTypeId", 657},
                {"type", 1},
                {"rarity", "C"},
                {"level", 5},
                {"name", "Blade"},
                {"improve", 120},
                {"nextImprove", 132},
                {"upgradePrice", 3000},
                {"belonging", belonging}};
}

// Only the level and the wearer vary: the values stay 132, 144 and 3600 even for a reply at level
// 9. The coin of 2000 is the gold left after the spend, not its price.
std::string strengthReply(int belonging, int level = 6) {
    Json next = strengthWeapon(belonging);
    next["level"] = level;
    next["improve"] = 132;
    next["nextImprove"] = 144;
    next["upgradePrice"] = 3600;
    return R"({"errno": 0, "error": "", "data": {"equipment_info": )" + next.dump() +
           R"(, "user_info": {"coin": 2000}}})";
}

class EquipmentStrengthSceneTest : public EquipmentFixture {
protected:
    void SetUp() override {
        EquipmentFixture::SetUp();
        auto& c = game::tools::Config::gi();
        // update() adds or replaces just these keys, so the other texts in the tables stay.
        c.langConfig["button"].update(Json::parse(R"({"sure": "OK", "cancel": "Cancel"})"));
        c.langConfig["sentence"].update(Json::parse(
            R"({"quickstrenask": "Quick from {0}?", "quickstrendone": "{0} steps for {1}",
                "vipneeded": "VIP{0} and up"})"));
        // Reset after the tables change, so that the next Lang instance works from the added
        // texts.
        game::tools::Lang::resetInstance();
        // The quick strengthening is open from VIP 3.
        game::managers::UserInfo::gi().vipLevel = 3;
    }
    // Agrees to the quick strengthening the dialogue asks about.
    static void agree() {
        // A failed ASSERT returns from this helper only; the calling test runs on.
        auto* ask = game::ui::windows::DialoguePopUp::current();
        ASSERT_NE(ask, nullptr);
        // The left button agrees and the right one declines. The first call fetches the button's
        // callback, the second runs it.
        ask->leftBtn()->callBackFunc()();
    }
};

TEST_F(EquipmentStrengthSceneTest, ALevelFiveWeaponOpensWithItsPreviewInOnePanel) {
    auto* scene = strength(strengthWeapon());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(currentSlot(), "equipStrength");
    const auto preview = scene->preview();
    EXPECT_EQ(preview.iconType, game::items::PropertyIcon::ATTACK);
    EXPECT_EQ(preview.attribute, "120        132");
    // The record holds no next level: the 6 comes from level 5 plus one, while 132 is read from
    // nextImprove.
    EXPECT_EQ(preview.level, "5        6");
    EXPECT_EQ(preview.cost, "3000");
    EXPECT_TRUE(preview.costShown);
    EXPECT_EQ(preview.title, "Preview");
    EXPECT_TRUE(scene->singlePanel());
    EXPECT_FALSE(scene->result().visible);
    EXPECT_EQ(scene->lvTf()->text(), "Lv5");
    EXPECT_EQ(scene->attTxt()->text(), "120");
    EXPECT_EQ(scene->nameTf()->text(), "Blade");
    // Kinds outside 1 to 3 show no attribute icon.
    for (int kind : {0, 4, -1}) EXPECT_EQ(Strength::getPropertyType(kind), 0) << kind;
    EXPECT_EQ(Strength::getPropertyType(2), game::items::PropertyIcon::DEFENSE);
    EXPECT_EQ(Strength::getPropertyType(3), game::items::PropertyIcon::BLOOD);
}

TEST_F(EquipmentStrengthSceneTest, NormalSendsTheIdAloneQuickAddsItsType) {
    auto* scene = strength(strengthWeapon());
    // Both replies are queued up front and used in order: the normal click gets level 6, the quick
    // one level 7.
    server.reply(strengthReply(0));
    server.reply(strengthReply(0, 7));
    scene->clickStren();
    settle();
    scene->clickStrenFast();
    agree();
    settle();
    EXPECT_EQ(sent(), (Strings{"equipment/upLevel id=57", "equipment/upLevel id=57&type=quick"}));
}

// The cost line shows one step: a quick strengthening, which takes steps while gold and the cap
// allow, is sent only once the player agrees, and tells what it took.
TEST_F(EquipmentStrengthSceneTest, QuickAsksFirstThenTellsTheStepsAndTheGoldSpent) {
    auto* scene = strength(strengthWeapon());
    // The gold held before the reply is the base the spent amount is counted from.
    game::managers::UserInfo::gi().coin = 20000;
    scene->clickStrenFast();
    auto* ask = game::ui::windows::DialoguePopUp::current();
    ASSERT_NE(ask, nullptr);
    // The question can name only the price of one step, 3000, because the number of steps is known
    // when the reply comes.
    EXPECT_EQ(ask->msgTf()->text(), "Quick from 3000?") << "the first step's price";
    EXPECT_EQ(ask->rightBtn()->text(), "Cancel");
    ask->rightBtn()->callBackFunc()();
    settle();
    EXPECT_TRUE(sent().empty()) << "declined: nothing spent";
    EXPECT_EQ(scene->lvTf()->text(), "Lv5");

    // Four steps, 18000 of the 20000 gold (the header takes the reply's gold in).
    game::ui::baseUI::IMainHeader::loadHeader = true;
    // Steps and spend are differences between what was held and what the reply brings: level 9 - 5
    // = 4 steps, gold 20000 - 2000 = 18000.
    server.reply(strengthReply(0, 9));
    scene->clickStrenFast();
    agree();
    settle();
    EXPECT_EQ(sent(), Strings{"equipment/upLevel id=57&type=quick"});
    EXPECT_EQ(scene->lvTf()->text(), "Lv9");
    EXPECT_EQ(flown(), "4 steps for 18000");
    // The flag is static and outlives the test, so it is put back for the tests that follow.
    game::ui::baseUI::IMainHeader::loadHeader = false;
}

// Below the VIP level the server asks, the quick button says so and offers no spend.
TEST_F(EquipmentStrengthSceneTest, QuickBelowItsVipLevelAsksNothingAndSendsNothing) {
    auto* scene = strength(strengthWeapon());
    game::managers::UserInfo::gi().coin = 20000;
    // One below the 3 set in SetUp. The gold is ample, so the VIP level alone can stop the spend.
    game::managers::UserInfo::gi().vipLevel = 2;
    scene->clickStrenFast();
    EXPECT_EQ(game::ui::windows::DialoguePopUp::current(), nullptr);
    EXPECT_EQ(flown(), "VIP3 and up");
    settle();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(scene->lvTf()->text(), "Lv5");
}

TEST_F(EquipmentStrengthSceneTest, TheReplyShowsBeforeAndAfterAndTheNextStep) {
    auto* scene = strength(strengthWeapon());
    // Cleared first, so that a true value at the end can only come from this strengthening.
    Global::refreshEquips = false;
    server.reply(strengthReply(0));
    scene->clickStren();
    // Nothing changes before the reply.
    EXPECT_TRUE(scene->singlePanel());
    settle();
    EXPECT_FALSE(scene->singlePanel());
    const auto result = scene->result();
    EXPECT_TRUE(result.visible);
    EXPECT_EQ(result.title, "Result");
    EXPECT_EQ(result.level, "5        6");
    EXPECT_EQ(result.attribute, "120        132");
    EXPECT_FALSE(result.costShown);
    const auto preview = scene->preview();
    EXPECT_EQ(preview.title, "Next Preview");
    EXPECT_EQ(preview.level, "6        7");
    EXPECT_EQ(preview.attribute, "132        144");
    EXPECT_EQ(preview.cost, "3600");
    EXPECT_TRUE(preview.costShown);
    EXPECT_EQ(scene->lvTf()->text(), "Lv6");
    EXPECT_EQ(scene->attTxt()->text(), "132");
    // The shared store must follow the reply too, not just the record the scene holds.
    EXPECT_EQ(EquipmentManager::gi().getEquipVo(57)->level, 6);
    EXPECT_TRUE(Global::refreshEquips);
    EXPECT_FALSE(Global::refreshCurrCard);

    // A worn piece also tells the wearing card to read its values again.
    Global::refreshEquips = false;
    open(0);
    // The same id comes back at level 5 and worn: the scene must drop the result panel and the
    // level 6 left from the first half.
    scene = strength(strengthWeapon(120));
    EXPECT_TRUE(scene->singlePanel());
    EXPECT_EQ(scene->preview().level, "5        6");
    server.reply(strengthReply(120));
    scene->clickStren();
    settle();
    EXPECT_TRUE(Global::refreshEquips);
    EXPECT_TRUE(Global::refreshCurrCard);
}

TEST_F(EquipmentStrengthSceneTest, ARefusalOrAReplyWithoutTheRecordChangesNothing) {
    auto* scene = strength(strengthWeapon());
    Global::refreshEquips = false;
    server.reply(R"({"errno": -1, "error": "too poor", "data": {}})");
    // This reply reports success, but its equipment_info is an array where a record is expected,
    // so it must be ignored like the refusal before it.
    server.reply(R"({"errno": 0, "error": "", "data": {"equipment_info": [1, 2]}})");
    scene->clickStren();
    settle();
    scene->clickStren();
    settle();
    EXPECT_TRUE(scene->singlePanel());
    EXPECT_EQ(scene->preview().level, "5        6");
    EXPECT_EQ(scene->equipVO()->level, 5);
    // The store held this piece at level 1 all along, while the scene was opened with a level 5
    // record; an unchanged 1 shows that neither reply reached the store.
    EXPECT_EQ(EquipmentManager::gi().getEquipVo(57)->level, 1);
    EXPECT_FALSE(Global::refreshEquips);
}

// After a strengthening, the same reply with one member of another type leaves the piece as
// the store and the screen hold it.
TEST_F(EquipmentStrengthSceneTest, WrongTypedMembersKeepThePiece) {
    auto* scene = strength(strengthWeapon());
    const Json valid = Json::parse(strengthReply(0))["data"];
    // Takes the piece from level 5 to 6, and the state captured next is the one each wrong reply
    // must leave in place.
    scene->onStrenSucc(valid);
    const Json held = game::testing::heldState();
    testing_support::MemberKinds kinds;
    kinds.unread = {"/user_info"};
    platform::TraceCapture quiet;
    for (const auto& [where, reply, lacking] : testing_support::wrongTypedMembers(valid, kinds)) {
        // The valid reply goes in before each wrong one, so every case starts from the same state
        // and cannot inherit damage from the case before.
        scene->onStrenSucc(valid);
        scene->onStrenSucc(reply);
        EXPECT_EQ(game::testing::heldState(), held) << where;
        EXPECT_EQ(scene->equipVO()->level, 6) << where;
        EXPECT_EQ(scene->attTxt()->text(), "132") << where;
    }
}

TEST_F(EquipmentStrengthSceneTest, TheTutorialHookStrengthensAtOnceAndHearsBackOnce) {
    auto* scene = strength(strengthWeapon());
    server.reply(strengthReply(0));
    server.reply(strengthReply(0, 7));
    // The hook sends the request itself, without a click, and keeps the callback until the reply
    // arrives. The second queued reply is for the ordinary click below.
    controller()->noviceStrenEquip(note("tutorial"));
    EXPECT_TRUE(scene->hasStrenBack());
    settle();
    EXPECT_EQ(calls, (Strings{"tutorial"}));
    EXPECT_FALSE(scene->hasStrenBack());
    scene->clickStren();
    settle();
    // Still one entry although a second strengthening went through: the callback is dropped after
    // its first use.
    EXPECT_EQ(calls, (Strings{"tutorial"}));
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(EquipmentStrengthSceneTest, ExitGoesBackAndTheNextVisitOpensOnePanelForItsPiece) {
    // Opened first, so that the exit has a scene to go back to.
    equipOffice();
    auto* scene = strength(strengthWeapon());
    server.reply(strengthReply(0));
    scene->clickStren();
    settle();
    scene->clickExit();
    loop().runFrames(1);
    EXPECT_EQ(currentSlot(), "equipOffice");
    Json other = strengthWeapon();
    // Id, kind and level all differ from the first piece, so anything left from it would show:
    // level 2 must give "2        3" and type 2 the defense icon.
    other["id"] = 40;
    other["type"] = 2;
    other["level"] = 2;
    scene = strength(other);
    EXPECT_TRUE(scene->singlePanel());
    EXPECT_FALSE(scene->result().visible);
    EXPECT_EQ(scene->preview().level, "2        3");
    EXPECT_EQ(scene->preview().iconType, game::items::PropertyIcon::DEFENSE);
}

}  // namespace
}  // namespace game_test
