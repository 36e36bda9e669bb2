/*
 * Tests the card window, the slot cell PropsPan and the combination text CardComb against small
 * tables written into the shared configuration. A window is filled by makeAWindow and then shown
 * by addPopUp; a further makeAWindow on the open window refreshes it in place. Button names passed
 * to it are keys into the language table, and note() supplies callbacks that write their name into
 * calls. The last test feeds the combination text with damaged, huge and deeply nested tables.
 */
#include "game/ui/windows/cardInfo/CardInfoWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/managers/SkillManager.h"
#include "game/ui/windows/InfoWindowFixture.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

using game::ui::windows::cardInfo::CardComb;
using game::ui::windows::cardInfo::CardInfoWindow;
using game::ui::windows::cardInfo::PropsPan;
using platform::Json;

// The card info window with the card face's pictures from the cache, two card templates with
// partner combinations and two skill templates.
class CardInfoWindowTest : public InfoWindowFixture {
protected:
    void SetUp() override {
        InfoWindowFixture::SetUp();
        auto& config = game::tools::Config::gi();
        config.cards = Json::parse(R"({"name": "cards",
            "11": {"id": 11, "name": "Lin", "rarity": "B", "comment": "A swordsman"},
            "12": {"id": 12, "name": "Hua", "rarity": "A", "comment": "An archer"}})");
        // Card 11 has two combinations; card 12 has an object where a list belongs and must read
        // as having none.
        config.cards_partner = Json::parse(R"({"name": "cards_partner",
            "11": [{"desc": "Lin and Hua"}, {"desc": "Lin and Mo"}],
            "12": {"desc": "not a list"}})");
        config.skill = Json::parse(R"({"name": "skill",
            "7": {"id": 7, "name": "Fire", "rarity": "A", "type": 1}})");
        config.langConfig = Json::parse(R"({"name": "langConfig",
            "button": {"onclose": "Close", "trainning": "Train", "inheritance": "Inherit",
                       "changecard": "Change", "commskill": "Skill"},
            "UI": {"cardinfo": "Card"},
            "sentence": {"discription": "About", "inbornskill": "Inborn", "slefprice": "Price",
                         "weapon": "Weapon", "armor": "Armor", "adorn": "Adorn",
                         "blood": "HP", "attack": "ATK", "defense": "DEF", "resolve": "WIS"}})");
        // The texts above must be in place before Lang is next built, since the button and label
        // checks compare against them.
        game::tools::Lang::resetInstance();
    }
    void TearDown() override {
        auto& config = game::tools::Config::gi();
        // The configuration is one shared object, so the tables are emptied to keep these cards
        // out of later tests.
        config.cards = config.cards_partner = config.skill = Json();
        InfoWindowFixture::TearDown();
    }
    static platform::Ref<game::model::CardVo> card(int32_t cardId, int32_t skillId, int32_t money) {
        auto vo = platform::make<game::model::CardVo>(Json{{"cardId", cardId}});
        vo->cardId = cardId;
        vo->skillId = skillId;
        // The same level for each card, and the value the skill cell's level text is checked
        // against.
        vo->skillLevel = 2;
        vo->money = money;
        return vo;
    }
    // Lists captions from left to right. A button counts as shown only while it has a parent,
    // because an unused one is taken out of the view rather than hidden, and it may be null if it
    // was not yet needed.
    static std::vector<std::string> shownButtons(CardInfoWindow* w) {
        std::vector<std::string> names;
        for (auto* b : {w->leftBtn(), w->midBtn(), w->rightBtn()})
            if (b && b->parent()) names.push_back(b->text());
        return names;
    }
};

