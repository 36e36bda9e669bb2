/*
 * Opens the award popup with different award blocks and checks the texts, the icon and what its
 * two buttons do. Each test goes through show, which hooks closeFun, fills the popup and puts it
 * up; a tap then closes it, and the calls list tells whether the popup was still the current one
 * when closeFun ran. The boolean given to setAwadData selects how the block is read: false for an
 * award with a type name and an info object, true for a block with a type and an item_id. Once
 * closed, current() is null and the next gi() builds a new popup.
 */
#include "game/gameScene/battle/result/BattleAward.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/gameScene/battle/result/ResultFixture.h"
#include "game/tools/Record.h"
#include "platform/Convert.h"

namespace game_test {
namespace {

using game::gameScene::battle::result::BattleAward;
using platform::Json;

class BattleAwardTest : public ResultFixture {
protected:
    void TearDown() override {
        // Some tests end with a popup still up, and current() is null when a tap has closed it, so
        // it is destroyed only if there is one. This comes before the base TearDown takes the
        // surroundings apart.
        if (auto* open = BattleAward::current()) open->destory(true);
        ResultFixture::TearDown();
    }
    // A popup for the award, shown as the battle scene shows it, that notes its closing.
    BattleAward* show(const Json& award, bool isBlock) {
        auto* popup = BattleAward::gi();
        popup->closeFun = platform::Function([this] {
            // Notes the state at the moment of the call, since current() is already null by the
            // time a test can look.
            calls.push_back(BattleAward::current() ? "closeFun, still open" : "closeFun, gone");
        });
        popup->setAwadData(award, isBlock);
        popup->addPopUp();
        return popup;
    }
    std::vector<std::string> calls;
};

TEST_F(BattleAwardTest, AnEquipmentOrSkillAwardShowsItsPieceAndTheButtonTakesItAndCloses) {
    // Held by a Ref so that the first popup outlives its closing. Otherwise its memory could be
    // reused and the later comparison of addresses with the second popup would mean nothing.
    platform::Ref<BattleAward> popup =
        show(Json::parse(R"({"type": "equipment", "num": 1, "info": {"eqTypeId": "30"}})"), false);
    EXPECT_EQ(popup->titleTf()->text(), "Found");
    EXPECT_EQ(popup->nameTf()->text(), "【Sword】");
    EXPECT_EQ(popup->decTf()->text(), "Sharp");
    EXPECT_EQ(popup->decInfo()->text(), "About");
    EXPECT_EQ(popup->leftBtn()->text(), "Take");
    ASSERT_NE(popup->equipIcon(), nullptr);
    EXPECT_EQ(popup->equipIcon()->parent(), popup->contentSprite());
    EXPECT_EQ(popup->equipIcon()->imgKey(), "equipment_30");
    EXPECT_DOUBLE_EQ(popup->equipIcon()->scaleX(), 0.9);
    EXPECT_DOUBLE_EQ(popup->equipIcon()->scaleY(), 0.9);
    EXPECT_EQ(popup->equipIcon()->x(), popup->leftBg()->x() + 20);
    EXPECT_EQ(popup->leftBtn()->y(), popup->closeBtnb()->y());
    tap(popup->leftBtn());
    EXPECT_EQ(calls, std::vector<std::string>{"closeFun, still open"});
    EXPECT_EQ(BattleAward::current(), nullptr);
    EXPECT_EQ(game::Global::windowLayer->numChildren(), 0);

    auto* second = show(Json::parse(R"({"type": "skill", "info": {"id": 7}})"), false);
    EXPECT_NE(second, popup.get()) << "each opening builds a fresh popup";
    EXPECT_EQ(second->nameTf()->text(), "【Blaze】");
    EXPECT_EQ(second->decTf()->text(), "Burns");
    ASSERT_NE(second->skillIcon(), nullptr);
    EXPECT_EQ(second->skillIcon()->imgKey(), "skill_7");
    EXPECT_EQ(second->equipIcon(), nullptr);
    tap(second->closeBtnb());
    // The list is not cleared between the two popups, so it holds one entry from the action button
    // and one from the close button.
    EXPECT_EQ(calls, (std::vector<std::string>{"closeFun, still open", "closeFun, still open"}));
    EXPECT_EQ(BattleAward::current(), nullptr);
}

TEST_F(BattleAwardTest, AnEquipmentFragmentLeadsToTheForge) {
    // The kind is the number 2 and the item id a string here; further down the kind is a name and
    // the id a number, and both lead to the same item.
    auto* popup = show(Json::parse(R"({"type": 2, "item_id": "1027", "num": 1})"), true);
    EXPECT_EQ(popup->nameTf()->text(), "Ore") << "an item's name has no brackets";
    EXPECT_EQ(popup->decTf()->text(), "For the forge");
    EXPECT_EQ(popup->leftBtn()->text(), "Use");
    ASSERT_NE(popup->propIcon(), nullptr);
    EXPECT_EQ(popup->propIcon()->imgKey(), "props_1027");
    tap(popup->leftBtn());
    auto* activity = scene("activity");
    ASSERT_NE(activity, nullptr);
    ASSERT_FALSE(activity->handedArgs.empty());
    // The first call recorded by the scene pairs with the first entry of handedArgs, so iconIndex
    // received the forge's entry.
    EXPECT_EQ(activity->calls.front(), "iconIndex");
    EXPECT_EQ(platform::toNumber(activity->handedArgs.front().at(0)), BattleAward::FORGE_ENTRY);
    EXPECT_EQ(calls, std::vector<std::string>{"closeFun, still open"});
    EXPECT_EQ(BattleAward::current(), nullptr);

    // "equipfrag" names the same kind; a block of another kind leaves the popup as built.
    popup = show(Json::parse(R"({"type": "equipfrag", "item_id": 1027})"), true);
    EXPECT_EQ(popup->nameTf()->text(), "Ore");
    popup->destory();
    popup = show(Json::parse(R"({"type": 3, "item_id": 1027})"), true);
    EXPECT_EQ(popup->nameTf()->text(), "");
    EXPECT_EQ(popup->leftBtn()->text(), "Open");
}

TEST_F(BattleAwardTest, AnAwardOfAnotherKindOrWithoutARecordShowsNothingAndTheButtonCloses) {
    // In order: a kind the popup does not show, no kind at all, an equipment id without a record,
    // a skill id that is not a number, and a skill without its info object.
    const char* const awards[] = {
        R"({"type": "gold", "info": {"id": 7}})",
        R"({"info": {"id": 7}})",
        R"({"type": "equipment", "info": {"eqTypeId": 999}})",
        R"({"type": "skill", "info": {"id": "x"}})",
        R"({"type": "skill"})",
    };
    for (const char* award : awards) {
        SCOPED_TRACE(award);
        // The callback list grows over the passes, so it is emptied to let each award be checked
        // for exactly one call.
        calls.clear();
        auto* popup = show(Json::parse(award), false);
        EXPECT_EQ(popup->nameTf()->text(), "");
        EXPECT_EQ(popup->decTf()->text(), "");
        // An icon may be missing altogether or exist without a parent; either way nothing is on
        // display.
        for (auto* icon : std::initializer_list<engine::display::DisplayObject*>{
                 popup->equipIcon(), popup->skillIcon(), popup->propIcon()})
            EXPECT_TRUE(!icon || !icon->parent()) << "no picture";
        tap(popup->leftBtn());
        EXPECT_EQ(calls, std::vector<std::string>{"closeFun, still open"});
        EXPECT_EQ(BattleAward::current(), nullptr) << "the button closes the popup";
    }
    // An item the configuration lacks: the fragment's texts stay empty, no picture.
    auto* popup = show(Json::parse(R"({"type": 2, "item_id": 5})"), true);
    EXPECT_EQ(popup->nameTf()->text(), "");
    EXPECT_EQ(popup->propIcon(), nullptr);
    popup->noviceClose();
    EXPECT_EQ(BattleAward::current(), nullptr);
}

}  // namespace
}  // namespace game_test
