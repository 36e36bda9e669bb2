/*
 * Checks how a window with another player's cards turns one server reply into heads, faces, a
 * scrolling list and value panels. CardTrainFixture supplies the loaders, the sent requests and
 * answer(); the class here adds config tables and builds replies from rivalCard(). A test opens
 * the view, answers the request and then completes the pictures, in that order, because the view
 * joins the window layer with the reply and fills its list when the pictures are in. The view is
 * reached through gi(), so one object carries its faces from one rival to the next.
 */
#include <gtest/gtest.h>

#include "game/gameScene/cardInfo/ViewRivalCardPan.h"
#include "game/gameScene/cardOffice/CardTrainFixture.h"

namespace game_test {
namespace {

using Json = platform::Json;
using View = game::gameScene::cardInfo::ViewRivalCardPan;

// Another player's cards: templates 11 to 14 (cid 900 + id); card 12 wears skill template 502 in
// its first place and weapon template 601.
class ViewRivalCardPanTest : public CardTrainFixture {
protected:
    void SetUp() override {
        // The base set-up runs first because root() is used below. The window layer is what the
        // view is expected to attach itself to.
        CardTrainFixture::SetUp();
        game::Global::windowLayer = platform::make<engine::display::Sprite>();
        root()->addChild(game::Global::windowLayer.get());
        auto& c = game::tools::Config::gi();
        c.skill = Json::parse(R"({"name": "skill",
            "502": {"id": 502, "name": "Ice", "rarity": "C"},
            "512": {"id": 512, "name": "Own", "rarity": "B"}})");
        c.equipments = Json::parse(R"({"name": "equipments",
            "601": {"id": 601, "name": "Sword", "rarity": "A", "type": 1}})");
    }
    void TearDown() override { CardTrainFixture::TearDown(); }
    static Json rivalCard(int id) {
        // Values derive from the id so that a check can tell which card is shown: id 12 gives cid
        // 912 and hp 112.
        Json card{{"cid", 900 + id}, {"cardId", id},   {"level", 5}, {"hp", 100 + id},
                  {"atk", 50},       {"def", 40},      {"wis", 30},  {"money", 10},
                  {"skillId", 512},  {"skillLevel", 2}};
        // The armour has a piece id, 89, but template 0, which makes the case of a worn piece that
        // cannot be looked up.
        if (id == 12)
            card.update(Json{{"BSkillId1", 77},
                             {"skillId2", 502},
                             {"skillLevel2", 4},
                             {"skillMoney2", 5},
                             {"weapon", 88},
                             {"weaponTypeId", 601},
                             {"weaponLevel", 3},
                             {"armor", 89},
                             {"armorTypeId", 0}});
        return card;
    }
    // The records and the line-up are given separately so that a test can make them disagree.
    static Json reply(const std::vector<int>& owned, const Json& places) {
        Json cards = Json::array();
        for (int id : owned) cards.push_back(rivalCard(id));
        return Json{{"user_cards", cards}, {"deck_info", {{"cards", places}}}};
    }
    // A pass calls complete() at most once per loader, so a loader with further requests pending
    // needs more passes.
    void completeFaces() {
        for (int round = 0; round < 20; ++round)
            for (auto& loader : loaders)
                if (!loader->pending.empty()) loader->complete();
    }
    View* view() { return View::gi(); }
};

