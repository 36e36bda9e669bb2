/*
 * Tests the handbook, whose tabs show cards, equipment and skills in grids of five to a row.
 * Entering the scene requests the handbook; the reply builds the first tab, and a click builds
 * another when it is first chosen. Requests and pictures wait in the fixture until a test delivers
 * them, so a test opens the scene, answers, loads the pictures and only then looks at the rows.
 * The ordering of ids and the grid itself are also tested directly, without a scene.
 */
#include <gtest/gtest.h>

#include "game/Const.h"
#include "game/gameScene/allcard/AllCardItem.h"
#include "game/gameScene/allcard/AllCardShowScene.h"
#include "game/gameScene/allcard/AllEquipItem.h"
#include "game/gameScene/cardOffice/CardTrainFixture.h"

namespace game_test {
namespace {

using Json = platform::Json;
using Handbook = game::gameScene::allcard::AllCardShowScene;
using game::gameScene::allcard::AllCardItem;
using game::gameScene::allcard::AllEquipItem;

// The handbook opened from the card detail as the side button opens it; cards 1001 and 1033
// (one of each camp), equipment 1001 and skill 1001 have rows of their tables.
class AllCardShowSceneTest : public CardTrainFixture {
protected:
    // The base fixture goes first, since the rows below are written into the shared configuration
    // on top of its setup.
    void SetUp() override {
        CardTrainFixture::SetUp();
        Handbook::install();
        auto& c = game::tools::Config::gi();
        c.cards["1001"] = Json{{"id", 1001}, {"name", "Hy"}, {"rarity", "B"}};
        c.cards["1033"] = Json{{"id", 1033}, {"name", "Hz"}, {"rarity", "C"}};
        c.equipments = Json::parse(R"({"name": "equipments",
            "1001": {"id": 1001, "name": "Blade", "rarity": "A", "type": 1}})");
        c.skill = Json::parse(R"({"name": "skill",
            "1001": {"id": 1001, "name": "Gale", "rarity": "B", "type": 1}})");
        c.langConfig["button"].update(
            Json::parse(R"({"person": "Cards", "equipment": "Gear", "commskill": "Skills"})"));
        // Dropped after the button texts were added, so that the next use of Lang is built with
        // them.
        game::tools::Lang::resetInstance();
    }
    Handbook* openHandbook() {
        controller()->gotoAllCardShowScene();
        loop().runFrames(1);
        // Null when the scene registered under this name is not the handbook.
        return dynamic_cast<Handbook*>(controller()->scene("allCardShow"));
    }
    // Delivers every picture asked for until the tab's list is made.
    void loadPictures(Handbook* scene, int idx) {
        // The list is made only when its pictures have come, and completing one may lead to the
        // next request, hence the rounds. The limit of 200 ends a list that never comes; callers
        // check for the list themselves.
        for (int round = 0; round < 200 && !(scene->tab(idx) && scene->tab(idx)->cardList());
             ++round)
            for (auto& loader : loaders)
                if (!loader->pending.empty()) loader->complete();
    }
    // Members "1", "2" and "3" belong to tabs 0, 1 and 2. Status 1 is an item held, status 0 one
    // that is recorded but not held. Member "2" is a text on purpose, to see that the equipment
    // tab copes with it.
    static Json reply() {
        return Json::parse(R"({"handbook_data": {
            "1": {"1001": {"status": 1}, "1002": {"status": 0}, "1033": {"status": 1}},
            "3": {"1001": {"status": 0}}, "2": "none"}})");
    }
};

