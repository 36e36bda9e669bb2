/*
 * Checks the reward window: how records of different kinds become rows, when the list appears, and
 * how rows and the window itself are reused. openWindow fills the rows and asks for their
 * pictures, and the list stays hidden until every picture of that opening has arrived or failed.
 * Held loaders let a test choose the moment and order of arrival, while names put in the cache
 * beforehand are placed during the opening. The same window instance serves one opening after
 * another, so late pictures of an earlier opening must not be counted.
 */
#include "game/ui/windows/ReceiveAwardPopUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/managers/CardManager.h"
#include "game/model/CardVo.h"
#include "game/model/EquipmentVo.h"
#include "game/model/ItemVo.h"
#include "game/model/SkillVo.h"
#include "game/tools/IReceiveAwardPopUp.h"
#include "game/ui/windows/InfoWindowFixture.h"
#include "platform/DynamicObject.h"

namespace game_test {
namespace {

using game::ui::windows::ReceiveAwardPopUp;
using platform::Json;
using platform::Value;

// The reward list with pictures by name through held loaders (those cached are placed at
// once), a "cards" table of one template and short texts.
class ReceiveAwardPopUpTest : public InfoWindowFixture {
protected:
    void SetUp() override {
        InfoWindowFixture::SetUp();
        // The base fixture has set its own texts by now; they are replaced here, and Lang is reset
        // afterwards so that it reads the new ones.
        auto& config = game::tools::Config::gi();
        config.langConfig = Json::parse(R"({"name": "langConfig",
            "button": {"onclose": "Close", "sure": "OK"},
            "UI": {"receivereward": "Rewards"},
            "sentence": {"congreceive": "Well done", "num": "Count"}})");
        game::tools::Lang::resetInstance();
        config.cards = Json::parse(R"({"name": "cards",
            "11": {"id": 11, "name": "Lin", "rarity": "B"}})");
        ReceiveAwardPopUp::install();
    }
    void TearDown() override { InfoWindowFixture::TearDown(); }

    // A reward without a kind or a name: its picture key is the bare id, which is why tests cache
    // pictures as "1" or "7".
    static Value props(int32_t id) { return Value::fromJson(Json{{"id", id}, {"num", 2}}); }
    // The ids run upwards from first: rewards(3, 20) gives 20, 21 and 22.
    static std::vector<Value> rewards(int32_t n, int32_t first = 1) {
        std::vector<Value> list;
        for (int32_t i = 0; i < n; ++i) list.push_back(props(first + i));
        return list;
    }
    // The held loader of the i-th row's icon.
    static HeldLoader* loaderOf(ReceiveAwardPopUp* w, size_t i) {
        // The cast gives null if the row's loader is not a held one, so this helper fits only
        // windows opened with the fixture's loader hook in place.
        return dynamic_cast<HeldLoader*>(w->rowIcon(i)->loader());
    }
    static bool listShown(ReceiveAwardPopUp* w) { return w->cardList()->visible(); }
};

TEST_F(ReceiveAwardPopUpTest, EachKindOfRecordShowsItsPictureNameAndCount) {
    Json itemSource{{"itemId", 1025}, {"name", "Herb"}, {"num", 3}};
    auto item = platform::make<game::model::ItemVo>(itemSource);
    // An id of 0 stands for a missing one and forces the fallback to itemId, giving the key
    // props_1025.
    item->id = 0;
    item->itemId = 1025;
    // The record's name differs from the template's on purpose, so the expected "Lin" can only
    // come from the cards table.
    auto card = platform::make<game::model::CardVo>(Json{{"cardId", 11}, {"name", "Other"}});
    card->cardId = 11;
    auto skill = platform::make<game::model::SkillVo>(Json{{"id", 70}, {"skillId", 7}});
    skill->id = 70;
    skill->skillId = 7;
    skill->name = "Blaze";
    skill->num = 4;
    auto equipment = platform::make<game::model::EquipmentVo>(Json::object());
    equipment->id = 30;
    // Without a template id the key has to come from the equipment's own id, 30.
    equipment->eqTypeId = 0;
    equipment->name = "Sword";
    equipment->rarity = "A";
    equipment->num = 1;
    auto gold = platform::make<platform::DynamicObject>();
    // The id is given as text and the count as a fraction: the key must still be 5, and 20.9 must
    // be cut to 20, not rounded to 21.
    gold->set("id", Value("5"));
    gold->set("name", Value("Gold"));
    gold->set("num", Value(20.9));

    auto* w = ReceiveAwardPopUp::gi();
    // Ten rewards go in and six rows come out: the number, the text, the array and the null are no
    // records and leave no empty rows. The empty title and line select the configured texts.
    w->openWindow({Value(item), Value(card), Value(skill), Value(equipment), Value(gold),
                   Value::fromJson(Json{{"name", "Bare"}}), Value(7), Value("text"),
                   Value::fromJson(Json::array({1, 2})), Value(nullptr)},
                  "", "");
    EXPECT_EQ(w->titleTf()->text(), "Rewards");
    EXPECT_EQ(w->nameInfo()->text(), "Well done");
    ASSERT_EQ(w->shownRows(), 6) << "rewards that are no record are skipped";

    struct Row {
        const char* key;
        int32_t kind;
        const char* name;
        const char* num;
    };
    const Row expected[] = {
        {"props_1025", 8, "Herb", "3"},     // an item without id takes its template id
        {"cardHead_11", 6, "Lin", "1"},     // a card is named from its template
        {"skill_7", 3, "Blaze", "4"},       // a skill by its template id
        {"equipment_30", 2, "Sword", "1"},  // an equipment without template id by its own
        {"5", 99, "Gold", "20"},            // any record: its id, counts as integers
        {"0", 99, "Bare", "1"},             // missing id and count
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w->rowIcon(i)->imgKey(), expected[i].key);
        // The entry joins key, a 1 and the kind, so the first row expects "props_1025:1:8". The
        // last entry is read because a row's loader may have been used before.
        EXPECT_EQ(loaderOf(w, i)->loads.back(),
                  std::string(expected[i].key) + ":1:" + std::to_string(expected[i].kind));
        EXPECT_EQ(w->rowName(i)->text(), expected[i].name);
        EXPECT_EQ(w->rowNum(i)->text(), expected[i].num);
    }

    // Named title and line.
    w->openWindow(rewards(1), "Mail", "From the team");
    EXPECT_EQ(w->titleTf()->text(), "Mail");
    EXPECT_EQ(w->nameInfo()->text(), "From the team");
}

