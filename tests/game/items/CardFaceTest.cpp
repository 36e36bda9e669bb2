/*
 * Checks Card, the face that draws a card record: which pieces its constructor flags build, how
 * setVo, updataCard and updataBaseInfo refresh them, and the label it takes from CardExpandInfo.
 * Records come from card(), names and rarities from the configuration tables. Tests keep raw
 * pointers to pieces across updates to show that the pieces are reused and not rebuilt. The last
 * two tests load the face's atlas, which belongs to the class and not to one face, so it is
 * disposed of before they start.
 */
#include <gtest/gtest.h>

#include "game/gameScene/cardInfo/CardExpandInfo.h"
#include "game/items/Card.h"
#include "game/items/ItemsFixture.h"
#include "game/managers/CardManager.h"
#include "game/tools/PictureFixture.h"

namespace game_test {
namespace {

using game::gameScene::cardInfo::CardExpandInfo;
using game::items::Card;
using game::model::CardVo;
using platform::make;
using platform::Ref;

// Starts from an empty record and sets the fields directly. exp and nextExp become the two numbers
// on the bar, as in "30/100".
Ref<CardVo> card(int32_t cardId, int32_t level, int32_t breach, int32_t exp, int32_t nextExp) {
    auto vo = make<CardVo>(platform::Json::object());
    vo->cardId = cardId;
    vo->level = level;
    vo->breach = breach;
    vo->exp = exp;
    vo->nextExp = nextExp;
    return vo;
}

class CardFaceTest : public ItemsFixture {
protected:
    // Gets the expected name from the manager instead of spelling it out. The name is
    // dereferenced, so the id must have one in the tables; the temporary record lives until the
    // returned string is built.
    static std::string name(int32_t cardId) {
        return game::managers::CardManager::getCardName(*game::model::CardInfoVo(cardId).name);
    }
};

TEST_F(CardFaceTest, WhatEachKindOfFaceShows) {
    // hasInfo and smallBg go to the constructor; the five flags after them say which pieces must
    // then be there. The full face has them all, the small one just the level box, and the face
    // without info just the frame.
    struct Case {
        const char* what;
        bool hasInfo, smallBg;
        bool frame, bar, box, name, banner;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"full", true, false, true, true, true, true, true},
             {"small with info", true, true, false, false, true, false, false},
             {"no info", false, false, true, false, false, false, false}}) {
        SCOPED_TRACE(c.what);
        auto face = make<Card>(platform::Value(card(11, 4, 2, 30, 100).get()), nullptr, true,
                               c.hasInfo, c.smallBg);
        ASSERT_NE(face->cardItem(), nullptr);
        EXPECT_EQ(face->cardItem()->cardId(), 11);
        // The frame exists on every kind of face and is merely hidden, so its visibility is
        // checked. The other pieces are not built when not wanted, so for them a null pointer is
        // the test.
        EXPECT_EQ(face->cardBg()->visible(), c.frame);
        EXPECT_EQ(face->exSlot() != nullptr, c.bar);
        EXPECT_EQ(face->lvImg() != nullptr, c.box);
        EXPECT_EQ(face->levelTf() != nullptr, c.box);
        EXPECT_EQ(face->starsTxt() != nullptr, c.box);
        EXPECT_EQ(face->nameTf() != nullptr, c.name);
        EXPECT_EQ(face->qualityIcon() != nullptr, c.banner);
        if (c.box) {
            EXPECT_EQ(face->levelTf()->text(), "LV4");
            EXPECT_EQ(face->starsTxt()->text(), "+2");
            EXPECT_EQ(face->lvImg()->x(), 23);
            EXPECT_EQ(face->lvImg()->y(), 336);
        }
        // The frame lies at the bottom of the face itself and the picture at the bottom of the
        // inner sprite, so what is added later to either one covers them.
        EXPECT_EQ(face->getChildIndex(face->cardBg()), 0);
        EXPECT_EQ(face->sprite()->getChildIndex(face->cardItem()), 0) << "the picture lies lowest";
    }

