/*
 * Drives the grudge scene against a scripted server: a test scripts a reply, taps a tab, row or
 * window button, lets the requests settle, then compares the rows shown with the requests
 * received. Lists are held per tab and asked for again after a new entry or a change that makes
 * them out of date, so the counts from requestsTo tell a fresh request from a list shown from
 * memory. The tabs and the search mode share one pool of rows, which a refill turns from one kind
 * into another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GrudgeFixture.h"
#include "platform/Trace.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

using game::gameScene::grudge::SearchPan;

class GrudgeSceneTest : public GrudgeFixture {};

TEST_F(GrudgeSceneTest, TheFirstEntryAsksForFriendsOnceAndTabsAreKept) {
    open(users(2));
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(requestsTo("/grudge/get_user_friends"), 1u);
    EXPECT_EQ(scene->shownRows(), 2u);
    EXPECT_EQ(scene->row(0)->greenBtn()->text(), "Write");
    EXPECT_EQ(scene->addBtn()->text(), "Add friend");

    server.reply(ok(Json{{"enemies_list", users(3, 10)}}));
    tab(1);
    EXPECT_EQ(scene->shownRows(), 3u);
    EXPECT_EQ(scene->row(0)->greenBtn()->text(), "View");
    EXPECT_EQ(scene->addBtn()->text(), "Add enemy");
    tab(0);
    tab(0);
    EXPECT_EQ(requestsTo("/grudge/get_user_friends"), 1u) << "shown from memory";
    EXPECT_EQ(scene->shownRows(), 2u);
    // The enemies needed three rows; the friends reuse two of them and the third waits in the
    // pool.
    EXPECT_EQ(scene->poolSize(), 3u) << "pools never shrink";

    server.reply(ok(Json{{"message_list", Json::array({message(5, 1)})}}));
    tab(2);
    EXPECT_FALSE(scene->addBtn()->visible());
    EXPECT_EQ(scene->shownRows(), 1u);

    // A later entry asks for the tab shown again (the server's lists may have changed), and
    // the other tabs when they are chosen.
    server.reply(ok(Json{{"message_list", Json::array({message(5, 1), message(7, 0)})}}));
    // The messages tab is still the current one, so this entry adds one more request for messages
    // and nothing else: friends, enemies, messages and messages again make four.
    scene->initialize();
    settle();
    EXPECT_EQ(ready, 2);
    EXPECT_EQ(server.requests().size(), 4u);
    EXPECT_EQ(requestsTo("/grudge/get_messages_list"), 2u);
    EXPECT_EQ(scene->index(), 2);
    EXPECT_EQ(scene->shownRows(), 2u);
    server.reply(ok(Json{{"friends_list", users(1)}}));
    tab(0);
    EXPECT_EQ(requestsTo("/grudge/get_user_friends"), 2u);
    EXPECT_EQ(scene->shownRows(), 1u);
}

TEST_F(GrudgeSceneTest, AnAcceptanceMakesFriendsStaleAndTheRowOpensTheMessagePanel) {
    open(users(1));
    server.reply(ok(Json{{"message_list", Json::array({message(5, 0), message(6, 1)})}}));
    tab(2);
    // Message 5 is of type 0 and has no buttons, so the row to answer is the second one.
    auto* row = scene->row(1);
    server.reply(ok());
    tap(row->agreeBtn());
    settle();
    EXPECT_NE(lastBody("/grudge/accept_friend").find("msg_id=6"), std::string::npos);
    // The held friends list no longer fits once a request is accepted, so it is dropped and the
    // friends tab has to ask again below.
    EXPECT_FALSE(scene->hasFri());
    EXPECT_EQ(row->agreeBtn()->text(), "Write");
    // The same button now opens the message panel for the sender, user 7, instead of sending
    // accept_friend again.
    tap(row->agreeBtn());
    settle();
    EXPECT_EQ(requestsTo("/grudge/accept_friend"), 1u) << "no second acceptance";
    ASSERT_NE(LeaveMsgPan::current(), nullptr);
    EXPECT_EQ(scene->userId(), "7");
    tap(LeaveMsgPan::current()->closeBtnb());
    EXPECT_EQ(LeaveMsgPan::current(), nullptr);

    server.reply(ok(Json{{"friends_list", users(2)}}));
    tab(0);
    EXPECT_EQ(requestsTo("/grudge/get_user_friends"), 2u);
    EXPECT_EQ(scene->shownRows(), 2u);
}

// Answers stay answered when the tab is shown again from memory: a refused request is gone
// (the server deleted it), an accepted one reads as accepted.
TEST_F(GrudgeSceneTest, ARefusalHidesTheAnswerButtonsAndAnswersStayAcrossTabs) {
    open();
    server.reply(ok(Json{{"message_list", Json::array({message(6, "1"), message(8, 1)})}}));
    tab(2);
    server.reply(ok());
    tap(scene->row(0)->refuseBtn());
    settle();
    EXPECT_NE(lastBody("/grudge/refuse_friend").find("msg_id=6"), std::string::npos);
    EXPECT_FALSE(scene->row(0)->agreeBtn()->visible());
    EXPECT_FALSE(scene->row(0)->refuseBtn()->visible());
    // The refused row has lost its buttons but keeps its place, so message 8 is still at row 1. It
    // moves up to row 0 only when the tab is shown again.
    tap(scene->row(1)->agreeBtn());
    settle();
    EXPECT_NE(lastBody("/grudge/accept_friend").find("msg_id=8"), std::string::npos);

    server.reply(ok(Json{{"friends_list", users(1)}}));
    tab(0);
    tab(2);
    EXPECT_EQ(requestsTo("/grudge/get_messages_list"), 1u) << "shown from memory";
    ASSERT_EQ(scene->shownRows(), 1u);
    EXPECT_EQ(scene->row(0)->data()["msg_id"], 8);
    EXPECT_EQ(scene->row(0)->agreeBtn()->text(), "Write") << "still accepted";
    EXPECT_FALSE(scene->row(0)->refuseBtn()->visible());
}

TEST_F(GrudgeSceneTest, AMessageIsSentAndThePanelClosesOnlyWhenTheServerTookIt) {
    open(users(1));
    tap(scene->row(0)->greenBtn());
    auto* pan = LeaveMsgPan::current();
    ASSERT_NE(pan, nullptr);
    tap(pan->messageTf());
    type("hi & =%");
    // A refused reply leaves the panel open with its text, so the second tap can send the same
    // message without typing it anew.
    server.reply(refused());
    tap(pan->sendBtn());
    settle();
    EXPECT_EQ(LeaveMsgPan::current(), pan);
    EXPECT_EQ(pan->message(), "hi & =%");
    server.reply(ok());
    tap(pan->sendBtn());
    settle();
    EXPECT_EQ(LeaveMsgPan::current(), nullptr);
    const std::string body = lastBody("/grudge/send_message");
    EXPECT_NE(body.find("receiver_userid=100"), std::string::npos) << body;
    // Sent raw, the & would start a new parameter. The space becomes %20, & becomes %26, = becomes
    // %3D and % itself %25.
    EXPECT_NE(body.find("content=hi%20%26%20%3D%25"), std::string::npos) << body;
    EXPECT_EQ(requestsTo("/grudge/send_message"), 2u);
}

TEST_F(GrudgeSceneTest, EnemyRowsOpenThePopupAndItsChangesAskAgain) {
    open(users(1));
    server.reply(ok(Json{{"enemies_list", users(2, 10)}}));
    tab(1);
    // users(2, 10) numbers its users from 10, so row 1 is N11 with the id 111.
    tap(scene->row(1)->greenBtn());
    auto* popup = ControlPopUp::current();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->kind(), ControlPopUp::ENE);
    EXPECT_EQ(popup->titleTf()->text(), "N11");
    server.reply(ok());
    tap(popup->deleteBtn());
    // This list has to be scripted before settle: the successful deletion makes the scene ask for
    // the enemies again within that same settle, without a tap on the tab.
    server.reply(ok(Json{{"enemies_list", users(1, 10)}}));
    settle();
    EXPECT_NE(lastBody("/grudge/delete_enemy").find("enemy_userid=111"), std::string::npos);
    EXPECT_EQ(requestsTo("/grudge/get_user_enemies"), 2u);
    EXPECT_EQ(scene->shownRows(), 1u);

    // A friend's row background opens the popup of the friend kind.
    tab(0);
    tap(scene->row(0)->bgArea(), 0.05);
    popup = ControlPopUp::current();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->kind(), ControlPopUp::FRI);
    server.reply(ok());
    tap(popup->deleteBtn());
    server.reply(ok(Json{{"friends_list", Json::array()}}));
    settle();
    EXPECT_NE(lastBody("/grudge/delete_friend").find("f_userid=100"), std::string::npos);
    EXPECT_EQ(scene->shownRows(), 0u);
}

TEST_F(GrudgeSceneTest, SearchModeMovesTheListAndSearchesAsTyped) {
    open(users(1));
    // List positions are measured from this top: 50 below it in list mode and 116 in search mode,
    // so the list sits 66 lower while the search panel is visible.
    const double top = scene->winBg()->winBgY();
    EXPECT_EQ(scene->cardList()->y(), top + 50);
    server.reply(ok(Json{{"user_list", users(2, 20)}}));
    tap(scene->addBtn());
    settle();
    EXPECT_EQ(scene->searchType(), GrudgeScene::SEARCH_MODE);
    EXPECT_EQ(requestsTo("/grudge/get_recommand_users"), 1u);
    EXPECT_EQ(scene->cardList()->y(), top + 116);
    EXPECT_FALSE(scene->laber()->visible());
    EXPECT_TRUE(scene->searchBtn()->visible());
    EXPECT_TRUE(scene->searchPan()->visible());
    EXPECT_EQ(scene->addBtn()->text(), "Back");
    EXPECT_EQ(scene->row(0)->greenBtn()->text(), "Invite");

    // Sent raw, the first keyword would add a parameter m of its own. The empty keyword is still
    // searched for, as an empty value.
    for (const std::string keyword : {"a&m=x", ""}) {
        scene->searchPan()->nameInput()->setText(keyword);
        server.reply(ok(Json{{"user_list", users(1, 30)}}));
        tap(scene->searchPan()->sureBtn());
        settle();
        const std::string body = lastBody("/grudge/search_user");
        // With position 0, rfind can match only at the very start, so this checks how the body
        // begins.
        EXPECT_EQ(body.rfind(keyword == "" ? "&keyword=&" : "&keyword=a%26m%3Dx&", 0), 0u) << body;
    }
    EXPECT_EQ(scene->shownRows(), 1u);
    server.reply(ok());
    tap(scene->row(0)->greenBtn());
    settle();
    EXPECT_NE(lastBody("/grudge/request_friend").find("receiver_userid=130"), std::string::npos);
    EXPECT_FALSE(scene->row(0)->greenBtn()->visible());

    // A rival may have accepted the invitation at once: back, the friends are asked again.
    server.reply(ok(Json{{"friends_list", users(2)}}));
    tap(scene->addBtn());
    settle();
    EXPECT_EQ(scene->searchType(), GrudgeScene::LIST_MODE);
    EXPECT_EQ(scene->cardList()->y(), top + 50);
    EXPECT_EQ(scene->shownRows(), 2u);
    EXPECT_EQ(requestsTo("/grudge/get_user_friends"), 2u);

    // The enemies tab: the list stays hidden until a result, and an added enemy asks again.
    server.reply(ok(Json{{"enemies_list", Json::array()}}));
    tab(1);
    tap(scene->addBtn());
    EXPECT_FALSE(scene->cardList()->visible());
    // Still the one request from the friends tab: entering the search from the enemies tab adds
    // none.
    EXPECT_EQ(requestsTo("/grudge/get_recommand_users"), 1u);
    scene->searchPan()->nameInput()->setText("N");
    server.reply(ok(Json{{"user_list", users(2, 40)}}));
    tap(scene->searchPan()->sureBtn());
    settle();
    EXPECT_TRUE(scene->cardList()->visible());
    EXPECT_EQ(scene->row(1)->greenBtn()->text(), "Add enemy");
    server.reply(ok());
    tap(scene->row(1)->greenBtn());
    server.reply(ok(Json{{"enemies_list", users(1, 41)}}));
    settle();
    EXPECT_NE(lastBody("/grudge/add_enemy").find("enemy_userid=141"), std::string::npos);
    EXPECT_EQ(requestsTo("/grudge/get_user_enemies"), 2u);
    tap(scene->addBtn());
    EXPECT_EQ(scene->addBtn()->text(), "Add enemy");
    EXPECT_EQ(scene->cardList()->y(), top + 50);
}

TEST_F(GrudgeSceneTest, PooledRowsKeepTheirIndices) {
    open(users(2));
    server.reply(ok(Json{{"user_list", users(4, 50)}}));
    tap(scene->addBtn());
    settle();
    // Two rows came with the friends and two more with the four users, so the pool mixes old and
    // new rows, and each must carry its own position.
    ASSERT_EQ(scene->poolSize(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(scene->row(i)->index, static_cast<int32_t>(i));
    server.reply(ok());
    scene->row(3)->clickItem();  // below the list's visible part
    settle();
    // The id is 100 + 50 + 3, and the button that goes is the pressed row's, not its neighbour's.
    EXPECT_NE(lastBody("/grudge/request_friend").find("receiver_userid=153"), std::string::npos);
    EXPECT_FALSE(scene->row(3)->greenBtn()->visible());
    EXPECT_TRUE(scene->row(2)->greenBtn()->visible());
    // A shorter list keeps the rest of the pool unshown; a friend row acts as a friend row.
    server.reply(ok(Json{{"friends_list", users(2)}}));
    tap(scene->addBtn());
    settle();
    EXPECT_EQ(scene->shownRows(), 2u);
    EXPECT_EQ(scene->poolSize(), 4u);
    // This was an invite row a moment ago; after the refill its button opens the message panel.
    tap(scene->row(1)->greenBtn());
    EXPECT_NE(LeaveMsgPan::current(), nullptr);
}

TEST_F(GrudgeSceneTest, MutatedListRepliesShowWhatTheyCan) {
    open();
    const std::vector<std::string> seeds{
        ok(Json{{"friends_list", users(3)}}),
        ok(Json{{"message_list", Json::array({message(1, 1), message(2, "4"), message(3, 0)})}}),
        ok(Json{{"user_list", Json::array({user("1", "a"), Json{{"userid", 5}}})}})};
    // Feeds the same data to all four result handlers, whichever list it was meant for, so they
    // also meet replies without their own key. The rows checked are those left after the last
    // handler, and a row may offer a button only if its record has a readable user id.
    auto show = [this](const Json& data) {
        scene->onFriendsResult(data);
        scene->onMsgResult(data);
        scene->onEnemiesResult(data);
        scene->searchResult(data);
        for (size_t i = 0; i < scene->shownRows(); ++i) {
            auto* row = scene->row(i);
            if (row->greenBtn()->visible() || row->agreeBtn()->visible()) {
                EXPECT_TRUE(GrudgeItem::userIdOf(row->data()).has_value());
            }
        }
    };
    // The number is fixed at the start and rises per text, so the three valid replies go with 63,
    // 64 and 65 on every run.
    uint32_t seed = 63;
    for (const auto& valid : seeds)
        for (const auto& text : testing_support::mutatedTexts(valid, 1500, seed++)) {
            // With false as its last argument, parse gives a discarded value for broken text
            // instead of throwing, and that is passed on as it is. contains comes before the
            // lookup because [] on a const object needs the key to exist.
            const Json reply = Json::parse(text, nullptr, false);
            show(reply.is_object() && reply.contains("data") ? reply["data"] : reply);
        }
    // Huge and deeply nested replies.
    Json many = Json::array();
    // i % 5 runs through the types 0 to 4, which makes 60 messages of each.
    for (int i = 0; i < 300; ++i) many.push_back(message(i, i % 5, std::to_string(i)));
    scene->onMsgResult(Json{{"message_list", many}});
    EXPECT_EQ(scene->shownRows(), 300u);
    Json deep = Json::array();
    // Each pass wraps the array once more, so the result is 501 levels deep.
    for (int i = 0; i < 500; ++i) deep = Json::array({deep});
    show(Json{{"friends_list", deep}, {"message_list", Json::array({Json{{"content", deep}}})}});
    // Data without a friends_list counts as no friends and empties the rows, unlike a list of the
    // wrong type further down, which leaves the held friends alone.
    for (const Json& odd : {Json(), Json::array(), Json("x"), Json::object()}) {
        scene->onFriendsResult(odd);
        EXPECT_EQ(scene->shownRows(), 0u) << odd.dump();
    }
    // A list of another type keeps the friends held.
    scene->onFriendsResult(Json{{"friends_list", users(3)}});
    platform::TraceCapture quiet;
    for (const Json& other : {Json(nullptr), Json(true), Json("x"), Json::object({{"a", 1}})}) {
        scene->onFriendsResult(Json{{"friends_list", other}});
        EXPECT_EQ(scene->shownRows(), 3u) << other.dump();
        // A wrongly typed message list in between must not disturb the held friends either: the
        // next friends reply shows all three again.
        scene->onMsgResult(Json{{"message_list", other}});
        scene->onFriendsResult(Json{{"friends_list", other}});
        EXPECT_EQ(scene->shownRows(), 3u) << other.dump();
    }
}

}  // namespace
}  // namespace game_test
