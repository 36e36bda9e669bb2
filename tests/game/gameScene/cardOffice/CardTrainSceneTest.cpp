/*
 * Drives the training scene through its click handlers and answers the recorded requests with
 * hand-written replies. The scene has two states: type 1, the choice of an option, and type 2, the
 * result of a run. onTrainClick sends /card/train in the first and /card/train_confirm in the
 * second; onExitClick leaves the scene in the first and drops the result in the second. A train
 * reply leads from 1 to 2, and a keep reply or a drop leads back to 1.
 */
#include <gtest/gtest.h>

#include "game/gameScene/cardOffice/CardTrainFixture.h"
#include "game/tools/RadioButton.h"

namespace game_test {
namespace {

using Json = platform::Json;

class CardTrainSceneTest : public CardTrainFixture {
protected:
    // The training scene as the card window's train button opens it, for the card of a
    // template; the player's card 12 has base values 300, 40, 30, 20 and potential 25.
    Train* openTrain(int cardId = 12) {
        auto& cards = game::managers::CardManager::gi();
        // Card 12 is stored anew on each call, even when another card is opened, so a second call
        // puts its base values back to these.
        cards.changAUserCardvo(Json{{"cid", 120},
                                    {"cardId", 12},
                                    {"level", 3},
                                    {"baseHp", 300},
                                    {"baseAtk", 40},
                                    {"baseDef", 30},
                                    {"baseWis", 20},
                                    {"potence", 25}});
        // The card is looked up after the store above, so the scene is given the values just
        // written.
        controller()->gotoCardTrainScene(platform::Value(cards.getCardVoByCardId(cardId)));
        loop().runFrames(1);
        auto* scene = dynamic_cast<Train*>(controller()->scene("cardTrain"));
        // EXPECT rather than ASSERT, because gtest's fatal assertions can't be used in a function
        // that returns a value.
        EXPECT_EQ(controller()->currentSnece, scene);
        return scene;
    }
    // The four change texts in the order hp, atk, def, wis, the same order as the plates; an empty
    // string means the reply named no change for that value.
    static std::vector<std::string> changes(Train* scene) {
        std::vector<std::string> texts;
        for (int i = 0; i < 4; ++i) texts.push_back(scene->changeTf(i)->text());
        return texts;
    }
    static std::vector<std::string> plates(game::gameScene::cardInfo::CardBaseInfo* info) {
        std::vector<std::string> texts;
        for (int i = 0; i < 4; ++i) texts.push_back(info->plate(i)->textTf()->text());
        return texts;
    }
};

TEST_F(CardTrainSceneTest, ARunSendsTheChosenOptionAndShowsTheServersResult) {
    // Item 1029 is the medicine that training uses up; its count of 6 is what medTf shows below.
    game::managers::ItemManager::gi().addItemInfo(Json{{"itemId", 1029}, {"num", 6}});
    auto* scene = openTrain();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->type(), 1);
    EXPECT_EQ(scene->medTf()->text(), "6");
    EXPECT_EQ(scene->potTf()->text(), "25");
    EXPECT_EQ(plates(scene->cinfo()), (std::vector<std::string>{"300", "40", "30", "20"}));
    EXPECT_EQ(scene->leftBtn()->text(), "Exit");
    // Options are counted from 0 in the scene and from 1 in the request, so choosing 3 is sent as
    // type=4.
    scene->radioBtn()->dispatchEventWith(game::tools::RadioButton::CLICK_RADIO, false,
                                         platform::Value(3));
    scene->onTrainClick();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].route, "/card/train");
    EXPECT_EQ(sent[0].params, "&cid=120&type=4");

    answer(Json::parse(R"({"potencenum": 5, "changeNumber": {"hp": 312, "atk": 35, "def": 30},
        "propertyChange": {"hp": 12, "atk": -5, "def": 0}})"));
    EXPECT_EQ(scene->type(), 2);
    EXPECT_FALSE(scene->cenSpr()->visible());
    EXPECT_TRUE(scene->aftSpr()->visible());
    EXPECT_EQ(scene->leftBtn()->text(), "Drop");
    EXPECT_EQ(scene->rightBtn()->text(), "Keep");
    EXPECT_EQ(changes(scene), (std::vector<std::string>{"+12", "-5", "0", ""}));
    EXPECT_EQ(scene->changeTf(0)->color(), Train::GAIN_COLOR);
    EXPECT_EQ(scene->changeTf(1)->color(), Train::LOSS_COLOR);
    // No change counts as a loss for the colour: only a value above zero gets GAIN_COLOR.
    EXPECT_EQ(scene->changeTf(2)->color(), Train::LOSS_COLOR);
    // A value the reply leaves out shows the card's own.
    EXPECT_EQ(plates(scene->cinfo2()), (std::vector<std::string>{"312", "35", "30", "20"}));
    EXPECT_EQ(plates(scene->cinfo1()), (std::vector<std::string>{"300", "40", "30", "20"}));
    // potencenum is the number of medicines left, not the number spent. It replaces the count of 6
    // both on the label and in the item manager.
    EXPECT_EQ(scene->medTf()->text(), "5");
    EXPECT_EQ(game::managers::ItemManager::gi().getAItemVo(1029)->num, 5);

    // Discarding sends nothing; the next run keeps the option.
    scene->onExitClick();
    EXPECT_EQ(scene->type(), 1);
    EXPECT_EQ(sent.size(), 1u);
    scene->onTrainClick();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].params, "&cid=120&type=4");
    // A reply of one change leaves the others empty; one without the objects leaves all empty.
    answer(Json::parse(R"({"potencenum": 4, "propertyChange": {"atk": 3}})"));
    EXPECT_EQ(changes(scene), (std::vector<std::string>{"", "+3", "", ""}));
    EXPECT_EQ(plates(scene->cinfo2()), (std::vector<std::string>{"300", "40", "30", "20"}));
    // answer() doesn't remove the request, so this calls the same completion a second time. The
    // array and the string are not objects and are read as if absent, and without potencenum the
    // medicine count stays at 4.
    answer(Json::parse(R"({"changeNumber": [1, 2], "propertyChange": "none"})"));
    EXPECT_EQ(changes(scene), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(scene->medTf()->text(), "4");
}

