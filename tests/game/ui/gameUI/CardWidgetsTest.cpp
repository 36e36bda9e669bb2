/*
 * Checks two card widgets: the four value plates and the list of combination lines. Both take a
 * card's figures and turn them into texts; the plates choose between current and base values,
 * while the lines look up the card's id in the cards_partner config and colour each entry by
 * whether it is fulfilled. Most tests pass plain CardFigures, and one passes the game's own card
 * records to show that they lead to the same choices. Expected positions rest on the texture sizes
 * set up in the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/WidgetFixture.h"
#include "game/model/CardInfoVo.h"
#include "game/model/CardVo.h"
#include "game/tools/Config.h"
#include "game/ui/WordColours.h"
#include "game/ui/gameUI/CardBaseProperty.h"
#include "game/ui/gameUI/CardCombInfo.h"

namespace {

using game::items::TextBgItem;
using game::ui::CardFigures;
using game::ui::gameUI::CardBaseProperty;
using game::ui::gameUI::CardCombInfo;
using platform::make;

class CardWidgetsTest : public game_test::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // The hit-point plate is 120 wide: its icon reaches 25 to the left of a 95-wide plate.
        sizes["u_snumbg"] = {95, 34};
        sizes["u_pti"] = {40, 40};
    }
    void TearDown() override { WidgetFixture::TearDown(); }
    // Lists the plates in the order b, a, d, r, which the expected positions below follow.
    static std::vector<std::pair<double, double>> places(CardBaseProperty* p) {
        std::vector<std::pair<double, double>> result;
        for (auto* item : {p->bTxt(), p->aTxt(), p->dTxt(), p->rTxt()}) {
            result.emplace_back(item->x(), item->y());
        }
        return result;
    }
    using Places = std::vector<std::pair<double, double>>;
};

TEST_F(CardWidgetsTest, ValuePlatesArePlacedByTheHitPointPlate) {
    // With a gap of -30 the plates overlap: each starts 120 - 30 = 90 after the one before, at 0,
    // 90, 180 and 270.
    auto row = make<CardBaseProperty>(CardBaseProperty::ONEH, -30, 0, true);
    // The width is 95 for the plate plus the 25 by which the icon sticks out. The positions below
    // are worked out from it.
    ASSERT_EQ(std::trunc(row->bTxt()->width()), 120);
    EXPECT_EQ(places(row.get()), (Places{{0, 0}, {90, 0}, {180, 0}, {270, 0}}));
    const double h = std::trunc(row->bTxt()->height());
    // In two columns the gap of 5 puts the second at 120 + 5 = 125, and the gap of 2 puts the
    // second row 2 below the plate's height.
    auto grid = make<CardBaseProperty>(CardBaseProperty::TWOH, 5, 2, true);
    EXPECT_EQ(places(grid.get()), (Places{{0, 0}, {125, 0}, {0, h + 2}, {125, h + 2}}));
    // A layout value of 0 moves nothing, so the plates lie on each other. Leaving out the last
    // argument also leaves out the background.
    auto stacked = make<CardBaseProperty>(0, 5, 2);
    EXPECT_EQ(places(stacked.get()), (Places{{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(stacked->bTxt()->bgIimg(), nullptr);

    // Labels, icons and style of each plate.
    EXPECT_EQ(row->bTxt()->textTf()->text(), "HP");
    EXPECT_EQ(row->rTxt()->textTf()->text(), "WIS");
    EXPECT_EQ(row->bTxt()->iconImg()->texture(), texture("u_pti").get());
    EXPECT_EQ(row->bTxt()->iconImg()->x(), -25);
    EXPECT_EQ(row->aTxt()->iconImg()->texture(), texture("u_pgong").get());
    EXPECT_EQ(row->aTxt()->iconImg()->x(), -30);
    EXPECT_EQ(row->dTxt()->iconImg()->texture(), texture("u_pfang").get());
    EXPECT_EQ(row->rTxt()->iconImg()->texture(), texture("u_pyi").get());
    EXPECT_EQ(row->bTxt()->textTf()->hAlign(), "left");
    // The text starts where the icon ends, then 5 further for the left alignment.
    const auto* icon = row->bTxt()->iconImg();
    // An icon 40 wide at -25 ends at 15, so the text starts at 20. The lower bound of 0 covers an
    // icon that ends left of the plate.
    EXPECT_EQ(row->bTxt()->textTf()->x(), std::max(0.0, icon->x() + icon->width()) + 5);
}

TEST_F(CardWidgetsTest, OwnedCardsShowCurrentValuesAndTemplatesBaseValues) {
    auto plates = make<CardBaseProperty>(CardBaseProperty::TWOH, 5, 2, true);
    // Current and base values differ in each field, so a plate that reads the wrong set shows a
    // wrong number.
    CardFigures card;
    card.hp = 900;
    card.atk = 210;
    card.def = 80;
    card.wis = 45;
    card.baseHp = 500;
    card.baseAtk = 100;
    card.baseDef = 40;
    card.baseWis = 20;
    card.owned = true;
    plates->setBaseData(card);
    EXPECT_EQ(plates->aTxt()->textTf()->text(), "210");
    card.owned = false;
    // The plates keep the texts of the last call, so a changed card has to be set again.
    plates->setBaseData(card);
    EXPECT_EQ(plates->bTxt()->textTf()->text(), "500");
    EXPECT_EQ(plates->aTxt()->textTf()->text(), "100");
    EXPECT_EQ(plates->dTxt()->textTf()->text(), "40");
    EXPECT_EQ(plates->rTxt()->textTf()->text(), "20");
    plates->setFontColor(0x00FF00);
    plates->setScale(0.5);
    EXPECT_EQ(plates->dTxt()->textTf()->color(), 0x00FF00u);
    EXPECT_EQ(plates->dTxt()->scaleX(), 0.5);
    // The second row's offset uses the height read after scaling, divided by the scale again, plus
    // the gap of 2.
    EXPECT_EQ(plates->dTxt()->y(), std::trunc(plates->bTxt()->height() / 0.5) + 2);
    plates->dispose();
    EXPECT_EQ(plates->numChildren(), 0);
}

TEST_F(CardWidgetsTest, RecordsOfTheCardManager) {
    auto owned = game::model::CardVo::createEmptyVo();
    owned->cardId = 21;
    owned->atk = 300;
    owned->baseAtk = 100;
    auto plates = make<CardBaseProperty>(CardBaseProperty::ONEH, 0, 0);
    // This record counts as owned, so the current 300 is shown and not the base 100.
    plates->setBaseData(*owned);
    EXPECT_EQ(plates->aTxt()->textTf()->text(), "300");
    auto info = make<game::model::CardInfoVo>(21);
    info->baseAtk = 120;
    // The template record has base values only to offer, hence 120.
    plates->setBaseData(*info);
    EXPECT_EQ(plates->aTxt()->textTf()->text(), "120");

    // The card manager decides: a skill combination that needs nothing is fulfilled, a line-up
    // partner that is not in the line-up is not.
    game::tools::Config::gi().cards_partner = platform::Json::parse(R"({"21": [
        {"name": "pair", "type": 1, "data": [99]}, {"name": "alone", "type": 2, "data": []}]})");
    auto combs = make<CardCombInfo>();
    // The card's id, 21, is the key under which its combinations are found.
    combs->setCombInfo(*owned);
    EXPECT_EQ(combs->combs()[0]->text(), "pair");
    EXPECT_EQ(combs->combs()[0]->color(), game::ui::WordColours::DARK_UNMET);
    EXPECT_EQ(combs->combs()[1]->color(), 0xffffffu);
}

TEST_F(CardWidgetsTest, CombinationLinesAndColours) {
    // Makes n records whose type alternates 0, 1, 0, 1, so under the check set below the odd ones
    // are fulfilled.
    auto records = [](int n) {
        auto list = platform::Json::array();
        for (int i = 0; i < n; ++i) {
            list.push_back({{"name", "comb" + std::to_string(i)}, {"type", i % 2}, {"data", i}});
        }
        return list;
    };
    // Card 11 has fewer combinations than there are lines and card 12 has more. The "name" entry
    // is no card's list, and id 13 has no entry.
    game::tools::Config::gi().cards_partner = {
        {"name", "cards_partner"}, {"11", records(3)}, {"12", records(8)}};
    // Replaces the game's decision with one that depends on the record alone, so the expected
    // colours need no line-up or skills.
    game::ui::WidgetAssets::cardsPartner = [](const platform::Json& record, const CardFigures&) {
        return record["type"] == 1;
    };
    auto info = make<CardCombInfo>();
    const auto& lines = info->combs();
    ASSERT_EQ(lines.size(), 6u);
    std::vector<std::pair<double, double>> where;
    for (const auto& line : lines) where.emplace_back(line->x(), line->y());
    // Two columns 100 apart and three rows 25 apart, filled row by row.
    EXPECT_EQ(where, (std::vector<std::pair<double, double>>{
                         {4, 0}, {104, 0}, {4, 25}, {104, 25}, {4, 50}, {104, 50}}));
    EXPECT_EQ(lines[0]->width(), 96);
    EXPECT_EQ(lines[0]->fontSize(), 20);

    // Reads the lines through the reference each time, so one lambda serves after every refill.
    auto texts = [&lines] {
        std::vector<std::string> result;
        for (const auto& line : lines) result.push_back(line->text());
        return result;
    };
    CardFigures card;
    card.cardId = 12;
    // Of the eight combinations the first six are shown and the other two dropped.
    info->setCombInfo(card);
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"comb0", "comb1", "comb2", "comb3", "comb4", "comb5"}));
    EXPECT_EQ(lines[0]->color(), game::ui::WordColours::DARK_UNMET);
    EXPECT_EQ(lines[1]->color(), 0xffffffu);
    card.cardId = 11;
    info->setCombInfo(card, false);
    // Lines beyond the third must be emptied, or they would still show card 12's combinations.
    EXPECT_EQ(texts(), (std::vector<std::string>{"comb0", "comb1", "comb2", "", "", ""}));
    EXPECT_EQ(lines[1]->color(), 0xffffffu);  // kept without colouring
    // This line held comb3, which was fulfilled, and keeps its white although its text is now
    // empty.
    EXPECT_EQ(lines[3]->color(), 0xffffffu);
    // Only the rows that hold a combination show their plates; none, and the title goes too.
    auto shown = [&info] {
        std::vector<bool> result;
        // Each plate lies behind two lines. Three combinations reach into the second row, so
        // plates 0 and 1 show and plate 2 is hidden.
        for (size_t row = 0; row < 3; ++row) result.push_back(info->plate(row)->visible());
        result.push_back(info->title()->visible());
        return result;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, true}));
    card.cardId = 13;
    // An id without an entry counts as no combinations: texts, plates and title all go, and
    // nothing is left from card 11.
    info->setCombInfo(card);
    EXPECT_EQ(texts(), std::vector<std::string>(6, ""));
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
}

}  // namespace