TEST_F(ReceiveAwardPopUpTest, TheListShowsOnceEveryPictureIsPlacedAndAFailureCountsAsPlaced) {
    auto* w = ReceiveAwardPopUp::gi();
    w->openWindow(rewards(3), "", "");
    EXPECT_FALSE(listShown(w));
    loaderOf(w, 0)->complete();
    loaderOf(w, 1)->complete();
    EXPECT_FALSE(listShown(w));
    // The list gets its data only when the last picture is in, so it is empty here, not merely
    // hidden.
    EXPECT_EQ(w->cardList()->dataProvider()->length(), 0);
    // The failure is the third and last outcome awaited; if it were not counted, the list would
    // stay hidden for good.
    loaderOf(w, 2)->fail();
    EXPECT_TRUE(listShown(w)) << "a picture that cannot load does not hold the list back";
    EXPECT_EQ(w->cardList()->dataProvider()->length(), 3);

    // All cached: shown within the opening itself.
    for (const char* name : {"7", "8"}) cache(name);
    // The ids are 7 and 8, the two names just cached, so no loader has to be completed before the
    // checks.
    w->openWindow(rewards(2, 7), "", "");
    EXPECT_TRUE(listShown(w));
    EXPECT_EQ(w->placedRows(), 2);

    // Nothing to show: the list stays hidden.
    w->openWindow({}, "", "");
    // An empty opening also has to hide the list that the opening before it had shown.
    EXPECT_FALSE(listShown(w));
}

TEST_F(ReceiveAwardPopUpTest,
       ThreeAfterFiveReusesRowsAndLatePicturesOfTheFirstOpeningCountNothing) {
    auto* w = ReceiveAwardPopUp::gi();
    w->openWindow(rewards(5), "", "");
    // Kept to prove reuse: the second opening must fill this same row object instead of building
    // another.
    auto* firstRow = w->row(0);
    w->openWindow(rewards(3, 20), "", "");
    // Five rows remain built while three are shown; the two spare ones wait for a longer list.
    EXPECT_EQ(w->builtRows(), 5u) << "no row is built";
    EXPECT_EQ(w->row(0), firstRow);
    EXPECT_EQ(w->shownRows(), 3);

    // The idle rows' pictures of the first opening arrive: they count for nothing.
    loaderOf(w, 3)->complete();
    loaderOf(w, 4)->complete();
    // Rows 3 and 4 do not belong to the second opening. Counting their pictures would bring the
    // total to 2 and show the list after just one more arrival.
    EXPECT_EQ(w->placedRows(), 0);

    for (size_t i = 0; i < 3; ++i) loaderOf(w, i)->complete();
    EXPECT_EQ(w->placedRows(), 3);
    EXPECT_TRUE(listShown(w));
    EXPECT_EQ(w->cardList()->dataProvider()->length(), 3);
    // The reused row must carry the picture of id 20 from the second opening, not that of id 1
    // from the first.
    EXPECT_EQ(w->rowIcon(0)->icon()->texture(), pictures["20"].get());
}

TEST_F(ReceiveAwardPopUpTest, TheAlertManagerOpensTheKeptWindowAndSureTakesItOff) {
    // With the only picture cached, the list is complete as soon as the manager has opened the
    // window.
    cache("1");
    game::tools::AlertManager::gi()->alertReceiveWindow(rewards(1), "", "");
    auto* w = ReceiveAwardPopUp::current();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parent(), game::Global::windowLayer.get());
    EXPECT_TRUE(listShown(w));
    EXPECT_EQ(w->closeBtnb()->text(), "OK");
    // The cast drops any fraction, as the window is expected to place this button at a whole
    // number.
    EXPECT_EQ(w->closeBtnb()->x(), int32_t((w->popUpWidth() - w->closeBtnb()->width()) / 2));
    int closed = 0;
    w->addEventListener(game::ui::windows::BasePopUp::POPUP_CLOSE,
                        platform::Function([&] { ++closed; }));
    // Runs the button's callback directly, so the result does not depend on where a touch would
    // land.
    w->closeBtnb()->callBackFunc()();
    EXPECT_EQ(w->parent(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ReceiveAwardPopUp::current(), w) << "the window is kept for the next opening";
    game::tools::AlertManager::gi()->alertReceiveWindow(rewards(1), "", "");
    // The same pointer after a second opening shows that closing only takes this window off the
    // layer and does not dispose it.
    EXPECT_EQ(ReceiveAwardPopUp::current(), w);
    EXPECT_EQ(w->parent(), game::Global::windowLayer.get());
}

}  // namespace
}  // namespace game_test
