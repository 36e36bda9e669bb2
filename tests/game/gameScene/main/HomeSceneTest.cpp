/*
 * Checks the home page: the centre panel with its entries, the strip of line-up places above it,
 * and the single card slot the strip is made of. The tests set the player's level and line-up
 * first, then build the scene or the strip, because both are read while the strip is built. Later
 * changes reach it through the controller's refresh. Taps are judged by which placeholder scene
 * stands on the scene layer, what arguments it was handed, or which flying text appeared.
 */
#include "game/gameScene/main/HomeScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/QuadBatch.h"
#include "game/gameScene/main/HomeFixture.h"
#include "game/gameScene/main/MainCard.h"
#include "game/gameScene/main/MainRolePan.h"
#include "game/tools/BaseButton.h"

namespace game_test {
namespace {

using game::gameScene::main::HomeScene;
using game::gameScene::main::MainCard;
using game::gameScene::main::MainRolePan;
using Strings = std::vector<std::string>;

class HomeSceneTest : public HomeFixture {
protected:
    // The home scene handed to the controller and shown at y 160, as the main page does.
    HomeScene* start() {
        // The listener is added before the controller gets the scene, because ready is signalled
        // while the controller is still initializing it. Added afterwards, it would miss the first
        // signal. `mHome` keeps the scene alive while other scenes replace it on the layer.
        mHome = platform::make<HomeScene>();
        mHome->setY(160);
        mHome->addEventListener("SCENEREADY", platform::Function([this] { ++ready; }));
        controller()->initSceneController(mHome.get());
        return mHome.get();
    }
    // What each slot of the strip shows: "c<id><frame letter>", "+" (add sign) or "L" (lock).
    static Strings slots(MainRolePan* pan) {
        // The walk ends at the first index without a slot. The nine letters of "u_mainbox" are cut
        // off, so "u_mainboxA" gives "A" and card 11 reads "c11A". A place without a card should
        // carry frame D; with another one it gets a "?", which makes the comparison fail.
        Strings result;
        for (int i = 0; pan->slotAt(i); ++i) {
            MainCard* card = pan->slotAt(i);
            std::string s;
            if (card->cardVO()) s = "c" + std::to_string(card->cardVO()->cardId);
            if (card->addImg()) s += "+";
            if (card->lockImg()) s += "L";
            const std::string frame = card->boxImg() ? card->boxImg()->texture()->name() : "";
            if (card->cardVO() && frame.starts_with("u_mainbox")) s += frame.substr(9);
            if (!card->cardVO() && frame != "u_mainboxD") s += "?";
            result.push_back(s);
        }
        return result;
    }
    static game::tools::BaseButton* button(engine::display::DisplayObject* holder) {
        // The camp button stands directly on the panel, while the other four sit in a sprite of
        // their own. A holder with more than one child gives null, so an unexpected extra part
        // shows up as a failure.
        if (auto* b = dynamic_cast<game::tools::BaseButton*>(holder)) return b;
        auto* sprite = dynamic_cast<engine::display::Sprite*>(holder);
        return sprite && sprite->numChildren() == 1
                   ? dynamic_cast<game::tools::BaseButton*>(sprite->getChildAt(0))
                   : nullptr;
    }
    // Names come in layer order, bottom first; children that are neither a placeholder nor the
    // home scene are left out.
    static std::vector<std::string> onLayer() {
        std::vector<std::string> names;
        auto* layer = game::Global::sceneLayer.get();
        for (int i = 0; i < layer->numChildren(); ++i) {
            if (auto* p = dynamic_cast<Placeholder*>(layer->getChildAt(i)))
                names.push_back(p->slot());
            else if (dynamic_cast<HomeScene*>(layer->getChildAt(i)))
                names.push_back("home");
        }
        return names;
    }