    // Built with anything but a card record, the face stays empty until one is set.
    auto empty = make<Card>(platform::Value(42), nullptr, true, true);
    EXPECT_EQ(empty->vo(), nullptr);
    EXPECT_FALSE(empty->cardBg()->visible());
    EXPECT_EQ(empty->cardItem(), nullptr);
    empty->setExp(3, 10);  // no card, no bar: nothing
    // A null record on an empty face is accepted and builds nothing.
    empty->updataBaseInfo(nullptr);
    EXPECT_EQ(empty->levelTf(), nullptr);
}

TEST_F(CardFaceTest, ASecondCardRefreshesEveryPieceInPlace) {
    auto face = make<Card>(platform::Value(card(11, 4, 2, 30, 100).get()), nullptr, true, true);
    EXPECT_EQ(face->cardBg()->texture(), texture("cardbgB").get());
    // (366 - 300) / 2 = 33.
    EXPECT_EQ(face->cardBg()->x(), 33) << "the 300-wide frame centred on the 366-wide face";
    EXPECT_EQ(face->nameTf()->text(), name(11));
    EXPECT_EQ(face->nameTf()->y(), -44);
    EXPECT_EQ(face->qualityIcon()->texture(), texture("u_scbannerB").get());
    // The banner follows the name on its line, above the frame: clear of the picture's seal.
    const auto bannerAfterName = [](Card& f) {
        const auto* banner = f.qualityIcon();
        // Measures from the right edge of the drawn text, not of the field, which can be wider
        // than its text. The 1 taken off allows for rounding.
        EXPECT_GE(banner->x(),
                  f.nameTf()->x() + f.nameTf()->textBounds().right() + Card::QUALITY_GAP - 1);
        // The banner's bottom edge may touch the top of the frame but not pass it.
        EXPECT_LE(banner->y() + banner->height(), f.cardBg()->y());
        EXPECT_NEAR(banner->y() + banner->height() / 2, f.nameTf()->y() + f.nameTf()->height() / 2,
                    1)
            << "centred on the name's line";
    };
    bannerAfterName(*face);
    EXPECT_EQ(face->exSlot()->x(), 99);
    EXPECT_EQ(face->exSlot()->y(), 380);
    EXPECT_EQ(face->exSlot()->numTf()->text(), "30/100");
    // Kept to compare after the second card: setVo has to write into these same objects, or code
    // that holds on to them would be left with stale pieces.
    auto* bar = face->exSlot();
    auto* nameTf = face->nameTf();
    auto* item = face->cardItem();

    // Card 12 has another rarity and other numbers than card 11, so a piece that was not refreshed
    // would still show the old value.
    face->setVo(card(12, 9, 5, 7, 250));
    EXPECT_EQ(face->cardBg()->texture(), texture("cardbgA").get());
    EXPECT_EQ(face->nameTf()->text(), name(12));
    EXPECT_EQ(face->qualityIcon()->texture(), texture("u_scbannerA").get());
    bannerAfterName(*face);
    EXPECT_EQ(face->levelTf()->text(), "LV9");
    EXPECT_EQ(face->starsTxt()->text(), "+5");
    EXPECT_EQ(face->exSlot()->numTf()->text(), "7/250");
    EXPECT_EQ(face->exSlot(), bar);
    EXPECT_EQ(face->nameTf(), nameTf);
    EXPECT_EQ(face->cardItem(), item);
    EXPECT_EQ(item->cardId(), 12);

    // A rarity letter outside A to D takes the D frame and banner.
    face->setVo(card(13, 1, 0, 0, 10));
    EXPECT_EQ(face->cardBg()->texture(), texture("cardbgD").get());
    EXPECT_EQ(face->qualityIcon()->texture(), texture("u_scbannerD").get());

    // A null record brings the empty face back.
    face->setVo(nullptr);
    // The empty face hides its frame and inner sprite instead of removing them.
    EXPECT_FALSE(face->cardBg()->visible());
    EXPECT_FALSE(face->sprite()->visible());
}