TEST_F(AllCardShowSceneTest, TheCampsCardsShowHeldDimmedAndPlaceholders) {
    // The camp decides which cards are listed, so it is set before the scene opens.
    game::managers::UserInfo::gi().camp = 1;
    auto* scene = openHandbook();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].route, "/user/handbook");
    // Nothing is built before the reply, because the rows depend on what it records.
    EXPECT_EQ(scene->tab(0), nullptr);
    answer(reply());
    loadPictures(scene, 0);
    auto* cards = scene->tab(0);
    ASSERT_NE(cards, nullptr);
    ASSERT_NE(cards->cardList(), nullptr);
    // The camp's cards and the recorded card of the other camp.
    const auto rows = static_cast<int32_t>((game::Const::hyCards.size() + 1 + 4) / 5);
    EXPECT_EQ(cards->itemLen(), rows);
    EXPECT_EQ(cards->itemIdx(), rows);
    auto* row = cards->row(0);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->numChildren(), 5);
    // Recorded cards come first, in this order: 1001 held, 1002 recorded only, then 1033 of the
    // other camp. The fourth place is the first card without a record.
    auto* held = dynamic_cast<AllCardItem*>(row->getChildAt(0));
    auto* gone = dynamic_cast<AllCardItem*>(row->getChildAt(1));
    auto* drawn = dynamic_cast<AllCardItem*>(row->getChildAt(2));
    auto* never = dynamic_cast<AllCardItem*>(row->getChildAt(3));
    ASSERT_TRUE(held && gone && drawn && never);
    EXPECT_EQ(held->nameTf()->text(), "Hy");
    EXPECT_EQ(drawn->nameTf()->text(), "Hz") << "a held card of the other camp is listed too";
    EXPECT_EQ(drawn->mask(), nullptr);
    EXPECT_EQ(held->mask(), nullptr);
    EXPECT_EQ(held->iconImg(), nullptr);
    // Three looks are told apart: a held card has neither mask nor placeholder, a card with status
    // 0 has a mask, and a card without a record has a placeholder, no name and no mask.
    EXPECT_NE(gone->mask(), nullptr);
    EXPECT_EQ(never->nameTf()->text(), "");
    EXPECT_NE(never->iconImg(), nullptr);
    EXPECT_EQ(never->mask(), nullptr);
    // Neighbouring columns stand 124 apart.
    EXPECT_EQ(gone->x() - held->x(), 124);
    EXPECT_TRUE(scene->tabSprite(0)->visible());
    EXPECT_FALSE(scene->tabSprite(1)->visible());

    // A member that is no object counts as empty: every piece a placeholder without a name.
    engine::events::Event select(game::tools::ButtonGroup::CLICK_BTN_GROUP, false,
                                 platform::Value(1));
    // The handler is called directly; the event's value is the tab's index, here the equipment.
    scene->onLaberClick(&select);
    auto* gear = scene->tab(1);
    ASSERT_NE(gear, nullptr);
    auto* piece = dynamic_cast<AllEquipItem*>(gear->row(0)->getChildAt(0));
    ASSERT_NE(piece, nullptr);
    EXPECT_NE(piece->iconImg(), nullptr);
    EXPECT_EQ(piece->itemNameTf()->text(), "");
    EXPECT_TRUE(scene->tabSprite(1)->visible());
    EXPECT_FALSE(scene->tabSprite(0)->visible());
}

TEST_F(AllCardShowSceneTest, OtherCampsListTheirOwnCardsOrNone) {
    game::managers::UserInfo::gi().camp = 2;
    auto* scene = openHandbook();
    answer(reply());
    loadPictures(scene, 0);
    ASSERT_NE(scene->tab(0), nullptr);
    EXPECT_EQ(scene->tab(0)->itemLen(),
              static_cast<int32_t>((game::Const::hzCards.size() + 2 + 4) / 5));

    // No ids give no rows, yet the list object must exist for the tab to hold.
    Handbook::CardData none({}, Json::object(), 1);
    EXPECT_EQ(none.itemLen(), 0);
    EXPECT_NE(none.cardList(), nullptr);
}