    platform::Ref<HomeScene> mHome;
    int ready = 0;
};

TEST_F(HomeSceneTest, BuiltOnceAndReadyInsideInitialize) {
    auto* home = start();
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(home->isInit());
    EXPECT_EQ(onLayer(), Strings{"home"});
    EXPECT_EQ(game::managers::SoundManager::currentType(), 2);
    EXPECT_EQ(home->numChildren(), 2);
    EXPECT_EQ(home->rolePan()->x(), -2);
    auto* panel = home->homeSpr();
    EXPECT_EQ(panel->y(), 350);

    // The centre panel: four mirrored corners in one batch, the camp button, four holders.
    ASSERT_EQ(panel->numChildren(), 6);
    // Child 0 is the picture batch, which is why the entries are counted from child 1 in this and
    // the next test.
    auto* batch = dynamic_cast<engine::display::QuadBatch*>(panel->getChildAt(0));
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->numQuads(), 4);
    const auto bounds = batch->getBounds(batch);
    // The corners together span 10 to 630, leaving a margin of 10 on both sides of the 640 wide
    // stage.
    EXPECT_EQ(bounds.x, 10);
    EXPECT_EQ(bounds.right(), 630);
    EXPECT_EQ(bounds.y, 0);
    EXPECT_EQ(bounds.bottom(), 214);
    struct Place {
        double x, y;
        const char* picture;
    };
    const std::vector<Place> places{{200, -15, "u_camp"},
                                    {20, 20, "u_mbutten03"},
                                    {450, 10, "u_mbutten01"},
                                    {10, 130, "u_mbutten07"},
                                    {440, 125, "u_mbutten05"}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(places[i].picture);
        // The position is compared on the button itself, also for the four that sit in a holder.
        auto* b = button(panel->getChildAt(i + 1));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->x(), places[i].x);
        EXPECT_EQ(b->y(), places[i].y);
        EXPECT_EQ(b->upState()->name(), places[i].picture);
    }

    // Leaving and coming back home rebuilds nothing and signals ready again.
    auto* rolePan = home->rolePan();
    // Another scene sound is played first, so that finding type 2 at the end shows that coming
    // home started it again and not that it was left over.
    game::managers::SoundManager::playSceneSound(1);
    controller()->gotoSettingScene();
    controller()->backHome();
    EXPECT_EQ(ready, 2);
    EXPECT_EQ(onLayer(), Strings{"home"});
    // The same strip object, not just an equal one: coming back must keep the parts built the
    // first time.
    EXPECT_EQ(home->rolePan(), rolePan);
    EXPECT_EQ(panel->numChildren(), 6);
    EXPECT_EQ(game::managers::SoundManager::currentType(), 2);
}

TEST_F(HomeSceneTest, CampAndDuelOpenFromLevelFiveTheOtherEntriesAlways) {
    struct Row {
        int button;  // child of the centre panel
        int level;
        const char* slot;  // "" : a flying text and no switch
        bool disposeLast, remembersHome;
    };
    // The two gated entries are tried at 4 and at 5, just below and just at the gate. The other
    // three are tried at level 1.
    const std::vector<Row> rows{
        {1, 4, "", false, false},           {3, 4, "", false, false},
        {1, 5, "campBattle", true, false},  {3, 5, "duelInfo", false, true},
        {2, 1, "duplication", true, false}, {4, 1, "cardOffice", true, true},
        {5, 1, "practiceInfo", false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.button) + " at level " + std::to_string(row.level));
        // Each row starts afresh, since a flying text or an opened scene from the row before would
        // spoil the checks.
        restart();
        auto* home = start();
        setLevel(row.level);
        tapOn(button(home->homeSpr()->getChildAt(row.button)));
        if (!*row.slot) {
            // The level 5 is put in front of the fixture's sentence " level opens it".
            EXPECT_EQ(flown(), "5 level opens it");
            EXPECT_EQ(onLayer(), Strings{"home"});
            continue;
        }
        EXPECT_EQ(flown(), "");
        EXPECT_EQ(onLayer(), Strings{row.slot});
        EXPECT_EQ(controller()->disposeLast, row.disposeLast);
        // Only some entries tell the new scene where it was opened from; for the rest the
        // remembered scene must be null, not the home scene.
        EXPECT_EQ(placeholder(row.slot)->lastScene(), row.remembersHome ? home : nullptr);
        if (std::string_view(row.slot) == "cardOffice") {
            // The card office gets its list type as the very first call on it.
            EXPECT_EQ(placeholder("cardOffice")->calls.front(), "type");
            EXPECT_EQ(placeholder("cardOffice")->handedArgs.front().front().asString(),
                      "DEFAULT_LIST");
        }
    }
}