TEST_F(CardInfoWindowTest, ButtonsStandByTheirCountAndReopeningRefreshesInPlace) {
    auto* w = CardInfoWindow::gi();
    w->makeAWindow(card(11, 7, 300), "changecard", note("change"), "trainning", note("train"),
                   "inheritance", note("inherit"));
    w->addPopUp();
    // Measured once and used for the later openings too, so the checks also expect a refresh to
    // leave the width alone.
    const double width = w->popUpWidth();
    const double y = w->leftBg()->height() + 50;
    EXPECT_EQ(shownButtons(w), (std::vector<std::string>{"Change", "Train", "Inherit"}));
    // With three buttons the outer ones keep 50 from the edges, and the middle one is centred by
    // its own width.
    EXPECT_EQ(w->leftBtn()->x(), 50);
    EXPECT_EQ(w->midBtn()->x(), (width - w->midBtn()->width()) / 2);
    EXPECT_EQ(w->rightBtn()->x(), width - w->rightBtn()->width() - 50);
    for (auto* b : {w->leftBtn(), w->midBtn(), w->rightBtn()}) EXPECT_EQ(b->y(), y);
    EXPECT_FALSE(w->closeBtnb()->visible());
    w->midBtn()->callBackFunc()();
    EXPECT_EQ(calls, std::vector<std::string>{"train"});

    // Fewer buttons: those no longer named leave the view, undisposed, and come back.
    auto* right = w->rightBtn();
    struct Case {
        const char *left, *mid, *right;
        std::vector<std::string> shown;
    };
    // The third case leaves the middle name empty, so the pair is made of the left and right
    // buttons and must be spaced like a left and middle pair. The last case brings back all three.
    const Case cases[] = {
        {"trainning", "inheritance", "", {"Train", "Inherit"}},
        {"trainning", "", "", {"Train"}},
        {"trainning", "", "inheritance", {"Train", "Inherit"}},
        {"changecard", "trainning", "inheritance", {"Change", "Train", "Inherit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.size());
        w->makeAWindow(card(11, 7, 300), c.left, note("l"), c.mid, note("m"), c.right, note("r"));
        EXPECT_EQ(shownButtons(w), c.shown);
        std::vector<game::tools::BaseButton*> shown;
        for (auto* b : {w->leftBtn(), w->midBtn(), w->rightBtn()})
            if (b && b->parent()) shown.push_back(b);
        if (shown.size() == 1) {
            EXPECT_EQ(shown[0]->x(), (width - shown[0]->width()) / 2) << "a lone button is centred";
        } else if (shown.size() == 2) {
            // The gap to the right of the second button equals the gap to the left of the first,
            // whatever their widths. If the first starts at 80, the second must end at the width
            // minus 80.
            EXPECT_EQ(shown[1]->x() + shown[1]->width(), width - shown[0]->x())
                << "a pair stands symmetric";
        }
    }
    // The same object after openings that left it out, so a button is kept and added again, not
    // built anew.
    EXPECT_EQ(w->rightBtn(), right);
    EXPECT_EQ(CardInfoWindow::current(), w);
    // Drops the entry from the first opening, so that only the callback from the last one can
    // satisfy the check.
    calls.clear();
    w->leftBtn()->callBackFunc()();
    EXPECT_EQ(calls, std::vector<std::string>{"l"}) << "the button calls this opening's";
}

TEST_F(CardInfoWindowTest, TheCardsTextsSkillPriceAndCombinations) {
    auto* w = CardInfoWindow::gi();
    w->makeAWindow(card(11, 7, 300), "trainning", note("t"), "inheritance", note("i"));
    w->addPopUp();
    EXPECT_EQ(w->titleTf()->text(), "Card");
    // The card face and the window hold the same record object, not two equal ones.
    EXPECT_EQ(w->card()->vo(), w->cardVo());
    EXPECT_EQ(w->discripCont()->text(), "A swordsman");
    EXPECT_EQ(w->priceCont()->text(), "300");
    EXPECT_EQ(w->nItem()->textTf()->text(), "Fire");
    EXPECT_EQ(w->skillPropsPan()->lvTxt()->text(), "2");
    // A line break follows each description, the last one included.
    EXPECT_EQ(w->combInfo()->combTf()->text(), "Lin and Hua\nLin and Mo\n");
    ASSERT_NE(w->cardList(), nullptr);
    // One list entry for each combination of card 11.
    EXPECT_EQ(w->cardList()->dataProvider()->length(), 2);

    // A card without an inborn skill after one with: no name, and no combinations for an
    // entry that is no list.
    w->makeAWindow(card(12, 0, 120), "trainning", note("t"), "inheritance", note("i"));
    EXPECT_EQ(w->discripCont()->text(), "An archer");
    EXPECT_EQ(w->nItem()->textTf()->text(), "");
    // Skill id 0 means no inborn skill: the level plate is hidden although the record still
    // carries level 2.
    EXPECT_FALSE(w->skillPropsPan()->lvBg()->visible());
    EXPECT_EQ(w->priceCont()->text(), "120");
    EXPECT_EQ(w->combInfo()->combTf()->text(), "");
    // A card unknown to the tables.
    w->makeAWindow(card(99, 0, 0), "trainning", note("t"));
    // Card 99 has no template, so the text must be emptied; leaving it alone would keep the
    // archer's description on view.
    EXPECT_EQ(w->discripCont()->text(), "");
    EXPECT_EQ(w->combInfo()->combTf()->text(), "");
}

TEST_F(CardInfoWindowTest, ClosingCallsBackFirstAndTheNextOpeningGetsANewWindow) {
    auto* w = CardInfoWindow::gi();
    w->makeAWindow(card(11, 7, 300), "trainning", note("t"), "inheritance", note("i"));
    w->addPopUp();
    // The callback runs while the window is still shown.
    std::vector<std::string> order;
    // The window's state is read inside the callback, since after closeWindow returns it is too
    // late to tell which came first. Closing before the call, or clearing the card first, would
    // record "late".
    w->onCloseFun = platform::Function(
        [&] { order.push_back(w->parent() && w->cardVo() ? "called while shown" : "late"); });
    // Closing lets go of the window, and its parent and address are still checked below.
    const platform::Ref<CardInfoWindow> keep(w);
    w->closeWindow();
    EXPECT_EQ(order, std::vector<std::string>{"called while shown"});
    EXPECT_EQ(CardInfoWindow::current(), nullptr);
    EXPECT_EQ(w->parent(), nullptr);
    EXPECT_NE(CardInfoWindow::gi(), w);
}

TEST_F(CardInfoWindowTest, ASlotCellReportsTapsOnceGivenDataAndKeepsItsLevel) {
    // Built as a weapon cell on purpose: the later setData has to change its type.
    auto cell = platform::make<PropsPan>(PropsPan::WEAPON);
    cell->setX(200);
    cell->setY(200);
    root()->addChild(cell.get());
    int taps = 0;
    cell->addEventListener(PropsPan::CLICK_PROPS_PAN,
                           platform::Function([&](engine::events::Event* e) {
                               // The event carries the cell itself, so one listener could serve
                               // several cells and still know which was tapped.
                               EXPECT_EQ(e->data().asObject(), cell.get());
                               ++taps;
                           }));
    tap(cell->lvBg());
    EXPECT_EQ(taps, 0) << "no data yet";
    // Id 0 stands for an empty slot but counts as data. From here on the cell reports, and its
    // label is the slot's name because there is no item to name.
    cell->setData(0, PropsPan::ARMOR);
    EXPECT_EQ(cell->type, PropsPan::ARMOR);
    EXPECT_EQ(cell->nameItem()->textTf()->text(), "Armor");
    EXPECT_FALSE(cell->hasEquip);
    cell->dispatch();
    EXPECT_EQ(taps, 1) << "an empty slot reports too";

    auto skillCell = platform::make<PropsPan>(PropsPan::SKILL1);
    skillCell->setData(7);
    EXPECT_EQ(skillCell->nameItem()->textTf()->text(), "Fire");
    EXPECT_EQ(skillCell->svo->skillId, 7);
    skillCell->setPropsLevel(5);
    // A level of 0 is ignored, so the 5 stays; setData(0) below is what clears it.
    skillCell->setPropsLevel(0);
    EXPECT_EQ(skillCell->lvTxt()->text(), "5");
    skillCell->setData(0);
    EXPECT_EQ(skillCell->lvTxt()->text(), "");
    // Without a skill the cell goes back to the general caption from the language table.
    EXPECT_EQ(skillCell->nameItem()->textTf()->text(), "Skill");
    // Takes the cell off the stage and disposes it before the counter its listener refers to goes
    // out of scope.
    cell->removeFromParent(true);
}

TEST_F(CardInfoWindowTest, DamagedPartnerTablesShowOnlyTheirTextDescriptions) {
    // Only the first two entries have a desc. The number 3 is shown as text, while an object
    // without desc, a list and a bare string are passed over.
    const std::string valid =
        R"({"11": [{"desc": "Lin and Hua"}, {"desc": 3}, {"x": 1}, [1], "s"], "12": []})";
    auto comb = platform::make<CardComb>();
    comb->setCombData(11);
    game::tools::Config::gi().cards_partner = Json::parse(valid);
    // The same id was set just before with the fixture's table, so this call must read the table
    // again rather than keep the earlier text.
    comb->setCombData(11);
    EXPECT_EQ(comb->combTf()->text(), "Lin and Hua\n3\n") << "entries without a text are left out";
    // Damaged tables read as the configuration loader reads them.
    auto& config = game::tools::Config::gi();
    // Nothing is compared in this loop; it passes if no damaged table brings the reader down.
    for (const std::string& text : testing_support::mutatedTexts(valid, 2000, 7)) {
        // Emptied each time, because the result of fillFromText is not checked here and a refused
        // text could otherwise leave the previous table in use.
        config.cards_partner = Json();
        config.fillFromText("cards_partner", text);
        comb->setCombData(11);
        comb->setCombData(12);
    }
    // Huge and deeply nested tables.
    std::string huge = R"({"11": [)";
    for (int i = 0; i < 5000; ++i) huge += R"({"desc": "x"},)";
    // The empty object closes the list after the last comma and has no desc, so it adds nothing to
    // the text.
    huge += "{}]}";
    config.cards_partner = Json();
    ASSERT_TRUE(config.fillFromText("cards_partner", huge));
    comb->setCombData(11);
    // 5000 descriptions of one letter and one line break each make 10000 characters.
    EXPECT_EQ(comb->combTf()->text().size(), 10000u);
    config.cards_partner = Json();
    // Whether so deep a table is accepted or refused is left open; either way no combination may
    // be shown.
    config.fillFromText("cards_partner",
                        R"({"11": )" + std::string(5000, '[') + std::string(5000, ']') + "}");
    comb->setCombData(11);
    EXPECT_EQ(comb->combTf()->text(), "");
}

}  // namespace
}  // namespace game_test
