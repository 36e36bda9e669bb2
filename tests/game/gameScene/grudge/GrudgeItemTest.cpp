/*
 * Tests a row of the grudge list and the two windows, popup and message panel, without using the
 * scene. The row tests fill one row with JSON records through setItemData, tap its parts and
 * compare what the handlers wrote into calls. The window tests go through the shared gi()
 * instance: openWindow takes the handlers, addPopUp shows the window, and current() gives the one
 * on show, or null once it has closed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GrudgeFixture.h"
#include "platform/Text16.h"

namespace game_test {
namespace {

using platform::dialogs::NativeAlert;

class GrudgeItemTest : public GrudgeFixture {
protected:
    // Each handler writes its own word into calls, so a test can tell which one a tap reached; the
    // constructor's handler is "click". Index 4 is the number that ends entries such as "click 7
    // 4", while "bg" entries leave it out.
    GrudgeItem* makeRow() {
        rowRef = platform::make<GrudgeItem>(
            platform::Function([this](const Json& record, int32_t index) {
                calls.push_back("click " + platform::toString(record["userid"]) + " " +
                                std::to_string(index));
            }));
        rowRef->index = 4;
        rowRef->agreeFun = platform::Function([this](const Json& r, int32_t i) {
            calls.push_back("agree " + platform::toString(r["msg_id"]) + " " + std::to_string(i));
        });
        rowRef->refuseFun = platform::Function([this](const Json& r, int32_t i) {
            calls.push_back("refuse " + platform::toString(r["msg_id"]) + " " + std::to_string(i));
        });
        rowRef->clickBgFun = platform::Function([this](const Json& r, int32_t) {
            calls.push_back("bg " + platform::toString(r["userid"]));
        });
        root()->addChild(rowRef.get());
        return rowRef.get();
    }
    // Keeps the row alive for the test, since makeRow hands out a bare pointer.
    platform::Ref<GrudgeItem> rowRef;
    std::vector<std::string> calls;
};

TEST_F(GrudgeItemTest, MessageRowsShowTheirButtonsByKind) {
    auto* row = makeRow();
    struct Case {
        Json mtype;
        bool buttons, agreed;
    };
    // Types 1 and 3 wait for an answer, 2 and 4 are already agreed and 0 asks nothing; digits in a
    // string count the same. One row runs through the whole list, so going from "2" to "1" also
    // proves that the agreed text goes away and the refuse button returns.
    const std::vector<Case> cases{{0, false, false},  {1, true, false},   {3, true, false},
                                  {2, true, true},    {4, true, true},    {"2", true, true},
                                  {"1", true, false}, {"0", false, false}};
    for (const auto& c : cases) {
        row->setItemData(message(9, c.mtype), GrudgeItem::MSG);
        SCOPED_TRACE(c.mtype.dump());
        EXPECT_EQ(row->nameTf()->text(), "P7");
        EXPECT_EQ(row->msgTf()->text(), "text 9");
        EXPECT_FALSE(row->nameItem()->visible());
        EXPECT_FALSE(row->greenBtn()->visible());
        EXPECT_EQ(row->agreeBtn()->visible(), c.buttons);
        EXPECT_EQ(row->refuseBtn()->visible(), c.buttons && !c.agreed);
        EXPECT_EQ(row->agreeBtn()->text(), c.agreed ? "Write" : "Agree");
        EXPECT_EQ(row->agrTf() ? row->agrTf()->text() : "", c.agreed ? "Agreed" : "");
    }
}

TEST_F(GrudgeItemTest, AgreeSendsTheAcceptanceUntilAgreedThenOpensTheMessagePanel) {
    auto* row = makeRow();
    row->setItemData(message(9, 1), GrudgeItem::MSG);
    tap(row->agreeBtn());
    tap(row->refuseBtn());
    EXPECT_EQ(calls, (std::vector<std::string>{"agree 9 4", "refuse 9 4"}));
    calls.clear();
    // The scene's acceptance: the record now reads as agreed.
    row->markAgreed();
    EXPECT_EQ(row->agreeBtn()->text(), "Write");
    EXPECT_FALSE(row->refuseBtn()->visible());
    // After markAgreed the button no longer calls agreeFun: the tap goes to the constructor's
    // handler, which logs the sender's id 7 instead of the message id 9.
    tap(row->agreeBtn());
    EXPECT_EQ(calls, (std::vector<std::string>{"click 7 4"}));
    // A refusal hides both buttons.
    row->setItemData(message(10, 1), GrudgeItem::MSG);
    row->markRefused();
    EXPECT_FALSE(row->agreeBtn()->visible());
    EXPECT_FALSE(row->refuseBtn()->visible());
    // A reused row is back to "agree" without the agreed text.
    row->setItemData(message(11, 3), GrudgeItem::MSG);
    EXPECT_EQ(row->agreeBtn()->text(), "Agree");
    EXPECT_EQ(row->agrTf()->text(), "");
    EXPECT_TRUE(row->refuseBtn()->visible());
}

TEST_F(GrudgeItemTest, PlayerRowsReadTheirKindsActionAndBadIdsShowNone) {
    auto* row = makeRow();
    const std::vector<std::pair<int32_t, std::string>> kinds{{GrudgeItem::FRI, "Write"},
                                                             {GrudgeItem::ENE, "View"},
                                                             {GrudgeItem::SEARCH, "Invite"},
                                                             {GrudgeItem::SEARENE, "Add enemy"}};
    for (const auto& [kind, text] : kinds) {
        row->setItemData(user("12", "Ann", 8), kind);
        EXPECT_TRUE(row->greenBtn()->visible());
        EXPECT_EQ(row->greenBtn()->text(), text);
        EXPECT_EQ(row->nameItem()->textTf()->text(), "Ann");
        EXPECT_EQ(row->levelItem()->textTf()->text(), "8");
        EXPECT_FALSE(row->agreeBtn()->visible());
    }
    tap(row->greenBtn());
    EXPECT_EQ(calls, (std::vector<std::string>{"click 12 4"}));
    row->setBtnVisible(false);
    EXPECT_FALSE(row->greenBtn()->visible());

    // None of these is a positive whole number in ASCII digits; the last one uses full-width
    // digits. FRI, and MSG with type 1, would both show a button for a good id, so a hidden button
    // can only come from the id.
    for (const Json& id :
         {Json("1a"), Json(""), Json(-3), Json(1.5), Json(nullptr), Json::array(), Json("１２")}) {
        row->setItemData(Json{{"userid", id}, {"name", "X"}, {"level", "9"}}, GrudgeItem::FRI);
        EXPECT_FALSE(row->greenBtn()->visible()) << id.dump();
        row->setItemData(Json{{"userid", id}, {"mtype", 1}, {"msg_id", 1}}, GrudgeItem::MSG);
        EXPECT_FALSE(row->agreeBtn()->visible()) << id.dump();
    }
    // A numeric id works like the string "12", and a name or level of another JSON type is shown
    // as its text.
    row->setItemData(Json{{"userid", 42}, {"name", 5}, {"level", true}}, GrudgeItem::ENE);
    EXPECT_TRUE(row->greenBtn()->visible());
    EXPECT_EQ(row->nameItem()->textTf()->text(), "5");
    EXPECT_EQ(row->levelItem()->textTf()->text(), "true");
}

// Every row kind keeps its buttons inside the row (635 wide, as wide as the list), clear of
// each other and of the name and level plates.
TEST_F(GrudgeItemTest, ButtonsStayInsideTheRowAndApart) {
    auto* row = makeRow();
    const std::pair<Json, int32_t> shows[] = {
        {user("12", "Ann", 8), GrudgeItem::FRI},
        {user("12", "Ann", 8), GrudgeItem::ENE},
        {user("12", "Ann", 8), GrudgeItem::SEARCH},
        {user("12", "Ann", 8), GrudgeItem::SEARENE},
        {Json{{"userid", 12}, {"mtype", 1}, {"msg_id", 1}, {"content", "hi"}}, GrudgeItem::MSG},
        {Json{{"userid", 12}, {"mtype", 2}, {"msg_id", 1}, {"content", "hi"}}, GrudgeItem::MSG},
    };
    for (const auto& [record, kind] : shows) {
        SCOPED_TRACE(record.dump() + " as kind " + std::to_string(kind));
        row->setItemData(record, kind);
        // Holds the boxes seen so far in this row, so each visible part is compared once with
        // every one before it.
        std::vector<platform::geom::Rectangle> parts;
        const std::vector<engine::display::DisplayObject*> shown{
            row->greenBtn(), row->agreeBtn(), row->refuseBtn(), row->nameItem(), row->levelItem()};
        for (auto* part : shown) {
            if (!part->visible()) continue;
            // Bounds are taken in the row's own coordinates, which makes 0 its left edge and
            // ROW_WIDTH its right one.
            const auto box = part->getBounds(row);
            EXPECT_GE(box.x, 0);
            EXPECT_LE(box.x + box.width, GrudgeItem::ROW_WIDTH);
            EXPECT_LE(box.y + box.height, GrudgeItem::ROW_HEIGHT);
            for (const auto& other : parts) EXPECT_FALSE(box.intersects(other));
            parts.push_back(box);
        }
        // Without this, a row that showed nothing would pass, as the loop would have checked no
        // box.
        EXPECT_FALSE(parts.empty());
    }
}

TEST_F(GrudgeItemTest, TheBackgroundOpensThePopupOnFriendAndEnemyRowsOnly) {
    auto* row = makeRow();
    for (int32_t kind : {GrudgeItem::FRI, GrudgeItem::ENE, GrudgeItem::SEARCH, GrudgeItem::MSG}) {
        row->setItemData(user("12", "Ann"), kind);
        tap(row->bgArea(), 0.1);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"bg 12", "bg 12"}));
}

TEST_F(GrudgeItemTest, ThePopupsDeleteButtonFollowsItsKindAndEveryButtonCloses) {
    std::vector<std::string> log;
    // Every button closes the window, so each press needs its own opening and popup is read again
    // from current(). The delete handler also receives the kind, which is logged as "delete 2" for
    // ENE and "delete 1" for FRI.
    auto open = [&](int32_t kind) {
        ControlPopUp::gi()->openWindow(
            "Ann", platform::Function([&] { log.push_back("leave"); }),
            platform::Function([&] { log.push_back("lineup"); }),
            platform::Function([&](int32_t k) { log.push_back("delete " + std::to_string(k)); }),
            kind);
        ControlPopUp::gi()->addPopUp();
        return ControlPopUp::current();
    };
    auto* popup = open(ControlPopUp::ENE);
    EXPECT_EQ(popup->titleTf()->text(), "Ann");
    EXPECT_EQ(popup->deleteBtn()->text(), "Forgive");
    EXPECT_EQ(popup->leaveBtn()->text(), "Write");
    EXPECT_EQ(popup->lineupBtn()->text(), "Line-up");
    tap(popup->deleteBtn());
    EXPECT_EQ(ControlPopUp::current(), nullptr);
    popup = open(ControlPopUp::FRI);
    EXPECT_EQ(popup->deleteBtn()->text(), "Unfriend");
    tap(popup->deleteBtn());
    popup = open(ControlPopUp::FRI);
    tap(popup->lineupBtn());
    popup = open(ControlPopUp::FRI);
    tap(popup->leaveBtn());
    popup = open(ControlPopUp::FRI);
    // The close button calls none of the three handlers, so five openings leave four entries in
    // the log.
    tap(popup->closeBtnb());
    EXPECT_EQ(ControlPopUp::current(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"delete 2", "delete 1", "lineup", "leave"}));
    EXPECT_EQ(game::Global::windowLayer->numChildren(), 0);
}

TEST_F(GrudgeItemTest, TheMessagePanelTakesAHundredCharactersAndClosesOnlyOnASentMessage) {
    int sends = 0;
    auto open = [&] {
        LeaveMsgPan::gi()->openWindow(platform::Function([&] { ++sends; }));
        LeaveMsgPan::gi()->addPopUp();
        return LeaveMsgPan::current();
    };
    auto* pan = open();
    EXPECT_EQ(pan->titleTf()->text(), "Write");
    // The character takes three bytes in UTF-8, so this text is 300 bytes long: the limit of 100
    // counts characters, not bytes.
    const std::string hundred = platform::toUtf8(std::u16string(100, u'好'));
    tap(pan->messageTf());
    type(hundred);
    EXPECT_EQ(pan->message(), hundred);
    tap(pan->messageTf());
    // One character too many refuses the whole entry instead of cutting it, so the earlier hundred
    // stay. The count of 1 also shows that exactly 100 raised no alert.
    type(hundred + "x");
    EXPECT_EQ(NativeAlert::shownCountForTesting(), 1) << "101 are refused by the input window";
    EXPECT_EQ(pan->message(), hundred);
    if (auto* alert = platform::dialogs::NativeDialog::topForTesting()) alert->pressForTesting(0);
    loop().runPosted();

    // The first tap starts a send that lasts until sendDone is called, and the second is ignored
    // meanwhile. sendDone(false) ends it with the text kept, so the next tap sends again;
    // sendDone(true) closes the panel.
    tap(pan->sendBtn());
    tap(pan->sendBtn());
    EXPECT_EQ(sends, 1) << "one send at a time";
    pan->sendDone(false);
    EXPECT_EQ(LeaveMsgPan::current(), pan) << "a failed send keeps the panel";
    EXPECT_EQ(pan->message(), hundred);
    tap(pan->sendBtn());
    EXPECT_EQ(sends, 2);
    pan->sendDone(true);
    EXPECT_EQ(LeaveMsgPan::current(), nullptr);

    // The new opening starts empty: nothing of the text sent before carries over.
    pan = open();
    EXPECT_EQ(pan->message(), "");
    tap(pan->closeBtnb());
    EXPECT_EQ(sends, 2) << "closing sends nothing";
    EXPECT_EQ(LeaveMsgPan::current(), nullptr);
}

}  // namespace
}  // namespace game_test