TEST_F(CardTrainSceneTest, KeepingStoresTheServersCardAndAskingForTheCardsAgain) {
    auto* scene = openTrain();
    // No medicine was added here, yet the tap below still sends its request: the scene doesn't
    // hold a run back for lack of them.
    EXPECT_EQ(scene->medTf()->text(), "0");
    scene->onTrainClick();
    answer(Json::parse(R"({"potencenum": 0, "changeNumber": {"hp": 310, "atk": 45,
        "def": 30, "wis": 20}, "propertyChange": {"hp": 10, "atk": 5, "def": 0, "wis": 0}})"));
    // Cleared after the run and before the keep, so the check below shows that keeping is what
    // sets it.
    game::Global::refreshCards = false;
    scene->onTrainClick();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].route, "/card/train_confirm");
    // The keep request names neither card nor option; the server has to know which result is
    // pending.
    EXPECT_EQ(sent[1].params, "");
    answer(Json::parse(R"({"cardInfo": {"cid": 120, "cardId": 12, "level": 3, "baseHp": 310,
        "baseAtk": 45, "baseDef": 30, "baseWis": 20, "potence": 10}})"));
    EXPECT_EQ(scene->type(), 1);
    EXPECT_TRUE(game::Global::refreshCards);
    EXPECT_EQ(game::managers::CardManager::gi().getAUserCardVo(120)->baseHp, 310);
    EXPECT_EQ(scene->potTf()->text(), "10");
    EXPECT_EQ(plates(scene->cinfo()), (std::vector<std::string>{"310", "45", "30", "20"}));
    // A keep reply without the card leaves the card as it was.
    scene->onTrainClick();
    // The hp of 1 is only a shown result. The card must still have 310 at the end, as a result is
    // written to the card by a keep reply alone.
    answer(Json::parse(R"({"potencenum": 0, "changeNumber": {"hp": 1}})"));
    scene->onTrainClick();
    answer(Json::parse(R"({"cardInfo": "gone"})"));
    EXPECT_EQ(scene->type(), 1);
    EXPECT_EQ(game::managers::CardManager::gi().getAUserCardVo(120)->baseHp, 310);
    EXPECT_EQ(scene->potTf()->text(), "10");
}

TEST_F(CardTrainSceneTest, AnotherVisitShowsTheOtherCardAtTheChoiceWithTheOptionKept) {
    auto* scene = openTrain(12);
    scene->radioBtn()->dispatchEventWith(game::tools::RadioButton::CLICK_RADIO, false,
                                         platform::Value(2));
    scene->onTrainClick();
    answer(Json::parse(R"({"potencenum": 0, "propertyChange": {"hp": 1}})"));
    ASSERT_EQ(scene->type(), 2);
    // Leaves while the result is still on show, neither kept nor dropped, so the next visit has a
    // state to reset.
    controller()->backLastScene(true);
    EXPECT_NE(controller()->currentSnece, scene);
    auto* again = openTrain(11);
    // The slot holds one scene object that is used again on each visit; the state has to be reset
    // on entry, while the chosen option is meant to last.
    ASSERT_EQ(again, scene);
    EXPECT_EQ(scene->type(), 1);
    EXPECT_EQ(scene->cardVO()->cid, 110);
    EXPECT_TRUE(scene->cenSpr()->visible());
    EXPECT_FALSE(scene->aftSpr()->visible());
    EXPECT_EQ(scene->selectIdx(), 2);
    scene->onTrainClick();
    // The kept option 2 goes out as type=3, now with the cid of card 11.
    EXPECT_EQ(sent.back().params, "&cid=110&type=3");
    // The exit button in the choice goes back to the card detail.
    scene->onExitClick();
    EXPECT_EQ(controller()->currentSnece, controller()->scene("cardInfo"));
}

// A run is paid in medicines: a second tap while one is out sends nothing, and the reply or a
// failure lets the next tap through.
TEST_F(CardTrainSceneTest, ATapWhileARunOrAKeepIsOutSendsNothing) {
    auto* scene = openTrain();
    ASSERT_NE(scene, nullptr);
    scene->onTrainClick();
    scene->onTrainClick();
    ASSERT_EQ(sent.size(), 1u);
    // The failure callback has to lift the block as a reply does, otherwise one lost request would
    // leave the button dead.
    sent.back().failed();
    scene->onTrainClick();
    ASSERT_EQ(sent.size(), 2u);
    answer(Json::parse(R"({"potencenum": 0, "propertyChange": {"hp": 1}})"));
    ASSERT_EQ(scene->type(), 2);
    scene->onTrainClick();
    // The keep is blocked in the same way as the run: of these two taps only the first adds a
    // request, making three in all.
    scene->onTrainClick();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent.back().route, "/card/train_confirm");
}

}  // namespace
}  // namespace game_test
