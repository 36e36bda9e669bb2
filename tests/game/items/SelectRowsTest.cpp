/*
 * Checks the rows of the selection lists: the box and tick of SelectBgItem, and the layouts that
 * PropsSelectItem builds from a card, fragment, equipment or skill record. Static helpers make
 * records with fixed values, filled() gives a record to a new row and then runs one of its fill
 * methods, and the tests compare texts, places, visibility and textures. The record must be set
 * before the fill method, which reads it. Later tests cover pick lists, where fragment rows alone
 * keep a button, and the callbacks that report a tapped button with its record and index.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/DrawnBounds.h"
#include "game/items/ItemsFixture.h"
#include "game/items/PropsSelectItem.h"
#include "game/items/SelectBgItem.h"
#include "game/model/CardVo.h"
#include "game/model/EquipmentVo.h"
#include "game/model/SkillVo.h"

namespace game_test {
namespace {

using game::items::PropsSelectItem;
using game::items::SelectBgItem;
using platform::make;
using platform::Ref;

class SelectRowsTest : public ItemsFixture {
protected:
    // "box", "box+tick" or "none".
    static std::string look(const SelectBgItem& row) {
        if (!row.boxImg()->visible()) return row.selImg()->visible() ? "tick" : "none";
        return row.selImg()->visible() ? "box+tick" : "box";
    }
    // The values differ from each other so that a text shown in the wrong place is noticed: level
    // 7 and price 300 are read back in FourLayouts. No name is set; the row finds it through the
    // card number.
    static Ref<game::model::CardVo> rowCard(int32_t cardId) {
        auto vo = make<game::model::CardVo>(platform::Json::object());
        vo->cardId = cardId;
        vo->level = 7;
        vo->money = 300;
        return vo;
    }
    // Both needs are 5, so the number still missing is 5 minus amount: an amount of 3 leaves 2.
    // The ready argument sets both flags, and status decides which of the two the row looks at.
    static Ref<game::model::CardVo> shadow(int32_t status, int32_t amount, bool ready) {
        auto vo = rowCard(11);
        vo->amount = amount;
        vo->shaStatus = status;
        vo->hasBreach = vo->hasRecruit = ready;
        vo->breachNum = vo->recruitNum = 5;
        return vo;
    }
    // The price shown is salePrice, 55, and not money, 90; both are set to different values so the
    // test can tell them apart. The rarity picks the banner texture and improve is the strength
    // text.
    static Ref<game::model::EquipmentVo> rowGear(int32_t belonging) {
        auto vo = make<game::model::EquipmentVo>(platform::Json::object());
        vo->name = "Axe";
        vo->level = 3;
        vo->money = 90;
        vo->salePrice = 55;
        vo->improve = 45;
        vo->type = 2;
        vo->rarity = "C";
        vo->belonging = belonging;
        return vo;
    }
    // The type picks the short text: 1 is Single, 2 is Group, 3 is Self, and a number such as 9
    // gives an empty text.
    static Ref<game::model::SkillVo> rowSkill(int32_t type, double value) {
        auto vo = make<game::model::SkillVo>(platform::Json::object());
        vo->name = "Fire";
        vo->type = type;
        vo->property = value;
        vo->attr = 4;
        vo->rarity = "A";
        return vo;
    }
    // The order is fixed: the fill methods take no record, so it has to be in the row before fill
    // runs.
    Ref<PropsSelectItem> filled(const Ref<platform::Object>& vo,
                                const std::function<void(PropsSelectItem&)>& fill) {
        auto row = make<PropsSelectItem>();
        row->setVo(vo);
        fill(*row);
        return row;
    }
};

TEST_F(SelectRowsTest, TheSelectionTable) {
    // The flag and the look are expected separately because they can differ: setBg() changes the
    // look and leaves the flag, setSelect() changes the flag and leaves the look.
    struct Step {
        const char* op;
        std::function<void(SelectBgItem&)> apply;
        bool flag;
        const char* look;
    };
    // One row through the steps, in order: the flag and the look after each.
    const std::vector<Step> steps{
        {"new", [](SelectBgItem&) {}, false, "none"},
        {"onSelectItem", [](SelectBgItem& r) { r.onSelectItem(); }, true, "box+tick"},
        {"setBg(2)", [](SelectBgItem& r) { r.setBg(2); }, true, "box"},
        {"onSelectItem again", [](SelectBgItem& r) { r.onSelectItem(); }, true, "box"},
        {"cancelSelectItem", [](SelectBgItem& r) { r.cancelSelectItem(); }, false, "box"},
        {"setBg(3)", [](SelectBgItem& r) { r.setBg(3); }, false, "box+tick"},
        {"cancelSelectItem again", [](SelectBgItem& r) { r.cancelSelectItem(); }, false,
         "box+tick"},
        {"selectItem", [](SelectBgItem& r) { r.selectItem(); }, true, "box+tick"},
        {"selectItem", [](SelectBgItem& r) { r.selectItem(); }, false, "box"},
        {"select = true", [](SelectBgItem& r) { r.setSelect(true); }, true, "box"},
        {"onSelectItem on a written flag", [](SelectBgItem& r) { r.onSelectItem(); }, true, "box"},
        {"cancelSelectItem", [](SelectBgItem& r) { r.cancelSelectItem(); }, false, "box"},
        {"setBg(0)", [](SelectBgItem& r) { r.setBg(0); }, false, "none"},
        {"setBg(4)", [](SelectBgItem& r) { r.setBg(4); }, false, "none"},
    };
    auto row = make<SelectBgItem>(SelectBgItem::DEFAULT);
    EXPECT_EQ(row->boxImg()->x(), 325);
    EXPECT_EQ(row->selImg()->y(), 6);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.op);
        s.apply(*row);
        EXPECT_EQ(row->select(), s.flag);
        EXPECT_EQ(look(*row), s.look);
    }
}

TEST_F(SelectRowsTest, FourLayouts) {
    // Expected state of one piece of a row. For a hidden piece the coordinates are not compared,
    // so their values in the table carry no meaning.
    struct Place {
        bool shown;
        double x, y;
    };
    struct Case {
        const char* kind;
        Ref<PropsSelectItem> row;
        // The table fills these by position, so a new piece must be added at the same place in
        // every entry.
        Place strength, level, price, shortText, owner, banner, left, right;
        const char* rightLabel;
    };
    auto card = filled(rowCard(12), [](PropsSelectItem& r) { r.addCardData(1); });
    auto fragment = filled(shadow(2, 3, true), [](PropsSelectItem& r) { r.addShodowData(1); });
    auto equipment = filled(rowGear(0), [](PropsSelectItem& r) { r.addItemData(1, 1); });
    // List type 11 gives the skill layout, type 1 the equipment layout above, through the same
    // method.
    auto skill = filled(rowSkill(1, 40), [](PropsSelectItem& r) { r.addItemData(11, 1); });
    const Case cases[] = {
        {"card",
         card,
         {false, 30, 36},
         {true, 30, 36},
         {true, 0, 76},
         {false, 130, 36},
         {false, 210, -10},
         {true, 130, 20},
         {true, 190, 24},
         {true, 320, 24},
         "Train"},
        {"fragment",
         fragment,
         {false, 30, 36},
         {true, 30, 36},
         {false, 130, 76},
         {true, 30 - PropsSelectItem::FRAGMENT_LABEL_GAP - 200, 36},
         {true, 210, 20},
         {true, 130, 20},
         {false, 320, 24},
         {true, 320, 24},
         "Recruit"},
        {"equipment",
         equipment,
         {true, 30, 36},
         {true, 30, 76},
         {true, 130, 76},
         {false, 130, 36},
         {true, 210, -10},
         {true, 130, 20},
         {false, 190, 24},
         {true, 320, 24},
         "Upgrade"},
        {"skill",
         skill,
         {true, 30, 36},
         {true, 30, 76},
         {true, 130, 76},
         {true, 130, 36},
         {true, 210, -10},
         {true, 130, -10},
         {false, 190, 24},
         {true, 320, 24},
         "Ponder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Compares one piece with its expected place. The inner trace names the piece, so a
        // failure shows both the row kind and the part.
        const auto check = [](const char* what, engine::display::DisplayObject* piece, Place p) {
            SCOPED_TRACE(what);
            EXPECT_EQ(piece->visible(), p.shown);
            if (!p.shown) return;
            EXPECT_EQ(piece->x(), p.x);
            EXPECT_EQ(piece->y(), p.y);
        };
        check("strength", c.row->stenItem(), c.strength);
        check("level", c.row->levelItem(), c.level);
        check("price", c.row->priItem(), c.price);
        check("short text", c.row->attTxt(), c.shortText);
        check("owner", c.row->belTxt(), c.owner);
        check("banner", c.row->rankImg(), c.banner);
        check("left", c.row->leftBtn(), c.left);
        check("right", c.row->rightBtn(), c.right);
        EXPECT_EQ(c.row->rightBtn()->text(), c.rightLabel);
        // The fill methods were called with 1, an ordinary list, so neither box nor tick may show.
        // PickListsKeepOnlyFragmentButtons passes 2 and gets the box.
        EXPECT_EQ(look(*c.row), "none");
    }
    // The record holds only card number 12, so "Hua" shows that the name was looked up by number.
    EXPECT_EQ(card->cardName(), "Hua");
    EXPECT_EQ(card->levelItem()->textTf()->text(), "7");
    EXPECT_EQ(card->priItem()->textTf()->text(), "300");
    EXPECT_EQ(card->leftBtn()->text(), "Inherit");
    EXPECT_EQ(card->rankImg()->texture(), texture("u_scbannerA").get());
    EXPECT_EQ(fragment->attTxt()->text(), "Count");
    EXPECT_EQ(equipment->cardName(), "Axe");
    EXPECT_EQ(equipment->stenItem()->textTf()->text(), "45");
    EXPECT_EQ(equipment->priItem()->textTf()->text(), "55") << "what selling the piece pays";
    EXPECT_EQ(equipment->rankImg()->texture(), texture("u_scbannerC").get());
    EXPECT_EQ(equipment->stenItem()->iconImg()->texture(), texture("icon_fang").get())
        << "armour raises defence";
    EXPECT_EQ(skill->stenItem()->iconImg()->texture(), texture("icon_yi").get())
        << "the skill's attribute";
    EXPECT_LE(card->leftBtn()->x() + card->leftBtn()->width(), card->rightBtn()->x())
        << "the buttons do not overlap";
    EXPECT_EQ(skill->stenItem()->textTf()->text(), "40");
    EXPECT_EQ(skill->attTxt()->text(), "Single");
}

// The fragment count's label ends before its plate, and a caption of four characters leaves
// room at both ends of a row's narrowed button.
TEST_F(SelectRowsTest, TheCountsLabelAndTheButtonCaptionsStandClear) {
    auto fragment = filled(shadow(2, 3, true), [](PropsSelectItem& r) { r.addShodowData(1); });
    root()->addChild(fragment.get());
    const auto label = drawnBounds(fragment->attTxt());
    // An empty label would meet the comparison below without proving anything, so it must have a
    // width first.
    ASSERT_GT(label.width, 0);
    EXPECT_LE(label.right(), drawnBounds(fragment->levelItem()->bgIimg()).x)
        << "the label before its plate";
    auto equipment = filled(rowGear(0), [](PropsSelectItem& r) { r.addItemData(1, 1); });
    root()->addChild(equipment.get());
    for (engine::display::Button* button :
         {static_cast<engine::display::Button*>(equipment->rightBtn()),
          static_cast<engine::display::Button*>(equipment->leftBtn())}) {
        // The equipment layout hides its left button, so it is shown here to be measured like the
        // right one.
        button->setVisible(true);
        button->setText("装备强化");
        const auto face = drawnBounds(button);
        const auto texts = shownTexts(button);
        // Exactly one text may be drawn on the button, otherwise texts[0] might not be the caption
        // measured below.
        ASSERT_EQ(texts.size(), 1u);
        const auto caption = drawnBounds(texts[0]);
        EXPECT_GE(caption.x - face.x, 8) << "room at the left end";
        EXPECT_GE(face.right() - caption.right(), 8) << "room at the right end";
    }
}

TEST_F(SelectRowsTest, FragmentStatuses) {
    struct Case {
        int32_t status, amount;
        bool ready;
        const char* line;
        bool left, right;
        const char* count;
    };
    // Status 1 is about breaking and uses the left button, status 2 about recruiting and uses the
    // right one. With 3 of 5 and not ready the line says 2 more; when ready, the line is empty and
    // the button shows. Status 0 shows neither, even when ready, but the count is always the
    // amount.
    const Case cases[] = {
        {1, 3, false, "2 more to break", false, false, "3"},
        {1, 5, true, "", true, false, "5"},
        {2, 1, false, "4 more to recruit", false, false, "1"},
        {2, 5, true, "", false, true, "5"},
        {0, 3, true, "", false, false, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + "/" + std::to_string(c.amount));
        auto row = filled(shadow(c.status, c.amount, c.ready),
                          [](PropsSelectItem& r) { r.addShodowData(1); });
        EXPECT_EQ(row->belTxt()->text(), c.line);
        EXPECT_EQ(row->leftBtn()->visible(), c.left);
        EXPECT_EQ(row->rightBtn()->visible(), c.right);
        EXPECT_EQ(row->levelItem()->textTf()->text(), c.count);
        if (c.left) {
            EXPECT_EQ(row->leftBtn()->text(), "Break");
        }
        // The place is checked for hidden buttons too, since a change of status only switches
        // which of the two is visible.
        EXPECT_EQ(row->leftBtn()->x(), 320) << "both buttons share one place";
    }

    // A recruit changes the record; the row follows on updataShadowItem.
    auto vo = shadow(2, 2, false);
    auto row = filled(vo, [](PropsSelectItem& r) { r.addShodowData(1); });
    // The row keeps pointing at this record, so changing it and calling updataShadowItem() is
    // enough. With 4 of 5 and status 1 the line becomes "1 more to break".
    vo->shaStatus = 1;
    vo->amount = 4;
    row->updataShadowItem();
    EXPECT_EQ(row->belTxt()->text(), "1 more to break");
    EXPECT_EQ(row->levelItem()->textTf()->text(), "4");
}

TEST_F(SelectRowsTest, SkillValuesKindsAndOwners) {
    auto percent = filled(rowSkill(3, 12.8), [](PropsSelectItem& r) { r.addItemData(11, 1); });
    // The fraction is cut off, not rounded: 12.8 shows as 12%, where rounding would give 13%.
    EXPECT_EQ(percent->stenItem()->textTf()->text(), "12%");
    EXPECT_EQ(percent->attTxt()->text(), "Self");
    auto group = filled(rowSkill(2, 7), [](PropsSelectItem& r) { r.addItemData(13, 1); });
    EXPECT_EQ(group->attTxt()->text(), "Group");
    auto odd = filled(rowSkill(9, 7), [](PropsSelectItem& r) { r.addItemData(11, 1); });
    EXPECT_EQ(odd->attTxt()->text(), "") << "a kind without a name shows nothing";

    // The owner: "belonging" and the card's name in kinds 1 to 5, the name alone from 10; a
    // card the player does not have, or none, gives an empty line.
    struct Case {
        int32_t belonging, listType;
        const char* line;
    };
    // Types 1 and 5 are the two ends of the range that adds the words before the name, and 10 is
    // the first that shows the name alone. Card 501 is Lin and 502 is Hua; 999 is not among the
    // player's cards and 0 means no owner.
    for (const Case& c : {Case{501, 1, "Worn by Lin"}, Case{501, 5, "Worn by Lin"},
                          Case{502, 10, "Hua"}, Case{999, 1, ""}, Case{0, 1, ""}}) {
        SCOPED_TRACE(std::to_string(c.belonging) + " in " + std::to_string(c.listType));
        auto row = filled(rowGear(c.belonging),
                          [&c](PropsSelectItem& r) { r.addItemData(c.listType, 1); });
        EXPECT_EQ(row->belTxt()->text(), c.line);
    }
    auto worn = rowSkill(1, 5);
    // A skill in list 12 follows the same rule for 10 and above: the owner's name stands alone.
    worn->belonging = 502;
    EXPECT_EQ(filled(worn, [](PropsSelectItem& r) { r.addItemData(12, 1); })->belTxt()->text(),
              "Hua");

    // A record of the wrong kind for the list shows the empty row.
    auto wrong = filled(rowSkill(1, 5), [](PropsSelectItem& r) { r.addItemData(1, 1); });
    EXPECT_FALSE(wrong->rightBtn()->visible());
    EXPECT_FALSE(wrong->rankImg()->visible());
    EXPECT_EQ(wrong->cardName(), "");
}

TEST_F(SelectRowsTest, PickListsKeepOnlyFragmentButtons) {
    auto card = filled(rowCard(11), [](PropsSelectItem& r) { r.addCardData(2); });
    EXPECT_FALSE(card->leftBtn()->visible());
    EXPECT_FALSE(card->rightBtn()->visible());
    EXPECT_EQ(look(*card), "box");
    // The fragment is at status 1 with 5 of 5, so its Break button would show in an ordinary list;
    // unlike the card's buttons, it stays in the pick list.
    auto fragment = filled(shadow(1, 5, true), [](PropsSelectItem& r) { r.addShodowData(2); });
    EXPECT_TRUE(fragment->leftBtn()->visible());
    EXPECT_EQ(look(*fragment), "box");

    // Back to an ordinary list: the box goes, the buttons stay hidden, the flag stays false.
    card->onSelectItem();
    card->setChangeCardListUI();
    EXPECT_FALSE(card->select());
    card->setDefCardlistUI();
    EXPECT_EQ(look(*card), "none");
    EXPECT_FALSE(card->rightBtn()->visible());
    EXPECT_FALSE(card->select());
    // A background type outside the known ones leaves the row bare, the same as no box at all.
    card->setBgType(7);
    EXPECT_EQ(look(*card), "none");
}

TEST_F(SelectRowsTest, ButtonTapsReportTheRecordAndIndex) {
    auto vo = rowCard(11);
    auto row = filled(vo, [](PropsSelectItem& r) { r.addCardData(1); });
    // The row does not work out its own position: the list's owner writes index, and both
    // callbacks pass it on unchanged.
    row->index = 4;
    std::vector<std::string> calls;
    // Makes a callback that writes one line per tap: the side, whether a record came along, and
    // the index, as in "left card 4".
    const auto note = [&calls](const char* side) {
        return platform::Function([&calls, side](platform::Value record, int32_t index) {
            calls.push_back(std::string(side) + (record.asObject() ? " card " : " none ") +
                            std::to_string(index));
        });
    };
    show(row, 20, 200);
    // Tapped before the callbacks are set: a row without them must take the tap quietly.
    tapOn(row->rightBtn());
    EXPECT_TRUE(calls.empty()) << "no callback set: nothing";
    row->clickLeftFun = note("left");
    row->clickFun = note("right");
    tapOn(row->leftBtn());
    tapOn(row->rightBtn());
    // The order of the lines also shows that each button reached its own callback and that the
    // earlier tap was not kept for later.
    EXPECT_EQ(calls, (std::vector<std::string>{"left card 4", "right card 4"}));
}

}  // namespace
}  // namespace game_test
