/*
 * Pins down how RecruitReply turns a reply into typed records: readTiers for the three tiers,
 * readDraw for one draw. Both take a predicate that tells which card ids are known, and both
 * answer unfit values with a zero, an empty text or an unset field instead of an error. The tests
 * go from well-formed replies through hand-picked wrong ones to damaged, very long and deeply
 * nested ones. The difference between zero and unset matters: an unset cost or cool-down means
 * that nothing changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/gameScene/store/recruit/RecruitReply.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

using game::gameScene::store::recruit::RecruitReply;
using platform::Json;

// Cards 1001 to 1009 are known.
bool knownForReply(int32_t id) {
    // Both ends are included, so 1009 is known and 1010 is not. The count of 45000 in the test of
    // the huge reply depends on this range.
    return id >= 1001 && id <= 1009;
}

// Each tier differs on purpose: the first has no activity, the second gives it as a number, the
// third as text. The user_info entry stands beside the tiers and must not disturb them.
const char* const kRecruitData = R"({"1": {"free_times": 4, "cooldown": 120},
    "2": {"cooldown": 0, "activity": 1003, "first": 0},
    "3": {"cooldown": 5000, "activity": "1005", "first": 1}, "user_info": {"money": 3}})";
// There is no card_info here, so draw.cardInfo has to stay unset while the gift is read in full.
const char* const kDrawReply = R"({"new_cards": [{"cardId": 1002, "amount": 6, "type": "shadow"}],
    "shadow_gifts": [1001, 1002, 1003, 1004, 1005, 1006],
    "shadow_gift": {"cardId": 1004, "amount": 2}, "cost_money": 300, "cooldown": 17})";

TEST(RecruitReplyTest, ReadsTheTiersAndADraw) {
    // The reply's keys count from 1 and the result's indexes from 0: key "1" is read into
    // tiers[0].
    const auto read = RecruitReply::readTiers(Json::parse(kRecruitData), knownForReply);
    const auto& tiers = read.tiers;
    EXPECT_EQ(tiers[0].freeTimes, 4);
    EXPECT_EQ(tiers[0].cooldown, 120);
    EXPECT_FALSE(tiers[0].activity);
    EXPECT_EQ(tiers[1].activity, 1003);
    EXPECT_EQ(tiers[1].first, 0);
    EXPECT_EQ(tiers[2].activity, 1005) << "a numeric text names a card too";
    EXPECT_EQ(tiers[2].cooldown, 5000);
    EXPECT_EQ(tiers[2].first, 1);

    const auto draw = RecruitReply::readDraw(Json::parse(kDrawReply), knownForReply);
    ASSERT_EQ(draw.cards.size(), 1u);
    EXPECT_EQ(draw.cards[0].cardId, 1002);
    EXPECT_EQ(draw.cards[0].amount, 6);
    EXPECT_EQ(draw.cards[0].type, "shadow");
    EXPECT_FALSE(draw.cardInfo);
    ASSERT_TRUE(draw.gift);
    EXPECT_EQ(draw.gift->ids.size(), 6u);
    EXPECT_EQ(draw.gift->cardId, 1004);
    EXPECT_EQ(draw.gift->amount, 2);
    EXPECT_EQ(draw.costMoney, 300);
    EXPECT_EQ(draw.cooldown, 17);
}

TEST(RecruitReplyTest, HoldsOutsideValuesToTheirSafeForms) {
    struct Case {
        const char* reply;
        const char* why;
    };
    // Tier records that are no objects are empty; negatives and fractions are held.
    const auto read = RecruitReply::readTiers(
        Json::parse(R"({"1": [4, 120], "2": {"cooldown": -30, "activity": 999, "first": -1},
                        "3": {"cooldown": 12.7, "activity": true, "free_times": "x"}})"),
        knownForReply);
    // The first record is a list and so reads as all zeros. In the others -30 and -1 are raised to
    // 0, 12.7 is cut to 12, and true is not taken for a card id.
    const auto& tiers = read.tiers;
    EXPECT_EQ(tiers[0].freeTimes, 0);
    EXPECT_EQ(tiers[0].cooldown, 0);
    EXPECT_EQ(tiers[1].cooldown, 0);
    EXPECT_FALSE(tiers[1].activity) << "an unknown gift card";
    EXPECT_EQ(tiers[1].first, 0);
    EXPECT_EQ(tiers[2].cooldown, 12);
    EXPECT_FALSE(tiers[2].activity);
    EXPECT_EQ(RecruitReply::readTiers(Json::parse("[]"), knownForReply).tiers[2].cooldown, 0);

    // A gift is read whole or not at all: it needs a list of ids that is not empty, with each id
    // known, and a known gift card. One unknown id such as 77 drops the entire gift, not just that
    // cell.
    const Case noGift[] = {
        {R"({"shadow_gift": {"cardId": 1004, "amount": 2}})", "no ring"},
        {R"({"shadow_gifts": [1001, 1004]})", "no gift"},
        {R"({"shadow_gifts": [1001, 77], "shadow_gift": {"cardId": 1001, "amount": 1}})",
         "an unknown card in the ring"},
        {R"({"shadow_gifts": [], "shadow_gift": {"cardId": 1001, "amount": 1}})", "an empty ring"},
        {R"({"shadow_gifts": [1001], "shadow_gift": {"cardId": 5, "amount": 1}})",
         "an unknown gift card"},
        {R"({"shadow_gifts": {"a": 1001}, "shadow_gift": {"cardId": 1001}})", "a ring not a list"},
    };
    for (const auto& c : noGift)
        EXPECT_FALSE(RecruitReply::readDraw(Json::parse(c.reply), knownForReply).gift) << c.why;

    // Only the last of the four entries has a whole, known id. Its other fields are mended rather
    // than rejected: the amount -2 becomes 0, and the type 5, not being a text, becomes empty.
    const auto draw = RecruitReply::readDraw(
        Json::parse(R"({"new_cards": [{"cardId": 12, "type": "card"}, 3, {"cardId": 1001.5},
                        {"cardId": 1007, "amount": -2, "type": 5}],
                        "card_info": {"cardId": 12, "cid": 9}, "cooldown": "x"})"),
        knownForReply);
    ASSERT_EQ(draw.cards.size(), 1u) << "unknown, fractional and non-object entries are left out";
    EXPECT_EQ(draw.cards[0].cardId, 1007);
    EXPECT_EQ(draw.cards[0].amount, 0);
    EXPECT_EQ(draw.cards[0].type, "");
    EXPECT_FALSE(draw.cardInfo) << "card_info of an unknown card";
    EXPECT_FALSE(draw.cooldown) << "a cool-down of another type changes nothing";
    EXPECT_FALSE(draw.costMoney) << "an absent cost changes nothing";
    // None of these may be read as a cost of 0, since an unset cost and a cost of 0 say different
    // things to the caller.
    for (const char* other : {"null", "true", "[]", "{}"})
        EXPECT_FALSE(
            RecruitReply::readDraw(Json::parse(std::string(R"({"cost_money": )") + other + "}"),
                                   knownForReply)
                .costMoney)
            << other;
    EXPECT_FALSE(RecruitReply::readDraw(Json::parse("{}"), knownForReply).cooldown);
}

// Thousands of damaged replies, and huge and deeply nested ones, read without a fault and
// give only known cards.
TEST(RecruitReplyTest, DamagedRepliesGiveOnlyKnownCards) {
    for (const char* valid : {kRecruitData, kDrawReply}) {
        for (const std::string& text : testing_support::mutatedTexts(valid, 4000, 64)) {
            // With exceptions turned off, a text that is not JSON gives a discarded value. Those
            // are skipped, so the readers are tried only on damage that still parses.
            const Json reply = Json::parse(text, nullptr, false);
            if (reply.is_discarded()) continue;
            // Both readers get each reply whichever sample it came from, so they also meet replies
            // of the other kind.
            const auto tiers = RecruitReply::readTiers(reply, knownForReply);
            for (const auto& tier : tiers.tiers) {
                EXPECT_GE(tier.cooldown, 0);
                EXPECT_GE(tier.freeTimes, 0);
                if (tier.activity) {
                    EXPECT_TRUE(knownForReply(*tier.activity));
                }
            }
            const auto draw = RecruitReply::readDraw(reply, knownForReply);
            for (const auto& card : draw.cards) {
                EXPECT_TRUE(knownForReply(card.cardId)) << text;
                EXPECT_GE(card.amount, 0);
            }
            // A gift may be missing after the damage, but one that is present must be complete: a
            // known card and a ring that is not empty, with known ids only.
            if (draw.gift) {
                EXPECT_TRUE(knownForReply(draw.gift->cardId));
                EXPECT_FALSE(draw.gift->ids.empty());
                for (int32_t id : draw.gift->ids) EXPECT_TRUE(knownForReply(id));
            }
        }
    }
    Json huge = Json::object();
    huge["new_cards"] = Json::array();
    // The ids run through 1001 to 1020 and 9 of these 20 are known, so 100000 / 20 * 9 = 45000
    // entries remain. The exact count also shows that a long list is not cut short.
    for (int i = 0; i < 100000; ++i)
        huge["new_cards"].push_back(
            Json{{"cardId", 1001 + i % 20}, {"amount", i}, {"type", "card"}});
    EXPECT_EQ(RecruitReply::readDraw(huge, knownForReply).cards.size(), 45000u);
    // Replies nest at most 64 levels deep (the request client refuses deeper ones).
    const auto deep = [] {
        Json value = Json::array();
        for (int i = 0; i < 64; ++i) {
            Json outer = Json::array();
            // Moving keeps each wrap from copying the whole nest built so far.
            outer.push_back(std::move(value));
            value = std::move(outer);
        }
        return value;
    };
    Json nested = Json::object();
    // The key "1" is for readTiers, the other three are for readDraw. Each holds a list of lists
    // where a record or an id is wanted, so the results must be empty.
    for (const char* key : {"1", "new_cards", "shadow_gifts", "shadow_gift"}) nested[key] = deep();
    EXPECT_EQ(RecruitReply::readTiers(nested, knownForReply).tiers[0].cooldown, 0);
    EXPECT_TRUE(RecruitReply::readDraw(nested, knownForReply).cards.empty());
}

}  // namespace
}  // namespace game_test
