/*
 * Feeds damaged server replies straight into the reply handlers of the training, breakthrough,
 * handbook and rival line-up screens, with no request sent first. The training and breakthrough
 * labels must still read as numbers, the cards, fragments and items must stay as a valid reply
 * left them, and the line-up's parallel arrays must keep equal lengths. The first two tests work
 * on the training scene and then on the breakthrough, which is opened by first going back from the
 * training, so that order matters. Fixed seeds are passed to the mutation helper, and most
 * assertions print the reply that failed.
 */
#include <gtest/gtest.h>

#include <regex>

#include "game/HeldState.h"
#include "game/gameScene/allcard/AllCardShowScene.h"
#include "game/gameScene/cardInfo/ViewRivalCardPan.h"
#include "game/gameScene/cardOffice/CardTrainFixture.h"
#include "support/MutatedTexts.h"
#include "support/WrongTypedMembers.h"

namespace game_test {
namespace {

using Json = platform::Json;

// The parsed damaged copies of a valid reply, then one whose members are deeply nested and one
// whose members are huge.
std::vector<Json> cardTrainDamaged(const std::string& valid, int count, uint32_t seed) {
    std::vector<Json> replies;
    for (const auto& text : testing_support::mutatedTexts(valid, count, seed)) {
        // With exceptions switched off, a text that no longer parses comes back as a discarded
        // value and is dropped below, so fewer replies than texts may be returned.
        auto data = Json::parse(text, nullptr, false);
        if (!data.is_discarded()) replies.push_back(std::move(data));
    }
    Json nested = "deep";
    // Json::array wraps explicitly, since bare braces around a single Json value may be taken as a
    // copy. After the loop the string lies under 60 arrays.
    for (int i = 0; i < 60; ++i) nested = Json::array({nested});
    Json deep = Json::parse(valid);
    // Top-level members alone are replaced and their keys stay, so a handler still finds each name
    // it looks up, but with an unexpected value behind it.
    for (auto& [key, member] : deep.items()) member = nested;
    replies.push_back(deep);
    Json wide = Json::object();
    // Gives keys "0" to "2999" whose values alternate between {"status": 0} and {"status": 1}, the
    // same shape as a handbook entry.
    for (int i = 0; i < 3000; ++i) wide[std::to_string(i)] = Json{{"status", i % 2}};
    Json huge = Json::parse(valid);
    for (auto& [key, member] : huge.items()) member = wide;
    replies.push_back(huge);
    return replies;
}

// The whole text has to match: "+12", "-5" and "0" pass, while an empty text or "1.5" fails. The
// pattern is static because the tests call this many thousands of times.
bool cardTrainNumber(const std::string& text) {
    static const std::regex number("[+-]?[0-9]+");
    return std::regex_match(text, number);
}

class CardTrainMutationTest : public CardTrainFixture {
protected:
    // The training scene of card 12.
    Train* openTrain() {
        auto& cards = game::managers::CardManager::gi();
        controller()->gotoCardTrainScene(platform::Value(cards.getCardVoByCardId(12)));
        loop().runFrames(1);
        // The cast gives null when the slot holds no scene of this type, which is why callers
        // assert on the result before using it.
        return dynamic_cast<Train*>(controller()->scene("cardTrain"));
    }
    // From the training scene, the breakthrough of card 11 with 40 fragments.
    Breach* openBreach() {
        auto& cards = game::managers::CardManager::gi();
        game::tools::Config::gi().card_merge =
            Json::parse(R"({"upgrade": {"4": {"amount": 10, "potence": [0, 5, 8, 12]}}})");
        // Leaves the training scene before the breakthrough is entered, so openTrain has to run
        // first.
        controller()->backLastScene(true);
        const Json entry{{"cardId", 11}, {"amount", 40}};
        // The amount of 40 is given twice, in the entry the fragment object is built from and as
        // the number its status is checked against; keep the two equal.
        controller()->gotoCardBreachScene(
            platform::Value(cards.checkShadowStatus(cards.getCardShadowVO(entry), 40)));
        loop().runFrames(1);
        return dynamic_cast<Breach*>(controller()->scene("cardBreach"));
    }
};

TEST_F(CardTrainMutationTest, DamagedRepliesLeaveTheScenesShowingNumbers) {
    auto* train = openTrain();
    ASSERT_NE(train, nullptr);
    // One scene takes all replies in turn, so whatever a damaged reply leaves behind is also
    // present when the next one is read.
    for (const Json& reply : cardTrainDamaged(
             R"({"potencenum": 5, "changeNumber": {"hp": 312, "atk": 35, "def": 30, "wis": 2},
                 "propertyChange": {"hp": 12, "atk": -5, "def": 0, "wis": 1}})",
             3000, 81)) {
        train->onTrainSucc(reply);
        for (int i = 0; i < 4; ++i) {
            const std::string text = train->changeTf(i)->text();
            // A change may be blank because a reply can lack it, but the plates below may not:
            // they fall back to the card's own value.
            ASSERT_TRUE(text.empty() || cardTrainNumber(text)) << reply.dump();
            ASSERT_TRUE(cardTrainNumber(train->cinfo2()->plate(i)->textTf()->text()))
                << reply.dump();
        }
        ASSERT_TRUE(cardTrainNumber(train->medTf()->text())) << reply.dump();
    }
    for (const Json& reply : cardTrainDamaged(
             R"({"cardInfo": {"cid": 120, "cardId": 12, "baseHp": 310, "potence": 10}})", 2000,
             82)) {
        train->onKeepTrainSucc(reply);
        ASSERT_TRUE(cardTrainNumber(train->potTf()->text())) << reply.dump();
        // Even a keep reply that can't be used has to bring the scene back to the choice, or the
        // player would be stuck on the result.
        ASSERT_EQ(train->type(), 1);
    }

