/*
 * Runs the duel panels through thousands of damaged replies and checks after each one that they
 * still show sensible numbers and rows. The replies are mutations of a valid text that still
 * parse, joined by hand-made extremes of depth, size and range. One panel takes all replies of a
 * test in turn, so whatever a bad reply leaves behind meets the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DuelFixture.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Record.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

using game::gameScene::duel::DuelRankPanel;
using game::gameScene::duel::DuelRewardPanel;

// Damaged list and exchange replies: the panels read what they can and never more.
class DuelRepliesMutationTest : public DuelFixture {
protected:
    // Builds the damaged replies from a valid text. The keys name the members that are also
    // replaced, one at a time, by very deep and by out-of-range values.
    static std::vector<Json> replies(const std::string& valid, uint32_t seed,
                                     const std::vector<const char*>& keys) {
        std::vector<Json> result;
        for (const auto& text : testing_support::mutatedTexts(valid, 2000, seed)) {
            // With exceptions switched off a broken text comes back as discarded and is dropped,
            // so what remains is valid JSON with wrong contents.
            Json parsed = Json::parse(text, nullptr, false);
            if (!parsed.is_discarded()) result.push_back(std::move(parsed));
        }
        // Far deeper than a reply can be (the reader refuses nesting past 64 levels), and still
        // within what the sanitizer build's stack holds while a reply is copied.
        std::string deep;
        for (int i = 0; i < 1000; ++i) deep += "[";
        for (int i = 0; i < 1000; ++i) deep += "]";
        for (const char* key : keys) {
            result.push_back(Json{{key, Json::parse(deep)}});
            // Numbers far outside any integer type, an id of 1,048,576 digits and a deck mixing a
            // huge, a negative and a text entry.
            result.push_back(Json{{key, Json{{"rank", 1e300},
                                             {"num", -1e300},
                                             {"userId", std::string(1 << 20, '7')},
                                             {"deck", Json::array({1e300, -5, "12"})}}}});
        }
        Json many = Json::array();
        // Ranks run from 11 to 50 and then repeat, so each of the forty turns up ten times in both
        // lists.
        for (int i = 0; i < 400; ++i) many.push_back(entry(11 + i % 40));
        result.push_back(Json{{"top_list", many}, {"attack_list", many}});
        return result;
    }
    // Completes every picture still loading.
    void completeLoads() {
        for (auto& loader : loaders)
            if (!loader->pending.empty()) loader->complete();
    }
    // Accepts digits and minus signs and refuses an empty text: "-5" passes, while "1e300" or
    // "nan" does not.
    static bool digits(const std::string& text) {
        for (char c : text)
            if ((c < '0' || c > '9') && c != '-') return false;
        return !text.empty();
    }
};

TEST_F(DuelRepliesMutationTest, TheListReply) {
    auto panel = platform::make<DuelRankPanel>();
    root()->addChild(panel.get());
    const std::string valid = listReply(14, {2, 1, 3, 4, 5, 6, 7, 8, 9, 10}, {9, 10, 11, 12, 13})
                                  .dump();
    // Never added to the stage, which is why it is disposed of directly at the end instead of
    // being removed from a parent.
    auto rewards = platform::make<DuelRewardPanel>();
    for (const Json& reply : replies(valid, 11, {"rank_info", "top_list", "attack_list",
                                                 "duel_info", "award_info"})) {
        panel->onDuelData(reply);
        // Has to come before the visibility check, because the list stays hidden while a row still
        // waits for its heads.
        completeLoads();
        ASSERT_TRUE(panel->cardList()->visible()) << reply.dump().substr(0, 300);
        ASSERT_TRUE(digits(panel->rankItem()->textTf()->text()));
        ASSERT_TRUE(digits(panel->timeItem()->textTf()->text()));
        size_t own = 0;
        for (auto* row : panel->rows()) own += row->own() ? 1 : 0;
        ASSERT_LE(own, panel->rows().size());
        const Json* award = game::tools::Record::member(reply, "award_info");
        // A reply without the member is passed on as a null value, so the panel is filled for each
        // reply all the same.
        rewards->onRewardData(award ? *award : Json(), 1, 2, 0);
        // The two fixed offers remain however damaged the awards are.
        ASSERT_GE(rewards->rows().size(), 2u);
    }
    panel->removeFromParent(true);
    rewards->dispose();
}

TEST_F(DuelRepliesMutationTest, TheExchangeReply) {
    auto rewards = platform::make<DuelRewardPanel>();
    root()->addChild(rewards.get());
    rewards->onRewardData(Json::parse(R"({"7": {"title": "A", "score": 5, "status": 1}})"), 9, 2,
                          1);
    // Sends an exchange first, so that the replies below are taken as answers to an exchange; the
    // answer to an award would remove that award's row.
    rewards->exchangeFun("1", 1, 0);
    waitForReplies();
    for (const Json& reply :
         replies(R"({"itemInfo": {"itemId": 1029, "num": 15, "type": 5}, "score": 180})", 12,
                 {"itemInfo", "score"})) {
        rewards->onResult(reply);
        // Closes the dialogue a result may have opened, so that none is left over for the next
        // reply.
        game::tools::AlertManager::gi()->closeDialogue();
        ASSERT_TRUE(digits(rewards->scoreTf()->text())) << reply.dump().substr(0, 300);
        // Two fixed offers and the one award.
        ASSERT_EQ(rewards->rows().size(), 3u) << "an exchange removes no row";
    }
    rewards->removeFromParent(true);
}

}  // namespace
}  // namespace game_test