TEST_F(ViewRivalCardPanTest, EmptyPlacesAreSkippedWithHeadsFacesAndCardsAligned) {
    view()->openView("4 2");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].route, "/user/getDeckInfo");
    EXPECT_EQ(sent[0].params, "&userid=4 2");
    // The view is not on the screen while the request is out.
    EXPECT_EQ(view()->parent(), nullptr);
    // Three records: the first three places are read; place 4 is not.
    answer(reply({11, 12, 13}, Json::array({12, 0, 11, 13})));
    EXPECT_EQ(view()->parent(), game::Global::windowLayer.get());
    // The places read are 12, 0 and 11. The 0 is dropped rather than kept as a gap, so card 11
    // moves to index 1 and data, heads and faces share one index.
    ASSERT_EQ(view()->cardData().size(), 2u);
    EXPECT_EQ(view()->cardData()[0]->cardId, 12);
    EXPECT_EQ(view()->cardData()[1]->cardId, 11);
    EXPECT_EQ(view()->rolePan()->_headArr.size(), 2u);
    EXPECT_EQ(view()->_cardArr.size(), 2u);
    EXPECT_EQ(view()->face(0)->vo()->cardId, 12);
    EXPECT_EQ(view()->face(1)->vo()->cardId, 11);
    // The list stays empty until every face has its picture.
    EXPECT_EQ(view()->listFills(), 0);
    completeFaces();
    EXPECT_EQ(view()->listFills(), 1);
    EXPECT_EQ(view()->_totalLen, 2);

    // The first card's values, price and rows: templates from the tables, the rival's levels.
    EXPECT_EQ(view()->selectVO()->cid, 912);
    EXPECT_TRUE(view()->baseInfo()->visible());
    EXPECT_EQ(view()->baseInfo()->number(0)->text(), "112");
    // 15 is the card's money of 10 plus its skillMoney2 of 5.
    EXPECT_EQ(view()->totalPrice()->totalPriceTf()->text(), "15");
    EXPECT_TRUE(view()->skillPan()->props(1)->hasEquip);
    EXPECT_EQ(view()->skillPan()->props(1)->lvTxt()->text(), "4");
    EXPECT_TRUE(view()->equipPan()->props(0)->hasEquip);
    // A piece without its template shows empty rather than one of the viewer's own.
    EXPECT_FALSE(view()->equipPan()->props(1)->hasEquip);
    EXPECT_FALSE(view()->skillPan()->props(2)->hasEquip);

    // Head 1 selects card 11 and scrolls the list by exactly one card width.
    view()->clickHeadHandler(1);
    EXPECT_EQ(view()->selectVO()->cid, 911);
    EXPECT_EQ(view()->cardList()->horizontalScrollPosition(), view()->cardWitdh);
    // Card 11 wears no weapon, so the place that showed card 12's sword must be emptied when the
    // selection changes.
    EXPECT_FALSE(view()->equipPan()->props(0)->hasEquip);
    // A tapped face does nothing.
    auto* list = view()->cardList();
    list->onClickItemFunction(1);
    EXPECT_TRUE(list->visible());
    view()->onClose();
    EXPECT_EQ(view()->parent(), nullptr);
}

TEST_F(ViewRivalCardPanTest, ASmallerRivalReusesTheFacesOfOneListAndAnEmptyOneHidesTheValues) {
    view()->openView("1");
    answer(reply({11, 12, 13}, Json::array({11, 12, 13})));
    completeFaces();
    auto* list = view()->cardList();
    auto* first = view()->face(0);
    EXPECT_EQ(view()->pooledFaces(), 3u);

    view()->openView("2");
    answer(reply({14}, Json::array({14})));
    completeFaces();
    // Equal pointers mean that the list and the first face are refilled, not rebuilt. The two
    // spare faces stay in the pool, so pooledFaces() is 3 while _totalLen is 1.
    EXPECT_EQ(view()->cardList(), list);
    EXPECT_EQ(view()->face(0), first);
    EXPECT_EQ(view()->pooledFaces(), 3u);
    EXPECT_EQ(view()->_totalLen, 1);
    EXPECT_EQ(view()->listFills(), 2);

    // "cards" shorter than the records reads as empty places; no cards at all shows nothing.
    view()->openView("3");
    answer(reply({11, 12}, Json::array()));
    EXPECT_TRUE(view()->cardData().empty());
    EXPECT_EQ(view()->_totalLen, 0);
    // With no face to wait for, the third fill comes with the reply itself; completeFaces() is not
    // called.
    EXPECT_EQ(view()->listFills(), 3);
    EXPECT_TRUE(view()->rolePan()->_headArr.empty());
    EXPECT_FALSE(view()->baseInfo()->visible());
    EXPECT_FALSE(view()->combInfo()->visible());
    EXPECT_FALSE(view()->totalPrice()->visible());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(view()->skillPan()->props(i)->hasEquip);
        EXPECT_FALSE(view()->equipPan()->props(i)->hasEquip);
    }
    // Wrong types, a string for the records and a number for the line-up, must read as no cards.
    answer(Json{{"user_cards", "x"}, {"deck_info", 5}});
    EXPECT_EQ(view()->_totalLen, 0);
}

TEST_F(ViewRivalCardPanTest, CachedPicturesFillTheListOnceWhenTheLastFaceHasItsCard) {
    for (int id : {11, 12, 13})
        game::tools::TextureCache::gi()->cacheTexture("card_" + std::to_string(id),
                                                      picture("card", 300, 420).get());
    view()->openView("5");
    answer(reply({11, 12, 13}, Json::array({11, 12, 13})));
    // With cached textures the faces have their pictures as soon as the reply is handled. The fill
    // still has to wait for the last face, or the list would be filled with fewer than three
    // cards.
    EXPECT_EQ(view()->listFills(), 1);
    EXPECT_EQ(view()->_totalLen, 3);
    // Completing whatever is still pending must not fill the list a second time.
    completeFaces();
    EXPECT_EQ(view()->listFills(), 1);
}

}  // namespace
}  // namespace game_test