TEST_F(CardFaceTest, UpdatesOfThePictureAloneAndOfTheValuesAlone) {
    auto face = make<Card>(platform::Value(card(11, 4, 2, 30, 100).get()), nullptr, true, true);
    // updataCard exchanges the record and the picture and leaves the texts and the frame alone.
    // vo() then says 12 while the name and level are still those of card 11, so a caller who wants
    // the whole face refreshed needs setVo.
    face->updataCard(card(12, 9, 5, 7, 250));
    EXPECT_EQ(face->cardItem()->cardId(), 12);
    EXPECT_EQ(face->vo()->cardId, 12);
    EXPECT_EQ(face->levelTf()->text(), "LV4") << "the box keeps the previous card";
    EXPECT_EQ(face->starsTxt()->text(), "+2");
    EXPECT_EQ(face->cardBg()->texture(), texture("cardbgB").get());
    EXPECT_EQ(face->nameTf()->text(), name(11));

    // The opposite half: the level, stars and bar take the values of card 13 while the picture
    // stays at 12.
    face->updataBaseInfo(card(13, 20, 1, 5, 60));
    EXPECT_EQ(face->levelTf()->text(), "LV20");
    EXPECT_EQ(face->starsTxt()->text(), "+1");
    EXPECT_EQ(face->exSlot()->numTf()->text(), "5/60");
    EXPECT_EQ(face->cardItem()->cardId(), 12) << "the picture stays";
}

TEST_F(CardFaceTest, ThePictureReportsEachArrival) {
    int over = 0;
    // The face is made without a card so that loadOverFun can be set before the first load starts.
    auto face = make<Card>();
    face->loadOverFun = counter(over);
    face->setVo(card(11, 1, 0, 0, 1));
    ASSERT_NE(lastLoader(), nullptr);
    EXPECT_EQ(lastLoader()->loads, std::vector<std::string>{"card_11:1:1"});
    EXPECT_EQ(over, 0);
    lastLoader()->complete();
    EXPECT_EQ(over, 1);
    // With the picture cached, the report comes inside setVo itself, before it returns. A callback
    // must therefore be in place before the card is set.
    cache("card_12");
    face->setVo(card(12, 1, 0, 0, 1));
    EXPECT_EQ(over, 2) << "a cached picture at once";
    // The picture stands where the frame does, not beside it.
    const auto picture = face->cardItem()->cardImg->getBounds(face.get());
    const auto frame = face->cardBg()->getBounds(face.get());
    EXPECT_EQ(picture.x, frame.x);
    EXPECT_EQ(picture.y, frame.y);
}

TEST_F(CardFaceTest, TheLineUpLabelIsEachFacesOwn) {
    auto first = make<Card>(platform::Value(card(11, 1, 0, 0, 1).get()), nullptr, true, true);
    auto second = make<Card>(platform::Value(card(12, 1, 0, 0, 1).get()), nullptr, true, true);
    first->addCardLaber();
    second->addCardLaber();
    // Holds a reference of its own, so that the label can still be looked at after the face has
    // let go of it.
    Ref<engine::display::Sprite> label(first->cardLaber());
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label.get(), second->cardLaber());
    // CardExpandInfo is one shared object that remembers the label made last, here the second
    // face's. Each face therefore keeps its own pointer, and removal has to go by that one.
    EXPECT_EQ(CardExpandInfo::gi()->msgCard(), second->cardLaber());
    // The label must be the topmost child, above the picture and the texts.
    EXPECT_EQ(first->sprite()->getChildIndex(label.get()), first->sprite()->numChildren() - 1);
    EXPECT_EQ(label->width(), 365);
    EXPECT_EQ(label->height(), 380);
    auto* text = CardExpandInfo::gi()->ttTxt();
    EXPECT_EQ(text->text(), "Pick a card");
    EXPECT_EQ(text->y(), 80);
    EXPECT_EQ(text->width(), 365);

    first->removeCardLaber();
    EXPECT_EQ(first->cardLaber(), nullptr);
    EXPECT_EQ(label->parent(), nullptr);
    first->removeCardLaber();  // twice: nothing
    // Removing the first face's label leaves the second's in place, although the shared object
    // made both.
    EXPECT_NE(second->cardLaber()->parent(), nullptr);

    // Added twice, the face keeps only the latest label.
    Ref<engine::display::Sprite> earlier(second->cardLaber());
    const int children = second->sprite()->numChildren();
    second->addCardLaber();
    EXPECT_EQ(earlier->parent(), nullptr);
    EXPECT_NE(second->cardLaber(), earlier.get());
    // One label went and one came, so the number of children is unchanged.
    EXPECT_EQ(second->sprite()->numChildren(), children);
    second->removeCardLaber();
    EXPECT_EQ(second->sprite()->numChildren(), children - 1) << "a label is left in the face";
}