TEST_F(HomeSceneTest, TheStripShowsTheOpenPlacesAndTheLock) {
    struct Row {
        int level;
        std::vector<int> lineUp;
        Strings shown;
        int cardNum;
    };
    // The places come from the fixture's table: level 10 opens 4, so ids 11, 0 and 13 give a card,
    // a sign, a card, a sign and then the lock. Level 0 reaches no table entry and shows the lock
    // alone. Level 30 opens all 8, and no lock is left.
    const std::vector<Row> rows{
        {0, {}, {"L"}, 0},
        {10, {11, 0, 13}, {"c11A", "+", "c13C", "+", "L"}, 2},
        {20, {12}, {"c12B", "+", "+", "+", "+", "+", "+", "L"}, 1},
        {30,
         {11, 12, 13, 14, 15, 16, 17, 18},
         {"c11A", "c12B", "c13C", "c14D", "c15A", "c16B", "c17C", "c18D"},
         8},
        // A place whose card the player does not own shows as empty.
        {1, {11, 99}, {"c11A", "+", "L"}, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        setLevel(row.level);
        lineUp(row.lineUp);
        auto pan = platform::make<MainRolePan>();
        EXPECT_EQ(slots(pan.get()), row.shown);
        // This counts the ids in the line-up, not the cards drawn: with 11 and the unowned 99 it
        // is 2, though only one card shows.
        EXPECT_EQ(pan->_cardNum, row.cardNum);
        // The lock is an item of the strip too, so level 1 with its 2 places gives a length of 3.
        EXPECT_EQ(pan->iconListConllection->length(), static_cast<int>(row.shown.size()));
    }
}

TEST_F(HomeSceneTest, TapsOpenTheCardDetailAtThePlaceOrFlyTheNextLevel) {
    setLevel(1);
    lineUp({11});
    auto* pan = start()->rolePan();
    EXPECT_EQ(pan->getCurrCard(0)->cardId, 11);
    EXPECT_EQ(pan->getCurrCard(1), nullptr);

    // An open place without a card leads to the card detail just as a filled one does.
    tapOn(pan->slotAt(1));
    ASSERT_NE(placeholder("cardInfo"), nullptr);
    EXPECT_EQ(onLayer(), Strings{"cardInfo"});
    auto* detail = placeholder("cardInfo");
    ASSERT_EQ(detail->handedArgs.size(), 1u);
    // The second value is the index of the tapped place, here 1 for the empty one and 0 for the
    // filled one below.
    EXPECT_EQ(detail->handedArgs[0], (std::vector<platform::Value>{0, 1}));
    EXPECT_EQ(detail->lastScene(), nullptr);

    controller()->backHome();
    tapOn(pan->slotAt(0));
    EXPECT_EQ(detail->handedArgs.back(), (std::vector<platform::Value>{0, 0}));

    controller()->backHome();
    tapOn(pan->slotAt(2));
    // The player is at level 1, and 10 is the next level in the table that opens more places.
    EXPECT_EQ(flown(), "10 opens a place");
    EXPECT_EQ(onLayer(), Strings{"home"});
    // Still the two calls from before: the lock handed nothing to the card detail.
    EXPECT_EQ(detail->handedArgs.size(), 2u);

    // Past the last opening level the text names level 0.
    setLevel(35);
    // The strip was built at level 1 and has not been refreshed, so index 2 is still the lock. The
    // table ends at level 30, which leaves no next level to name at 35.
    pan->onListItemClick(2);
    EXPECT_EQ(flown(), "0 opens a place");
}

TEST_F(HomeSceneTest, RefreshesAfterALineUpChangeAndALevelUp) {
    setLevel(1);
    lineUp({11});
    auto* pan = start()->rolePan();
    EXPECT_EQ(slots(pan), (Strings{"c11A", "+", "L"}));
    // Kept to show that the lock is moved by the refresh, not built anew.
    MainCard* locked = pan->slotAt(2);

    // Two places opened at once go before the lock.
    setLevel(10);
    // Argument 2 makes the strip take up the new level; argument 1, used further down, makes it
    // take up the line-up.
    controller()->refreshHomeScene(2);
    EXPECT_EQ(slots(pan), (Strings{"c11A", "+", "+", "+", "L"}));
    EXPECT_EQ(pan->slotAt(4), locked);
    // The open places, filled or not: level 10 gives 4. `_cardNum` below counts the ids in the
    // line-up and is 2.
    EXPECT_EQ(pan->_hasCardNum, 4);
    controller()->refreshHomeScene(2);
    // A second refresh at the same level must add nothing: 4 places and the lock.
    EXPECT_EQ(pan->iconListConllection->length(), 5);

    // A line-up change: filled places show their cards in their frames; empty ones keep the sign.
    MainCard* second = pan->slotAt(1);
    lineUp({12, 0, 14});
    controller()->refreshHomeScene(1);
    EXPECT_EQ(pan->slotAt(1), second);
    // Place 3 was added empty, so it keeps its sign under card 14 and reads "c14+D". Place 1 was
    // built with a card and never had a sign.
    EXPECT_EQ(slots(pan), (Strings{"c12B", "+", "c14+D", "+", "L"}));
    EXPECT_EQ(pan->_cardNum, 2);
    EXPECT_EQ(pan->slotAt(0)->cardItem()->link(), "card_12");
}

TEST_F(HomeSceneTest, ASlotLayersBodyArtAndFrame) {
    // The record is made directly from JSON; the slot needs no card owned by the player.
    auto card = platform::make<MainCard>(platform::make<game::model::CardVo>(Json{{"cardId", 13}}));
    card->setCardBox("C");
    // The order is the stacking order: body at the bottom, art in the middle, frame on top, so the
    // frame covers the edges of the art.
    ASSERT_EQ(card->numChildren(), 3);
    EXPECT_EQ(card->getChildAt(0), card->rect());
    EXPECT_EQ(card->getChildAt(1), card->cardItem());
    EXPECT_EQ(card->getChildAt(2), card->boxImg());
    EXPECT_EQ(card->width(), MainCard::CWIDTH);
    EXPECT_EQ(card->height(), MainCard::CHIGHT);
    EXPECT_EQ(card->cardItem()->x(), 2);
    ASSERT_NE(card->cardItem()->clipRect(), nullptr);
    EXPECT_EQ(card->cardItem()->clipRect()->width, 138);
    // The art arrives later with the slot's offset and scale.
    game::tools::TextureCache::gi()->cacheTexture(
        "card_14", engine::textures::Texture::fromColor(100, 200, 0xFF00FF00).get());
    card->setCardVO(platform::make<game::model::CardVo>(Json{{"cardId", 14}}));
    EXPECT_EQ(card->cardItem()->link(), "card_14");
    EXPECT_EQ(card->cardItem()->cardImg->width(), 100);
    // A null record changes nothing on screen; a new frame replaces the old one.
    card->setCardVO(nullptr);
    EXPECT_EQ(card->cardItem()->link(), "card_14");
    // This extra reference keeps the old frame alive after the slot drops it, so that its missing
    // parent can still be checked.
    platform::Ref<engine::display::Image> oldFrame(card->boxImg());
    card->setCardBox("A");
    EXPECT_EQ(oldFrame->parent(), nullptr);
    // Still three children: the new frame took the place of the old one instead of being laid over
    // it.
    EXPECT_EQ(card->numChildren(), 3);
    // The atlas holds frames for A to D only. A letter without a picture removes the old frame and
    // leaves none.
    card->setCardBox("Z");
    EXPECT_EQ(card->boxImg(), nullptr);
}

}  // namespace
}  // namespace game_test
