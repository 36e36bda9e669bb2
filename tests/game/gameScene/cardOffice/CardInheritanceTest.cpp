/*
 * Checks the scene where a slave card is used up, with a medicine, to raise a master card. A run
 * opens the scene with a master, visits the office's slave list and comes back with a slave, which
 * asks the server for a preview; confirming then sends the inheritance and books the result in the
 * card, item, equipment and skill managers. openWith() and handBack() walk the first steps. A
 * reply is queued before the step that sends its request, and settle() runs before the reply's
 * effects are read. The medicine chooser, SelectItemPan, is also checked on its own at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/cardOffice/CardOfficeFixture.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/SkillManager.h"
#include "platform/Trace.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::cardOffice::SelectItemPan;
using Strings = std::vector<std::string>;

// Master card 130 (level 12) and slave card 160 (level 5); the line-up holds card 11 alone.
class CardInheritanceTest : public CardOfficeFixture {
protected:
    void SetUp() override {
        CardOfficeFixture::SetUp();
        officePlayer({11}, 1, 2);
        // Different levels let a check tell the master's figure from the slave's.
        setLevel(130, 12);
        setLevel(160, 5);
    }
    static platform::Value card(int cid) {
        return platform::Value(game::managers::CardManager::gi().getAUserCardVo(cid));
    }
    // comeFrom decides where the exit leads: in these tests 1 goes to the card detail, 2 to the
    // office, and 10 back to the store the scene was opened from.
    Inheritance* openWith(int master, int comeFrom) {
        controller()->gotoCardInherScene(card(master), Inheritance::INHER, comeFrom);
        loop().runFrames(1);
        return inheritance();
    }
    // The office's hand-back of a slave.
    void handBack(int slave) {
        // The slave list is entered first, as in a real choice. The return passes the stored
        // comeFrom on, so the exit's target survives the detour.
        controller()->gotoCardOfficeScene(Office::INHER_LIST, 0);
        loop().runFrames(1);
        controller()->gotoCardInherScene(card(slave), Inheritance::INHER_BEFOR,
                                         Inheritance::comeFrom);
        loop().runFrames(1);
    }
    // Keyed by medicine id, so one reply holds the outcome for both medicines.
    static constexpr const char* kPreview =
        R"({"1010": {"exp": 500, "level": 15}, "1011": {"exp": 350, "level": 14}})";
    static void holdItems(int high, int common) {
        Json items = Json::object();
        // A medicine with count 0 gets no entry at all, which is how none held is expressed here.
        if (high > 0) items["1010"] = Json{{"itemId", 1010}, {"num", high}, {"name", "High"}};
        if (common > 0) items["1011"] = Json{{"itemId", 1011}, {"num", common}, {"name", "Common"}};
        game::managers::ItemManager::gi().initAllItems(items);
    }
};

TEST_F(CardInheritanceTest,
       TheDefaultMedicineIsTheHighOneHeldElseTheCommonElseTheHighFromTheTable) {
    // Each row gives the held counts of 1010 and 1011, then the expected choice. In the last row
    // nothing is held, so the name has to come from the item table and not from holdItems().
    const struct {
        int high, common, expected;
        const char* name;
    } cases[] = {{1, 2, 1010, "High"}, {0, 2, 1011, "Common"}, {0, 0, 1010, "High"}};
    auto* scene = openWith(130, 2);
    for (const auto& c : cases) {
        // The stock changes before the slave arrives, because the default is chosen again at that
        // moment.
        holdItems(c.high, c.common);
        server.reply(replyWith(kPreview));
        handBack(160);
        EXPECT_EQ(scene->selectMed(), c.expected) << c.high << c.common;
        EXPECT_EQ(scene->propsTf()->text(), c.name) << c.high << c.common;
        settle();
    }
}

TEST_F(CardInheritanceTest, ThePreviewShowsTheLevelNowAndAfterAndFollowsTheMedicine) {
    auto* scene = openWith(130, 2);
    EXPECT_FALSE(scene->showSpr()->visible());
    server.reply(replyWith(kPreview));
    handBack(160);
    EXPECT_TRUE(scene->showSpr()->visible());
    settle();
    // The request names the two cards and no medicine, since the reply covers both medicines.
    EXPECT_EQ(sent(), (Strings{"card/checkLevel master_cid=130&slave_cid=160"}));
    EXPECT_EQ(scene->expTf()->text(), "500");
    EXPECT_EQ(scene->currLvTf()->text(), "12        15");

    // The chooser offers the medicines held; the common one re-reads the stored preview.
    scene->onChangeClick();
    loop().runFrames(1);
    ASSERT_NE(SelectItemPan::gi()->stage(), nullptr);
    SelectItemPan::gi()->row(1)->clickBtn();
    EXPECT_EQ(scene->selectMed(), 1011);
    EXPECT_EQ(scene->expTf()->text(), "350");
    EXPECT_EQ(scene->currLvTf()->text(), "12        14");
    EXPECT_EQ(sent().size(), 1u);
    // A reply without the chosen medicine's entry blanks the figures.
    scene->onCheckResult(Json::parse(R"({"1010": {"exp": 1, "level": 13}})"));
    EXPECT_EQ(scene->expTf()->text(), "");
    EXPECT_EQ(scene->currLvTf()->text(), "");
}

TEST_F(CardInheritanceTest, ANewSlaveBlanksThePreviewAndOnlyItsOwnReplyShows) {
    auto* scene = openWith(130, 2);
    server.reply(replyWith(kPreview));
    handBack(160);
    settle();
    ASSERT_EQ(scene->expTf()->text(), "500");
    setLevel(170, 4);
    // The capture starts before the held replies are released, because the dropped preview is
    // noted in the trace.
    platform::TraceCapture traces;
    server.hold();
    // The new pair is still waiting for its reply, so the old 500 must not stay on view as if it
    // belonged to slave 170.
    handBack(170);
    EXPECT_EQ(scene->expTf()->text(), "");
    EXPECT_EQ(scene->currLvTf()->text(), "");
    handBack(160);
    server.reply(replyWith(R"({"1010": {"exp": 90, "level": 13}})"));
    server.release();
    settle();
    // The requests were for slaves 160, 170 and 160 again. The reply for 170 arrives when 160 is
    // chosen and is dropped; the 90 shown is from the newest reply, not the first preview's 500.
    EXPECT_EQ(sent().size(), 3u);
    EXPECT_TRUE(traces.contains("an earlier pair's inheritance preview is not shown"));
    EXPECT_EQ(scene->expTf()->text(), "90");
}

TEST_F(CardInheritanceTest, WithoutASlaveNothingIsSent) {
    auto* scene = openWith(130, 2);
    scene->onInherClick();
    settle();
    EXPECT_TRUE(sent().empty());
    // A slave that is not the player's is not sent either.
    server.reply(replyWith(kPreview));
    handBack(160);
    settle();
    // The card is removed after the preview, so the scene still holds a slave that the manager no
    // longer knows.
    game::managers::CardManager::gi().removeAUserCardVo(160);
    scene->onInherClick();
    settle();
    // The one request is the preview; the press added none.
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(CardInheritanceTest, ASuccessBooksTheMedicineTheSlaveTheMasterAndShowsBeforeAndAfter) {
    // The slave, card 120, wears skill 201 and pieces 301 to 303.
    for (int id : {301, 302, 303})
        (*game::managers::EquipmentManager::gi().getEquipInfo(id))["belonging"] = 120;
    (*game::managers::SkillManager::gi().getSkillInfo(201))["belonging"] = 120;
    auto* scene = openWith(130, 2);
    server.reply(replyWith(kPreview));
    handBack(120);
    settle();
    scene->clickSelectItem(1011);
    Global::refreshCards = false;
    // The reply carries the master alone. The medicine used, the slave's removal and the release
    // of its gear are booked on the client.
    server.reply(replyWith(R"({"card_info": {"cid": 130, "cardId": 13, "level": 15, "exp": 7,
        "nextExp": 300, "potence": 4, "baseHp": 999}})"));
    scene->onInherClick();
    settle();
    EXPECT_EQ(sent().back(), "card/inherit master_cid=130&slave_cid=120&item_id=1011");
    auto& cards = game::managers::CardManager::gi();
    EXPECT_EQ(cards.getAUserCardVo(120), nullptr);
    EXPECT_EQ(cards.getAUserCardVo(130)->level, 15);
    EXPECT_EQ(game::managers::ItemManager::gi().getAItemVo(1011)->num, 1);
    EXPECT_EQ(game::managers::ItemManager::gi().getAItemVo(1010)->num, 1);
    // A belonging of 0 means worn by no card. Without this step the pieces and the skill would
    // still point at card 120, which no longer exists.
    for (int id : {301, 302, 303})
        EXPECT_EQ(game::managers::EquipmentManager::gi().getEquipVo(id)->belonging, 0) << id;
    EXPECT_EQ(game::managers::SkillManager::gi().getSkillVo(201)->belonging, 0);
    EXPECT_TRUE(Global::refreshCards);
    EXPECT_EQ(scene->type(), Inheritance::INHER_AFTER);
    EXPECT_TRUE(scene->aftSpr()->visible());
    EXPECT_FALSE(scene->showSpr()->visible());
    // The left side shows the master's old level although the manager already holds 15, so that
    // figure has to be kept from before the update.
    EXPECT_EQ(scene->leftInfo()->levelTf()->text(), "12");
    EXPECT_EQ(scene->rightInfo()->levelTf()->text(), "15");
    // The text joins exp and nextExp of the reply, 7 and 300.
    EXPECT_EQ(scene->rightInfo()->expTf()->text(), "7/300");
    EXPECT_EQ(scene->rightInfo()->potTf()->text(), "4");
    EXPECT_EQ(scene->levelTf()->text(), "Lv15");
    EXPECT_EQ(scene->selVO(), nullptr);
    // No slave any more: the next press sends nothing.
    scene->onInherClick();
    settle();
    // The two requests are the preview and the inheritance.
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(CardInheritanceTest, AReplyWithoutTheMasterKeepsTheMaster) {
    auto* scene = openWith(130, 2);
    server.reply(replyWith(kPreview));
    handBack(160);
    settle();
    // The handler is called directly with a card that is not the master. Its level 80 is not taken
    // over, but the slave is used up all the same.
    scene->onInherSucc(Json::parse(R"({"card_info": {"cid": 999, "level": 80}})"));
    EXPECT_EQ(game::managers::CardManager::gi().getAUserCardVo(130)->level, 12);
    EXPECT_EQ(game::managers::CardManager::gi().getAUserCardVo(160), nullptr);
    EXPECT_EQ(scene->cardVO()->cid, 130);
}

TEST_F(CardInheritanceTest, TheExitGoesWhereTheSceneWasOpenedFrom) {
    // From the card detail.
    open(0);
    auto* scene = openWith(130, 1);
    scene->onExitClick();
    EXPECT_EQ(currentSlot(), "cardInfo");
    // The way back leads to card 110, not to the master 130 that the scene was opened with.
    EXPECT_EQ(Scene::DEFAULT_CID, 110);
    // From the office.
    scene = openWith(130, 2);
    scene->onExitClick();
    ASSERT_EQ(currentSlot(), "cardOffice");
    EXPECT_EQ(dynamic_cast<Office*>(controller()->scene("cardOffice"))->type(),
              Office::DEFAULT_LIST);
}

TEST_F(CardInheritanceTest, FromACardWindowThePickedSlaveDoesNotMakeTheExitBounce) {
    // The store is the scene that the exit has to find again after the detour through the office.
    controller()->gotoStoreScene();
    loop().runFrames(1);
    auto* scene = openWith(130, 10);
    scene->onEmpCardHead();
    loop().runFrames(1);
    ASSERT_EQ(currentSlot(), "cardOffice");
    auto* office = dynamic_cast<Office*>(controller()->scene("cardOffice"));
    EXPECT_EQ(office->type(), Office::INHER_LIST);
    // Picking row 0 sends nothing yet. onOkClick() hands the card back and so asks for the
    // preview, which is why the reply is queued between the two calls.
    office->onListItemClick(0);
    server.reply(replyWith(kPreview));
    office->onOkClick();
    loop().runFrames(1);
    ASSERT_EQ(currentSlot(), "cardInheritance");
    EXPECT_EQ(scene->type(), Inheritance::INHER_BEFOR);
    EXPECT_EQ(Inheritance::comeFrom, 10);
    settle();
    scene->onExitClick();
    loop().runFrames(1);
    // The office was the scene visited last, but the exit passes over it. Going back by a single
    // step would land in the slave list again.
    EXPECT_EQ(currentSlot(), "store");
}

// Both medicines held: their rows, names, counts and "use" buttons lie inside the chooser's
// list, one row below the other, and the chooser fits the small dialogue it is shown in (560 x
// 560, below its title from y 100).
TEST_F(CardInheritanceTest, TheChoosersRowsAndButtonsStayInsideTheDialogue) {
    holdItems(2, 3);
    auto* pan = SelectItemPan::gi();
    pan->setData();
    root()->addChild(pan);
    // Rows get their places in validate(), so it has to come before any bounds are read.
    pan->cardList()->validate();
    const auto whole = pan->getBounds(pan);
    EXPECT_GE(whole.x, 0);
    // A limit of 540 leaves 20 of the dialogue's width of 560. For the bottom edge the 100 taken
    // by the title is added first.
    EXPECT_LE(whole.right(), 540);
    EXPECT_LE(100 + whole.bottom(), 560);
    // All boxes are measured in the chooser's own coordinates, so rows, texts and buttons can be
    // compared directly.
    const auto list = pan->cardList()->getBounds(pan);
    // Starting at the list's top lets one check cover both the first row's upper edge and each
    // later row's overlap with the row above.
    double lastBottom = list.y;
    for (int i = 0; i < SelectItemPan::ROWS; ++i) {
        SCOPED_TRACE(i);
        auto* row = pan->row(i);
        ASSERT_TRUE(row->visible());
        const std::vector<engine::display::DisplayObject*> parts{row, row->nameTf(), row->useBtn()};
        for (auto* part : parts) {
            const auto box = part->getBounds(pan);
            EXPECT_GE(box.x, list.x);
            EXPECT_LE(box.right(), list.right());
        }
        EXPECT_FALSE(row->useBtn()->getBounds(pan).intersects(row->nameTf()->getBounds(pan)));
        const auto box = row->getBounds(pan);
        EXPECT_GE(box.y, lastBottom);
        EXPECT_LE(box.bottom(), list.bottom());
        lastBottom = box.bottom();
    }
    // The chooser is shared through gi(), so it is detached here; otherwise it would keep a parent
    // from this test.
    pan->removeFromParent();
}

TEST_F(CardInheritanceTest, TheChooserShowsTheMedicinesHeldAndReportsTheItemId) {
    holdItems(0, 2);
    auto* pan = SelectItemPan::gi();
    std::vector<int> chosen;
    pan->clickCallBack = platform::Function([&chosen](int32_t id) { chosen.push_back(id); });
    pan->setData();
    // Rows are tied to medicines, 0 to the high one and 1 to the common one. A row with none held
    // is hidden, and the other does not move up into its place.
    EXPECT_FALSE(pan->row(0)->visible());
    ASSERT_TRUE(pan->row(1)->visible());
    EXPECT_EQ(pan->row(1)->nameTf()->text(), "Common");
    EXPECT_EQ(pan->row(1)->numTf()->text(), "2");
    // A second call with the same stock must leave the rows as they are.
    pan->setData();
    EXPECT_TRUE(pan->row(1)->visible());
    EXPECT_FALSE(pan->row(0)->visible());
    pan->row(1)->clickBtn();
    // The callback gets the item id 1011, not the row number 1.
    EXPECT_EQ(chosen, (std::vector<int>{1011}));
    // The medicine used up: its row is hidden again.
    holdItems(1, 0);
    pan->setData();
    EXPECT_TRUE(pan->row(0)->visible());
    EXPECT_FALSE(pan->row(1)->visible());
}

}  // namespace
}  // namespace game_test
