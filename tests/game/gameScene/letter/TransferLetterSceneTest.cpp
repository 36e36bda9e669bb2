/*
 * Checks the mail scene against scripted replies: which requests a tab choice, an entry or a
 * collect tap sends, and what the answers do to the rows, the notice data and the player's items.
 * Most tests queue a reply, act, let the traffic settle and then compare the shown rows with
 * `letterData()`. Others call the scene's result handlers directly, which allows odd data and
 * answers that arrive in an unexpected order. Rows and notice data share their index, and the
 * collect tests lean on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MailFixture.h"
#include "platform/Trace.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

class TransferLetterSceneTest : public MailFixture {};

TEST_F(TransferLetterSceneTest, EachTabChoiceAndEntryAsksForItsNotices) {
    // Of these two notices only the one with 0 as its last argument offers a reward to collect.
    open(Json::array({notice(1, 0, 0), notice(2, 1, 1)}));
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(requestsTo("/notice/get_notice_list"), 1u);
    EXPECT_NE(lastBody("/notice/get_notice_list").find("type=0"), std::string::npos);
    EXPECT_EQ(scene->shownRows(), 2u);
    EXPECT_TRUE(scene->row(0)->collectShown());
    EXPECT_FALSE(scene->row(1)->collectShown());
    EXPECT_EQ(scene->laber()->btns()[1]->text(), "Battles");

    tab(0);
    EXPECT_EQ(requestsTo("/notice/get_notice_list"), 1u) << "the shown tab asks nothing";

    // The reply is queued before the tab is chosen, since the choice itself sends the request.
    server.reply(
        ok(Json{{"list", Json::array({notice(5, 1, 1), notice(6, 1, 1), notice(7, 1, 1)})}}));
    tab(1);
    EXPECT_NE(lastBody("/notice/get_notice_list").find("type=1"), std::string::npos);
    EXPECT_EQ(scene->shownRows(), 3u);
    EXPECT_EQ(scene->row(2)->letterId(), 7);
    EXPECT_EQ(scene->labIdx(), 1);

    // No cache: a tab chosen again asks again; an empty list empties the list.
    server.reply(ok(Json{{"list", Json::array()}}));
    tab(2);
    server.reply(ok(Json{{"list", Json::array({notice(8, 1, 1)})}}));
    tab(1);
    // Opening, tab 1, tab 2 and tab 1 again make four; choosing tab 0 while it was shown added
    // none.
    EXPECT_EQ(requestsTo("/notice/get_notice_list"), 4u);
    EXPECT_EQ(scene->shownRows(), 1u);
    // The longest listing so far had 3 notices. The empty one and the single one after it reuse
    // those rows, so the pool holds 3 while 1 is shown.
    EXPECT_EQ(scene->poolSize(), 3u) << "the pool never shrinks";

    // A later entry asks for the remembered tab and signals ready before the reply.
    server.reply(ok(Json{{"list", Json::array({notice(9, 1, 1), notice(10, 1, 1)})}}));
    // Ready goes from 1 to 2 inside this call, while the row count is still that of the old
    // listing; the two new notices appear only after `settle`.
    scene->initialize();
    EXPECT_EQ(ready, 2);
    EXPECT_EQ(scene->shownRows(), 1u) << "the last listing shows until the reply";
    settle();
    EXPECT_NE(lastBody("/notice/get_notice_list").find("type=1"), std::string::npos);
    EXPECT_EQ(scene->shownRows(), 2u);
}

TEST_F(TransferLetterSceneTest, AReplyWithoutAListOrARefusalKeepsTheRows) {
    open(Json::array({notice(1, 1, 1), notice(2, 1, 1)}));
    // Four ways to bring no usable list: the key missing, a string, an object, and a refusal.
    for (const std::string& reply : {ok(Json::object()), ok(Json{{"list", "x"}}),
                                     ok(Json{{"list", Json::object()}}), refused()}) {
        server.reply(reply);
        tab(1);
        EXPECT_EQ(scene->shownRows(), 2u) << reply;
        EXPECT_EQ(scene->row(0)->letterId(), 1);
        // The reply is queued again for the way back. Going to tab 1 and then to tab 0 makes both
        // choices send a request, and leaves the next round starting from tab 0 as this one did.
        server.reply(reply);
        tab(0);
    }
}

TEST_F(TransferLetterSceneTest, CollectingBooksAndShowsEntryOrArrayRewards) {
    open(Json::array({notice(11, 0, 0), notice(12, 0, 0), notice(13, 1, 1)}));
    // One entry.
    server.reply(ok(Json{{"reward", item(1009, 2)}}));
    // The second row is collected first, so the id sent (12) and the index marked read (1) cannot
    // be confused with those of the first row.
    tap(scene->row(1)->batBtn());
    EXPECT_FALSE(scene->row(1)->collectShown()) << "gone at the tap";
    settle();
    EXPECT_NE(lastBody("/notice/get_reward").find("id=12"), std::string::npos);
    EXPECT_EQ(scene->letterData()[1]["is_read"], 1);
    EXPECT_EQ(scene->letterData()[0]["is_read"], 0);
    // `shown` gets one number per opened window, the count of its entries.
    ASSERT_EQ(rewardList.shown, std::vector<size_t>{1});
    EXPECT_EQ(rewardList.names[0], "|") << "the window's own title and text";
    EXPECT_EQ(held(1009), 2);
    EXPECT_TRUE(scene->row(0)->collectShown()) << "the list is not rebuilt";

    // An array of entries, one of an unknown kind left out of the window.
    server.reply(ok(Json{{"reward", Json::array({item(1001, 1), item(1005, 3),
                                                 Json{{"type", "nothing"}, {"id", 1}}})}}));
    tap(scene->row(0)->batBtn());
    settle();
    // Still one window per claim: the three entries of this reply open the second window, which
    // shows the two of a known kind.
    ASSERT_EQ(rewardList.shown.size(), 2u);
    EXPECT_EQ(rewardList.shown[1], 2u);
    EXPECT_EQ(held(1001), 1);
    EXPECT_EQ(held(1005), 3);
    EXPECT_EQ(requestsTo("/notice/get_reward"), 2u);

    // The next listing shows the rows as the server says.
    server.reply(ok(Json{{"list", Json::array({notice(11, 0, 1), notice(12, 0, 1)})}}));
    tab(1);
    EXPECT_FALSE(scene->row(0)->collectShown());
    EXPECT_FALSE(scene->row(1)->collectShown());
}

TEST_F(TransferLetterSceneTest, ARefusedCollectLeavesTheNoticeUnreadUntilTheNextListing) {
    open(Json::array({notice(11, 0, 0)}));
    server.reply(refused());
    tap(scene->row(0)->batBtn());
    settle();
    // The tap hides the button, but the refusal leaves `is_read` at 0, so the two disagree until a
    // listing rebuilds the row.
    EXPECT_FALSE(scene->row(0)->collectShown());
    EXPECT_EQ(scene->letterData()[0]["is_read"], 0);
    EXPECT_TRUE(rewardList.shown.empty());
    server.reply(ok(Json{{"list", Json::array()}}));
    // Leaving for tab 1 and returning is needed to get a new listing, because choosing the shown
    // tab sends nothing.
    tab(1);
    server.reply(ok(Json{{"list", Json::array({notice(11, 0, 0)})}}));
    tab(0);
    EXPECT_TRUE(scene->row(0)->collectShown());

    // A reward answered after another listing marks no other notice read.
    server.reply(ok(Json{{"reward", item(1009, 1)}}));
    tap(scene->row(0)->batBtn());
    // Called while the claim for notice 11 is still unanswered. Notice 20 now stands at index 0,
    // where 11 was, so marking by index alone would hit the wrong notice. The item is booked all
    // the same.
    scene->onResult(Json{{"list", Json::array({notice(20, 0, 0)})}});
    settle();
    EXPECT_EQ(scene->letterData()[0]["is_read"], 0);
    EXPECT_EQ(held(1009), 1);
}

TEST_F(TransferLetterSceneTest, AListOfAnotherTypeKeepsTheNoticesShown) {
    open(Json::array({notice(1, 0, 0), notice(2, 1, 1)}));
    // A copy, so that it keeps the data as it was before the odd replies.
    const Json shown = scene->letterData();
    platform::TraceCapture quiet;
    for (const Json& other : {Json(nullptr), Json(true), Json("x"), Json::object()}) {
        scene->onResult(Json{{"list", other}});
        EXPECT_EQ(scene->letterData(), shown) << other.dump();
        EXPECT_EQ(scene->shownRows(), 2u) << other.dump();
    }
}

TEST_F(TransferLetterSceneTest, MutatedRepliesShowAndBookWhatTheyCan) {
    open();
    const std::vector<std::string> seeds{
        ok(Json{{"list", Json::array({notice(1, 0, 0), notice(2, 1, 1), notice(3, "0", "0")})}}),
        ok(Json{{"reward", item(1009, 2)}}),
        ok(Json{{"reward", Json::array({item(1001, 1), item(1005, 2)})}})};
    // Each valid text gets its own seed: 65, 66 and 67.
    uint32_t seed = 65;
    for (const auto& valid : seeds)
        for (const auto& text : testing_support::mutatedTexts(valid, 1500, seed++)) {
            // With exceptions turned off, unreadable text yields a discarded value instead of a
            // throw. It is no object, so the next line hands it to the scene as it is.
            const Json reply = Json::parse(text, nullptr, false);
            const Json data = reply.is_object() && reply.contains("data") ? reply["data"] : reply;
            scene->onResult(data);
            for (size_t i = 0; i < scene->shownRows(); ++i) {
                auto* row = scene->row(i);
                ASSERT_NE(row, nullptr);
                // A collect button must have an object behind it at the same index, since the
                // claim needs that notice's fields.
                if (row->collectShown()) {
                    EXPECT_TRUE(scene->letterData()[i].is_object()) << text;
                }
            }
            // The same data also goes to the reward handler, although no claim is open, so both
            // handlers meet lists, rewards and broken values.
            scene->onRewardResult(data);
        }
    settle();
    // Huge and deeply nested replies.
    Json many = Json::array();
    for (int i = 0; i < 300; ++i) many.push_back(notice(i, i % 2, 0));
    scene->onResult(Json{{"list", many}});
    EXPECT_EQ(scene->shownRows(), 300u);
    Json deep = Json::array();
    // Each round wraps the previous array in another, giving 500 levels around an empty one.
    for (int i = 0; i < 500; ++i) deep = Json::array({deep});
    scene->onResult(Json{{"list", Json::array({Json{{"content", deep}, {"id", deep}}})}});
    EXPECT_EQ(scene->shownRows(), 1u);
    // The deep value is tried as the whole reward and then as the fields of a single entry.
    scene->onRewardResult(Json{{"reward", deep}});
    scene->onRewardResult(Json{{"reward", Json::array({Json{{"type", deep}, {"num", deep}}})}});
}

}  // namespace
}  // namespace game_test
