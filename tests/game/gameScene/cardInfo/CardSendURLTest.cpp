/*
 * Checks what deck and card-slot saves send and how their replies are applied. The fixture
 * replaces the hooks in StandIns with lambdas: requests queue up in `sent`, while state writes and
 * callbacks go to a single `log`, which makes their relative order comparable. A test calls a
 * save, inspects the route and parameters, then runs the stored completion by hand with a reply of
 * its choice. Nothing completes by itself, so several requests can be open together.
 */
#include "game/gameScene/cardInfo/CardSendURL.h"

#include <gtest/gtest.h>

#include "../../managers/ManagerFixture.h"
#include "platform/Trace.h"

namespace game_testing {
namespace {

using game::gameScene::cardInfo::CardSendURL;
using game::managers::StandIns;

// Requests are kept until the test answers them, in any order.
class CardSendURLTest : public ManagerFixture {
protected:
    // Holds one request with its success handler; the failure handler is dropped, so tests can
    // play successful replies only.
    struct Sent {
        std::string route;
        StandIns::Params params;
        StandIns::Completion completion;
    };

    // The base runs first so that nothing it installs can replace the hooks set here. Most of them
    // capture `this` and are valid only while the fixture lives.
    void SetUp() override {
        ManagerFixture::SetUp();
        StandIns::send = [this](const std::string& route, const StandIns::Params& params,
                                StandIns::Completion completion, StandIns::Failure) {
            sent.push_back({route, params, std::move(completion)});
        };
        StandIns::deckCardIds = [] { return std::vector<int32_t>{11, 22, 33}; };
        StandIns::changAUserCardvo = [this](const Json& c) { log.push_back("card " + c.dump()); };
        StandIns::setDeckData = [this](const Json& d) { log.push_back("deck " + d.dump()); };
        // Each pass fills one getter and one writer. The conditional expressions below yield the
        // hook itself, so the assignment lands in the skill pair or the equip pair. Capturing
        // `kind` by value is enough because it points to a string literal.
        for (auto kind : {"skill", "equip"}) {
            // Any id is found and belongs to card 5, so another owner in the log must have been
            // set by the code under test.
            auto get = [kind](int32_t id) {
                return Json{{"id", id}, {"kind", kind}, {"belonging", 5}};
            };
            auto write = [this](const Json& raw) {
                log.push_back(raw["kind"].get<std::string>() + " " +
                              std::to_string(raw["id"].get<int>()) + " worn by " +
                              std::to_string(raw["belonging"].get<int>()));
            };
            (std::string(kind) == "skill" ? StandIns::getSkillInfo : StandIns::getEquipInfo) = get;
            (std::string(kind) == "skill" ? StandIns::changeSkillVO : StandIns::updataEquipData) =
                write;
        }
        // Reads the member at call time, so a test can switch the current card while a request is
        // still open.
        StandIns::cardInfoDefaultCid = [this] { return currentCard; };
    }

    // Keeps the order of the list and escapes nothing, so a comparison covers names, values and
    // order; an empty list gives an empty string.
    static std::string params(const StandIns::Params& list) {
        std::string text;
        for (const auto& [key, value] : list) text += "&" + key + "=" + value;
        return text;
    }
    platform::Function note(std::string name) {
        return platform::Function([this, name] { log.push_back("callback " + name); });
    }

    std::vector<Sent> sent;
    std::vector<std::string> log;
    int32_t currentCard = 7;
};

TEST_F(CardSendURLTest, ExchangeReplacesOrAddsACard) {
    // The index counts from zero: 1 replaces 22 in {11, 22, 33}, which is sent as card2=44. With
    // isAddCard set the index is ignored and 44 is appended as card4.
    CardSendURL::selectIdx = 1;
    CardSendURL::saveExchangeCard(44, nullptr);
    CardSendURL::isAddCard = true;
    CardSendURL::saveExchangeCard(44, nullptr);
    // The flag is static and stays set across calls, so it must be cleared before the next
    // replacement.
    CardSendURL::isAddCard = false;
    // A zero is an empty place. Replacing index 2 gives {11, 0, 55}; card2 is left out, yet 55 is
    // still sent as card3 and does not move up.
    StandIns::deckCardIds = [] { return std::vector<int32_t>{11, 0, 33}; };
    CardSendURL::selectIdx = 2;
    CardSendURL::saveExchangeCard(55, nullptr);
    CardSendURL::saveLayout({}, nullptr);
    CardSendURL::saveLayout({3, 1}, nullptr);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].route, "/deck/save");
    EXPECT_EQ(params(sent[0].params), "&card1=11&card2=44&card3=33");
    EXPECT_EQ(params(sent[1].params), "&card1=11&card2=22&card3=33&card4=44");
    EXPECT_EQ(params(sent[2].params), "&card1=11&card3=55");
    EXPECT_EQ(params(sent[3].params), "");
    EXPECT_EQ(params(sent[4].params), "&card1=3&card2=1");
    // The two layout saves came after the exchange of 55 and leave this value alone.
    EXPECT_EQ(CardSendURL::_retCid, 55);
}