    auto* breach = openBreach();
    ASSERT_NE(breach, nullptr);
    for (const Json& reply : cardTrainDamaged(
             R"({"shadow": {"cardId": 11, "amount": 4}, "breach": 2, "potence": 32,
                 "card_info": {"cid": 110, "cardId": 11, "breach": 2, "potence": 32}})",
             3000, 83)) {
        breach->onResult(reply);
        for (auto* item :
             {breach->stageItem(), breach->potItem(), breach->needItem(), breach->numItem()})
            ASSERT_TRUE(cardTrainNumber(item->rightTf()->text())) << reply.dump();
        ASSERT_TRUE(cardTrainNumber(breach->addTf()->text())) << reply.dump();
    }
}

// After a valid training, kept result or breakthrough reply, the same reply with one member of
// another type leaves the cards, fragments and items as they were.
TEST_F(CardTrainMutationTest, WrongTypedMembersKeepTheHeldState) {
    auto expectKept = [](const Json& valid, const std::function<void(const Json&)>& read) {
        read(valid);
        // The baseline is taken after the valid reply has been read, so it includes that reply's
        // own effects and a wrong-typed copy is measured against them.
        const Json held = game::testing::heldState();
        for (const auto& [where, reply, lacking] : testing_support::wrongTypedMembers(valid)) {
            // Reading the valid reply again restores the baseline, so an effect of one wrong copy
            // can't be carried into the check of the next. This relies on a repeated valid reply
            // giving the same state.
            read(valid);
            read(reply);
            EXPECT_EQ(game::testing::heldState(), held) << where;
        }
    };
    platform::TraceCapture quiet;
    auto* train = openTrain();
    ASSERT_NE(train, nullptr);
    expectKept(Json::parse(R"({"potencenum": 5, "changeNumber": {"hp": 312, "atk": 35},
                               "propertyChange": {"hp": 12, "atk": -5}})"),
               [train](const Json& reply) { train->onTrainSucc(reply); });
    expectKept(Json::parse(R"({"cardInfo": {"cid": 120, "cardId": 12, "baseHp": 310,
                                            "potence": 10, "level": 3}})"),
               [train](const Json& reply) { train->onKeepTrainSucc(reply); });

    auto* breach = openBreach();
    ASSERT_NE(breach, nullptr);
    expectKept(Json::parse(R"({"shadow": {"cardId": 11, "amount": 4}, "breach": 2,
                               "potence": 32, "card_info": {"cid": 110, "cardId": 11,
                               "breach": 2, "potence": 32}})"),
               [breach](const Json& reply) { breach->onResult(reply); });
    // The comparisons above would also hold if valid replies were ignored; the 2 here is the
    // breach of the valid reply and has to be on show.
    EXPECT_EQ(breach->stageItem()->rightTf()->text(), "2");
}

TEST_F(CardTrainMutationTest, DamagedHandbooksAndLineUpsAreReadAsEmptyOrAligned) {
    using Handbook = game::gameScene::allcard::AllCardShowScene;
    // No camp: the cards tab lists nothing, so each reply is only read.
    game::managers::UserInfo::gi().camp = 0;
    for (const Json& reply : cardTrainDamaged(
             R"({"handbook_data": {"1": {"1001": {"status": 1}}, "2": {"1001": {"status": 0}},
                 "3": {}}})",
             400, 84)) {
        // A new scene for each reply, so hasReply can't be left true by an earlier one.
        auto scene = platform::make<Handbook>();
        scene->initialize();
        scene->onResult(reply);
        ASSERT_TRUE(scene->hasReply());
        ASSERT_NE(scene->tab(0), nullptr);
    }

    using View = game::gameScene::cardInfo::ViewRivalCardPan;
    auto* view = View::gi();
    for (const Json& reply : cardTrainDamaged(
             R"({"user_cards": [{"cid": 1, "cardId": 11, "hp": 5}, {"cid": 2, "cardId": 12}],
                 "deck_info": {"cards": [11, 0, 12]}})",
             3000, 85)) {
        view->onViewResut(reply);
        // Card views, card data and heads are matched by index, so a damaged entry has to be
        // skipped in all three or in none.
        ASSERT_EQ(view->_cardArr.size(), view->cardData().size()) << reply.dump();
        ASSERT_EQ(view->rolePan()->_headArr.size(), view->cardData().size()) << reply.dump();
        // The valid reply has two cards, 11 and 12, the 0 in the deck being no card. Even the copy
        // whose user_cards holds 3000 members may not yield more than two.
        ASSERT_LE(view->cardData().size(), 2u);
    }
}

}  // namespace
}  // namespace game_test