// The face's own atlas: made once from the embedded assets, its textures shared through the
// texture cache.
class CardAtlasTest : public PictureFixture {
protected:
    // The atlas is kept by the class and would survive from an earlier test, so it is disposed of
    // once the base fixture is ready. The test without an atlas depends on this: a leftover one
    // would hide that it is missing.
    void SetUp() override {
        PictureFixture::SetUp();
        Card::disposeUI();
    }
    void TearDown() override { PictureFixture::TearDown(); }
};

TEST_F(CardAtlasTest, OneCachedFramePerRarity) {
    // Has to be written before the first Card is made, because that is when the atlas is loaded.
    writeGridAtlas("cardInfo",
                   {"cardbgA", "cardbgB", "cardbgC", "cardbgD", "cardexpbg", "cardexpbar"});
    auto b1 = make<CardVo>(platform::Json::object());
    // Two different cards share rarity B, so equal textures show that the frame goes by rarity and
    // not by card.
    game::tools::Config::gi().cards =
        platform::Json::parse(R"({"1": {"id": 1, "rarity": "B"}, "2": {"id": 2, "rarity": "B"}})");
    b1->cardId = 1;
    auto b2 = make<CardVo>(platform::Json::object());
    b2->cardId = 2;
    auto first = make<Card>(platform::Value(b1.get()));
    auto* atlas = Card::textureAtlas();
    ASSERT_NE(atlas, nullptr);
    auto second = make<Card>(platform::Value(b2.get()));
    EXPECT_EQ(Card::textureAtlas(), atlas) << "made once";
    EXPECT_EQ(first->cardBg()->texture(), second->cardBg()->texture());
    // The frame is also found by name in the texture cache, as the very same texture and not a
    // copy.
    EXPECT_EQ(game::tools::TextureCache::gi()->getTexture("cardbgB"), first->cardBg()->texture());
    // The card table is global, so it is emptied again for the tests that follow.
    game::tools::Config::gi().cards = platform::Json();
}

TEST_F(CardAtlasTest, WithoutItsAtlasTheFaceIsTracedAndStillBuilt) {
    // Capturing must begin before the face is made, since the traces come from its construction.
    platform::TraceCapture traces;
    auto face = make<Card>(platform::Value(), nullptr, true, true);
    EXPECT_EQ(Card::textureAtlas(), nullptr);
    EXPECT_TRUE(traces.contains("[Card] no card atlas")) << traces.text();
    EXPECT_TRUE(traces.contains("no picture cardbgD")) << traces.text();
    ASSERT_NE(face->cardBg(), nullptr);
    // The missing picture is reported, yet the frame still gets some texture, so code that reads
    // it needs no null check.
    EXPECT_NE(face->cardBg()->texture(), nullptr);
}

}  // namespace
}  // namespace game_test