TEST_F(CardSendURLTest, ALineUpReplyUpdatesCardsAndLineUpThenCallsBack) {
    CardSendURL::saveExchangeCard(44, note("deck"));
    ASSERT_EQ(sent.size(), 1u);
    sent[0].completion(
        Json::parse(R"({"cards": [{"cid": 1}, {"cid": 2}], "deck_info": {"cardId1": 44}})"));
    // The callback comes last, so it already sees the updated cards and line-up.
    EXPECT_EQ(log, (std::vector<std::string>{R"(card {"cid":1})", R"(card {"cid":2})",
                                             R"(deck {"cardId1":44})", "callback deck"}));
    EXPECT_TRUE(game::Global::refreshCards);
}

// A success that lacks the line-up or the card keeps what is held and still calls back.
TEST_F(CardSendURLTest, RepliesWithoutTheirMemberKeepTheHeldState) {
    CardSendURL::saveExchangeCard(44, note("deck"));
    CardSendURL::saveExchangeEquip(platform::Value(7), 3, 0, 0, 0, 0, 3, 1, "skill", note("slot"));
    ASSERT_EQ(sent.size(), 2u);
    // Capturing must start before the replies are played, since the messages about absent members
    // are produced while they are handled.
    platform::TraceCapture trace;
    sent[0].completion(Json::parse(R"({"cards": [{"cid": 1}]})"));
    sent[1].completion(Json::object());
    // The slot reply names no card, so no card entry follows; the skill is still marked from what
    // was sent, and both callbacks run.
    EXPECT_EQ(log, (std::vector<std::string>{R"(card {"cid":1})", "callback deck",
                                             "skill 3 worn by 7", "callback slot"}));
    EXPECT_TRUE(trace.contains("deck_info"));
    EXPECT_TRUE(trace.contains("card_info"));
}

TEST_F(CardSendURLTest, SlotSaveSendsTheCardsPlacesAndMarksWhatIsWorn) {
    CardSendURL::saveExchangeEquip(platform::Value(7), 3, 0, 41, 0, 0, 3, 1, "skill", note("slot"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].route, "/card/save");
    // The five numbers after the card id map in order to the two skills, weapon, armor and adorn.
    // Empty places go out as 0 here, whereas a deck save omits them.
    EXPECT_EQ(params(sent[0].params), "&cid=7&bskill1=3&bskill2=0&weapon=41&armor=0&adorn=0");
    // No "wareoff": only the card itself; no selected record: only the chosen skill.
    sent[0].completion(Json::parse(R"({"card_info": {"cid": 7}})"));
    EXPECT_EQ(
        log, (std::vector<std::string>{R"(card {"cid":7})", "skill 3 worn by 7", "callback slot"}));
}

TEST_F(CardSendURLTest, SlotSaveTakesTheSelectedPieceOffAndUpdatesCardsThatLostOne) {
    // Piece 40 is the one selected before the save: it is released to owner 0 first, then the
    // chosen 41 is given to card 7. The card id arrives as the text "7" and is still read as a
    // number.
    StandIns::equipSelectPropsId = [] { return std::optional<int32_t>(40); };
    CardSendURL::saveExchangeEquip(platform::Value("7"), 0, 0, 41, 0, 0, 41, 2, "equip", nullptr);
    sent[0].completion(
        Json::parse(R"({"card_info": {"cid": 7}, "wareoff": {"8": {"cid": 8}, "9": {"cid": 9}}})"));
    EXPECT_EQ(log, (std::vector<std::string>{R"(card {"cid":7})", R"(card {"cid":8})",
                                             R"(card {"cid":9})", "equip 40 worn by 0",
                                             "equip 41 worn by 7"}));
}

TEST_F(CardSendURLTest, ALateReplyAppliesWhatWasSentWithIt) {
    CardSendURL::saveExchangeEquip(platform::Value(7), 0, 0, 41, 0, 0, 41, 2, "equip",
                                   note("first"));
    // The current card changes while the first request is open. Its reply must still mark piece 41
    // for card 7; looking the card up on arrival would give 8.
    currentCard = 8;
    CardSendURL::saveExchangeEquip(platform::Value(8), 3, 0, 0, 0, 0, 3, 1, "skill",
                                   note("second"));
    ASSERT_EQ(sent.size(), 2u);
    sent[0].completion(Json::parse(R"({"card_info": {"cid": 7}})"));
    EXPECT_EQ(log, (std::vector<std::string>{R"(card {"cid":7})", "equip 41 worn by 7",
                                             "callback first"}));
    log.clear();
    sent[1].completion(Json::parse(R"({"card_info": {"cid": 8}})"));
    EXPECT_EQ(log, (std::vector<std::string>{R"(card {"cid":8})", "skill 3 worn by 8",
                                             "callback second"}));

    // Two deck saves are open at once, at positions 2 and 3 of `sent`. Answering the earlier one
    // must run its own callback, not the one passed most recently.
    CardSendURL::saveExchangeCard(44, note("deck one"));
    CardSendURL::saveLayout({44}, note("deck two"));
    log.clear();
    sent[2].completion(Json::parse(R"({"cards": [], "deck_info": {}})"));
    EXPECT_EQ(log.back(), "callback deck one");
}

}  // namespace
}  // namespace game_testing
