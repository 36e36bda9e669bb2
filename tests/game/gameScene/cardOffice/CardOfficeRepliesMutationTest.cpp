/*
 * Calls the handlers of the summoning, preview and inheritance replies directly with damaged JSON.
 * Each test first brings its scene to the point where such a reply would arrive, using a
 * well-formed exchange with the scripted server, and then loops over the damaged replies. The
 * scene lives on through the whole loop, so what one reply leaves behind is met by the next unless
 * the test puts the state back. Failures print the offending reply or the path of the damaged
 * member.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/HeldState.h"
#include "game/gameScene/cardOffice/CardOfficeFixture.h"
#include "game/ui/windows/cardInfo/CardInfoWindow.h"
#include "support/MutatedTexts.h"
#include "support/WrongTypedMembers.h"

namespace game_test {
namespace {

using game::ui::windows::cardInfo::CardInfoWindow;

// The three replies the card office and inheritance read, damaged a thousand ways, huge and
// deeply nested: every reply is read without a fault, and what it shows stays whole.
class CardOfficeRepliesMutationTest : public CardOfficeFixture {
protected:
    void SetUp() override {
        CardOfficeFixture::SetUp();
        // Only card 11 is in the line-up, which leaves 130 and 160 free to be master and slave.
        officePlayer({11}, 5, 5);
        setLevel(130, 12);
    }
    // Damaged copies of a valid reply, and the huge and deeply nested ones.
    static std::vector<Json> replies(const std::string& valid, uint32_t seed) {
        std::vector<Json> result;
        for (const auto& text : testing_support::mutatedTexts(valid, 1500, seed)) {
            // With exceptions off, text that no longer parses comes back as a discarded value.
            // Those are dropped, so fewer than 1500 replies may remain.
            Json parsed = Json::parse(text, nullptr, false);
            if (!parsed.is_discarded()) result.push_back(std::move(parsed));
        }
        // Far deeper than a reply can be (the reader refuses nesting past 64 levels), and still
        // within what the sanitizer build's stack holds while a reply is copied.
        std::string deep;
        for (int i = 0; i < 1000; ++i) deep += "[";
        for (int i = 0; i < 1000; ++i) deep += "]";
        // The keys cover all three replies, and each test gets all ten extra ones, so a handler
        // also meets keys that belong to another reply.
        for (const char* key : {"new_cards", "shadow", "card_info", "1010", "1011"}) {
            result.push_back(Json{{key, Json::parse(deep)}});
            // The cid is a text of 1,048,576 digits, and the two numbers lie far outside the range
            // of any integer type.
            result.push_back(Json{
                {key,
                 Json{{"cid", std::string(1 << 20, '7')}, {"amount", 1e300}, {"level", -1e300}}}});
        }
        return result;
    }
    // Blanks have to pass because the level label holds two numbers with spaces between them. Text
    // such as "nan", "1e300" or "1.5" fails on its first letter or point.
    static bool wholeNumberOrBlank(const std::string& text) {
        for (char c : text)
            if ((c < '0' || c > '9') && c != '-' && c != ' ') return false;
        return true;
    }
};

TEST_F(CardOfficeRepliesMutationTest, TheSummoningReply) {
    auto* scene = office(Office::DEFAULT_LIST, 1);
    // This reply has no new card, so the real request books nothing and the loop starts with the
    // 12 fragments still held.
    server.reply(replyWith(R"({"shadow": {"cardId": 19, "amount": 12}})"));
    CardList::gi()->rowAt(1)->clickFun(platform::Value(CardList::gi()->rowAt(1)->vo()), 1);
    settle();
    for (const Json& reply :
         replies(R"({"new_cards": {"cid": 190, "cardId": 19, "level": 1, "hp": 5},
                     "shadow": {"cardId": 19, "amount": 2}})",
                 1)) {
        scene->onRecruitSucc(reply);
        // A reply that is still whole enough opens the new card's window; closing it keeps windows
        // from piling up over the loop.
        if (auto* window = CardInfoWindow::current()) window->closeWindow();
        // The row is fetched again after each reply, since the handler may have changed what the
        // list holds.
        auto* row = CardList::gi()->rowAt(1);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(dynamic_cast<game::model::CardVo*>(row->vo()), nullptr) << reply.dump();
    }
    loop().runFrames(1);
}

// A summoning reply with one member of another type books what the same reply without that
// member books, and keeps the fragments held for a count of another type.
TEST_F(CardOfficeRepliesMutationTest, TheSummoningReplyWithWrongTypedMembers) {
    auto* scene = office(Office::DEFAULT_LIST, 1);
    server.reply(replyWith(R"({"shadow": {"cardId": 19, "amount": 12}})"));
    CardList::gi()->rowAt(1)->clickFun(platform::Value(CardList::gi()->rowAt(1)->vo()), 1);
    settle();
    const Json before = game::testing::heldState();
    auto& cards = game::managers::CardManager::gi();
    // These are copies, so bookings made in the loop cannot change what restore puts back.
    const Json heldCards = cards.allCard(), heldShadows = cards.cardShadowData;
    auto restore = [&] {
        cards.refreshUserCards(heldCards);
        cards.cardShadowData = heldShadows;
        if (auto* window = CardInfoWindow::current()) window->closeWindow();
    };
    testing_support::MemberKinds kinds;
    kinds.whole = {"/new_cards"};
    platform::TraceCapture quiet;
    const Json valid = Json::parse(R"({"new_cards": {"cid": 190, "cardId": 19, "level": 1},
                                       "shadow": {"cardId": 19, "amount": 2}})");
    // Each damaged reply and its twin without the member start from the same restored state, so
    // any difference between the two results comes from the wrong type alone.
    for (const auto& [where, reply, lacking] : testing_support::wrongTypedMembers(valid, kinds)) {
        restore();
        scene->onRecruitSucc(reply);
        // Read before the next restore, which would wipe out what the damaged reply booked.
        const Json damaged = game::testing::heldState();
        restore();
        scene->onRecruitSucc(lacking);
        const Json withoutIt = game::testing::heldState();
        EXPECT_EQ(damaged, withoutIt) << where;
        // rfind from position 0 can match only at the start, so this picks every path that begins
        // with "/shadow/amount".
        if (where.rfind("/shadow/amount", 0) == 0) {
            EXPECT_EQ(damaged["cards"][1], before["cards"][1]) << where;
        }
    }
    restore();
    loop().runFrames(1);
}

TEST_F(CardOfficeRepliesMutationTest, ThePreviewReply) {
    auto* scene = inheritanceWith(130, 160);
    for (const Json& reply :
         replies(R"({"1010": {"exp": 500, "level": 15}, "1011": {"exp": 350, "level": 14}})", 2)) {
        scene->onCheckResult(reply);
        ASSERT_TRUE(wholeNumberOrBlank(scene->expTf()->text())) << reply.dump();
        ASSERT_TRUE(wholeNumberOrBlank(scene->currLvTf()->text())) << reply.dump();
    }
}

TEST_F(CardOfficeRepliesMutationTest, TheInheritanceReply) {
    auto* scene = inheritanceWith(130, 160);
    auto& cards = game::managers::CardManager::gi();
    // Copied by value, because a finished inheritance removes card 160 and the later turns need
    // its data again.
    const Json slave = *cards.getUserCardObj(160);
    for (const Json& reply :
         replies(R"({"card_info": {"cid": 130, "cardId": 13, "level": 15, "exp": 7,
                     "nextExp": 300, "potence": 4, "baseHp": 999}})",
                 3)) {
        // The turn before has consumed the slave, so it is added again and both cards are set on
        // the scene anew.
        if (!cards.getAUserCardVo(160)) cards.addAUserCadVo(slave);
        scene->setCardVO(cards.getAUserCardVo(130));
        scene->setSelVO(cards.getAUserCardVo(160));
        scene->onInherSucc(reply);
        ASSERT_NE(cards.getAUserCardVo(130), nullptr) << reply.dump();
        // The slave goes even when the card data in the reply is damaged, while the master must
        // survive with its cid.
        ASSERT_EQ(cards.getAUserCardVo(160), nullptr) << reply.dump();
        ASSERT_EQ(scene->cardVO()->cid, 130) << reply.dump();
    }
}

}  // namespace
}  // namespace game_test