// A player's few cards among a camp's many: the recorded ones open the grid, so that the first
// screen shows them, and those of the other camp are not left out.
TEST_F(AllCardShowSceneTest, RecordedItemsComeFirstThenThoseBeyondTheListThenTheRest) {
    struct Case {
        const char* recorded;
        std::vector<int32_t> order;
    };
    const std::vector<int32_t> ids{1, 2, 3, 4, 5};
    // The status does not matter for the order, only the record: 2 with status 0 still leads. In
    // the third case 3 is in the list and comes first, 7 and 9 are beyond it and follow in rising
    // order, and the unrecorded 1, 2, 4 and 5 close.
    const Case cases[] = {
        {R"({})", {1, 2, 3, 4, 5}},
        {R"({"4": {"status": 1}, "2": {"status": 0}})", {2, 4, 1, 3, 5}},
        {R"({"9": {"status": 1}, "7": {"status": 1}, "3": {"status": 1}})", {3, 7, 9, 1, 2, 4, 5}},
        // Keys that name no id are not items.
        {R"({"x": {}, "": {}, "-6": {}, "08": {}, "5": {"status": 1}})", {5, 1, 2, 3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Handbook::recordedFirst(ids, Json::parse(c.recorded)), c.order) << c.recorded;
}

TEST_F(AllCardShowSceneTest, SixtySevenIdsMakeFourteenRowsAndATabIsBuiltOnce) {
    // Thirteen full rows take 65 ids, and the fourteenth holds the remaining 2.
    std::vector<int32_t> ids;
    for (int i = 0; i < 67; ++i) ids.push_back(5000 + i);
    Handbook::CardData data(ids, Json::object(), 3);
    EXPECT_EQ(data.itemLen(), 14);
    ASSERT_NE(data.cardList(), nullptr);
    EXPECT_EQ(data.row(12)->numChildren(), 5);
    EXPECT_EQ(data.row(13)->numChildren(), 2);

    game::managers::UserInfo::gi().camp = 1;
    auto* scene = openHandbook();
    answer(reply());
    engine::events::Event skills(game::tools::ButtonGroup::CLICK_BTN_GROUP, false,
                                 platform::Value(2));
    scene->onLaberClick(&skills);
    auto* built = scene->tab(2);
    ASSERT_NE(built, nullptr);
    // A second click must find the finished tab: the same object, and still one child in its
    // sprite instead of two lists on top of each other.
    scene->onLaberClick(&skills);
    EXPECT_EQ(scene->tab(2), built);
    EXPECT_EQ(scene->tabSprite(2)->numChildren(), 1);
    loadPictures(scene, 2);
    auto* skill = dynamic_cast<AllEquipItem*>(built->row(0)->getChildAt(0));
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->itemNameTf()->text(), "Gale");
    // Skill 1001 is recorded with status 0, so it keeps its name but is masked.
    EXPECT_NE(skill->mask(), nullptr);
    // Tab 0 came with the reply and tab 2 with the click; tab 1 was never chosen and stays
    // unbuilt.
    EXPECT_EQ(scene->builtTabs(), (std::vector<int32_t>{0, 2}));
}

TEST_F(AllCardShowSceneTest, AnEntryAsksAgainUntilAReplyHasCome) {
    game::managers::UserInfo::gi().camp = 1;
    auto* scene = openHandbook();
    EXPECT_EQ(sent.size(), 1u);
    // No reply (the request failed): a tab chosen meanwhile is not built without the handbook.
    engine::events::Event cards(game::tools::ButtonGroup::CLICK_BTN_GROUP, false,
                                platform::Value(0));
    scene->onLaberClick(&cards);
    EXPECT_EQ(scene->tab(0), nullptr);
    // Leaving and entering again while no reply has come sends a second request.
    controller()->backLastScene(true);
    openHandbook();
    ASSERT_EQ(sent.size(), 2u);
    // The second request is answered while the first is still open. The scene object is the same
    // across entries, so the old pointer sees the reply and the new tab.
    sent[1].completion(reply());
    EXPECT_TRUE(scene->hasReply());
    EXPECT_NE(scene->tab(0), nullptr);
    // A late first reply changes nothing; later entries ask nothing.
    sent[0].completion(Json::object());
    controller()->backLastScene(true);
    openHandbook();
    EXPECT_EQ(sent.size(), 2u);
    // The empty late reply has neither replaced nor added a tab.
    EXPECT_EQ(scene->builtTabs(), (std::vector<int32_t>{0}));
}

}  // namespace
}  // namespace game_test
