#include <gtest/gtest.h>

#include <string>

#include "game/LayoutCheck.h"
#include "game/ListRows.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/grudge/ControlPopUp.h"
#include "game/gameScene/grudge/GrudgeScene.h"
#include "game/gameScene/grudge/LeaveMsgPan.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/tools/AlertManager.h"
#include "game/tools/BaseButton.h"
#include "game/tools/ImageCache.h"
#include "game/tools/Lang.h"
#include "game/tools/MessageAlert.h"
#include "game/tools/TextureCache.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/baseUI/MainSetting.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Convert.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/net/SharedObject.h"
#include "toolkit/controls/TextInput.h"
#include "toolkit/controls/text/BitmapFontTextRenderer.h"
#include "toolkit/controls/text/StageTextTextEditor.h"
#include "toolkit/display/Scale9Image.h"
#include "tools/server/PlayerStore.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::SceneController;
using game::gameScene::grudge::ControlPopUp;
using game::gameScene::grudge::GrudgeScene;
using game::gameScene::grudge::LeaveMsgPan;
using game::net::ApiLoader;

// Two players of the local server: the second is made by requests alone; the first, started
// through the program's own wiring, finds the second on the friends screens, asks, adds it as an
// enemy and writes to it from the control popup; the server holds both for the second player.
class GrudgeFlowTest : public StartUpFixture {
protected:
    void TearDown() override {
        leave();
        StartUpFixture::TearDown();
    }
    void leave() {
        // The nine-slice images' shared helper holds a texture of the run's context.
        toolkit::display::Scale9Image::resetForTesting();
        toolkit::controls::text::BitmapFontTextRenderer::resetForTesting();
    }
    // Replies handled, the spinner gone and the list's rows laid out (no frame is drawn).
    void settle() {
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        loop().advance(600);  // the spinner fades out
        if (shown && shown->cardList()) shown->cardList()->validate();
    }
    void checkLayout(GrudgeScene* scene, const std::string& where,
                     const LayoutCheck& check = kStrictLayout) {
        engineObject->start();
        loop().advance(600);
        engineObject->stop(true);
        if (scene->cardList()) scene->cardList()->validate();
        expectLayoutOk(Global::gameLayer.get(), where, check);
    }
    // From the home page through the side button, once the activity list that greets a player
    // past the tutorial is closed.
    GrudgeScene* openFriends() {
        closeActivityList();
        auto* side = game::ui::baseUI::MainSetting::gi();
        auto* button = buttonWith(
            side, platform::Function::weak(side, &game::ui::baseUI::MainSetting::clickGrudge));
        EXPECT_NE(button, nullptr);
        if (!button) return nullptr;
        tapShown(button, __LINE__);
        settle();
        auto* controller = SceneController::gi();
        auto* scene = dynamic_cast<GrudgeScene*>(controller->scene("grudge"));
        shown = scene;
        if (shown && shown->cardList()) shown->cardList()->validate();
        EXPECT_EQ(controller->currentSnece, scene) << traceLog.text().substr(
            traceLog.text().size() > 2500 ? traceLog.text().size() - 2500 : 0);
        return scene;
    }
    // Signs an account in, creates its player and ends its tutorial, by requests alone; the
    // player's id.
    std::string makePlayer(const std::string& account, const std::string& name) {
        auto ask = [](const char* route, const game::net::ApiParams& params) {
            bool answered = false;
            platform::Json reply;
            platform::make<ApiLoader>(false)->load(
                route, params, platform::Function([&](const platform::Json& data) {
                    reply = data;
                    answered = true;
                }),
                platform::Function([&] { answered = true; }));
            waitFor([&] { return answered; });
            return reply;
        };
        ApiLoader::serverId = 1;
        const platform::Json signedIn = ask(ApiLoader::QZLOGIN, {{"tokenkey", account}});
        if (!signedIn.contains("userid")) return "";
        ApiLoader::openId = platform::toString(signedIn["userid"]);
        ask(ApiLoader::USERCREATE, {{"name", name}});
        ask(ApiLoader::GUIDEOVER, {});
        const std::string id = *ApiLoader::openId;
        ApiLoader::openId.reset();
        return id;
    }
    GrudgeScene* shown = nullptr;

    // The list draws the rows the scene holds, in order.
    void expectRowsDrawn(GrudgeScene* scene, const std::string& where) {
        scene->cardList()->setVerticalScrollPosition(0);
        const auto drawn = expectRowsFollowData(scene->cardList(), "icon", where);
        for (size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(drawn[i], scene->row(i)) << where << ": row " << i;
    }

    // A tap on an object that is shown; a failure naming it otherwise.
    void tapShown(engine::display::DisplayObject* object, int line) {
        ASSERT_NE(object, nullptr) << "line " << line;
        ASSERT_NE(object->stage(), nullptr) << "not shown, line " << line;
        tapOn(object);
    }

    void goHome() {
        auto* footer = game::ui::baseUI::MainFooter::gi();
        tapOn(footer->_listSpr->getChildByName("home"));
        loop().advance(2000);
        auto* controller = SceneController::gi();
        EXPECT_EQ(controller->currentSnece, controller->_homeScene);
    }
};

TEST_F(GrudgeFlowTest, OnePlayerFindsAsksAndWritesToAnother) {
    withGameServer();
    // The second player exists first, so that the first can find it: made on the server as
    // its own device would, before the first run.
    const std::string second = makePlayer("grudge-flow-b", "Bing");
    ASSERT_FALSE(second.empty()) << traceLog.text();

    enterAsNewPlayer("grudge-flow-a", {{"name", "Ajia"}}, true);
    // The native text input shows on the program's stage, as the program's window sets it.
    platform::dialogs::NativeDialog::setStage(nativeStage.get());
    auto* scene = openFriends();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(count(serverLog(), "/grudge/get_user_friends"), 1u);
    EXPECT_EQ(scene->shownRows(), 0u);
    checkLayout(scene, "friends");

    // Search mode: the recommended players, then the second player by name.
    tapShown(scene->addBtn(), __LINE__);
    settle();
    EXPECT_EQ(scene->shownRows(), 8u);
    checkLayout(scene, "recommended players");
    // A name nobody has: the list empties and a line says so.
    scene->searchPan()->nameInput()->setText("Nobody");
    tapShown(scene->searchPan()->sureBtn(), __LINE__);
    settle();
    EXPECT_EQ(scene->shownRows(), 0u);
    EXPECT_TRUE(traceLog.contains("alertFlySentence: " +
                                  game::tools::Lang::gi().getSentence("searchnone")));
    checkLayout(scene, "search without a result");
    scene->searchPan()->nameInput()->setText("Bing");
    tapShown(scene->searchPan()->sureBtn(), __LINE__);
    settle();
    ASSERT_EQ(scene->shownRows(), 1u);
    EXPECT_EQ(scene->row(0)->nameItem()->textTf()->text(), "Bing");
    checkLayout(scene, "search result");
    tapShown(scene->row(0)->greenBtn(), __LINE__);
    settle();
    EXPECT_EQ(count(serverLog(), "/grudge/request_friend"), 1u);
    EXPECT_FALSE(scene->row(0)->greenBtn()->visible());
    EXPECT_TRUE(traceLog.contains("alertFlySentence: " +
                                  game::tools::Lang::gi().getSentence("invitesent")));
    tapShown(scene->addBtn(), __LINE__);
    settle();

    // As an enemy, the second player can be written to from the control popup.
    tapShown(scene->laber()->btns()[1].get(), __LINE__);
    settle();
    checkLayout(scene, "no enemies yet");
    tapShown(scene->addBtn(), __LINE__);
    scene->searchPan()->nameInput()->setText("Bing");
    tapShown(scene->searchPan()->sureBtn(), __LINE__);
    settle();
    ASSERT_EQ(scene->shownRows(), 1u);
    EXPECT_EQ(scene->index(), 1);
    EXPECT_TRUE(scene->cardList()->visible());
    // The row was shown before the enemies list was empty: it is shown again.
    tapShown(scene->row(0)->greenBtn(), __LINE__);
    settle();
    ASSERT_EQ(scene->shownRows(), 1u) << "the enemies list replaces the results";
    tapShown(scene->addBtn(), __LINE__);
    settle();
    checkLayout(scene, "enemies");
    tapShown(scene->row(0)->greenBtn(), __LINE__);
    auto* popup = ControlPopUp::current();
    ASSERT_NE(popup, nullptr);
    expectLayoutOk(Global::windowLayer.get(), "control popup", kStrictLayout);
    tapShown(popup->leaveBtn(), __LINE__);
    auto* pan = LeaveMsgPan::current();
    ASSERT_NE(pan, nullptr);
    tapShown(pan->messageTf(), __LINE__);
    typeText("hi & =% 你好");
    expectLayoutOk(Global::windowLayer.get(), "message panel", kStrictLayout);
    tapShown(pan->sendBtn(), __LINE__);
    settle();
    EXPECT_EQ(LeaveMsgPan::current(), nullptr);
    EXPECT_EQ(count(serverLog(), "/grudge/send_message"), 1u);
    checkLayout(scene, "enemies after the message");
    // The messages tab: the rival's friend request that greets a new player.
    tapShown(scene->laber()->btns()[2].get(), __LINE__);
    settle();
    ASSERT_EQ(scene->shownRows(), 1u);
    EXPECT_TRUE(scene->row(0)->agreeBtn()->visible());
    checkLayout(scene, "messages");
    platform::dialogs::NativeDialog::setStage(nullptr);

    // The second player received both, as stored by the server.
    tools::server::PlayerStore players(storage.path() + "/server-data/players.sqlite");
    const auto stored = players.player(std::stoll(second));
    ASSERT_TRUE(stored.has_value());
    const platform::Json& received = (*stored)["grudge"]["messages"];
    ASSERT_EQ(received.size(), 3u) << received.dump();
    EXPECT_EQ(received[1]["mtype"], 1) << "the first player's request";
    EXPECT_EQ(received[2]["content"], "hi & =% 你好");
    EXPECT_EQ(received[2]["sender"], std::stoll(*ApiLoader::openId));
    expectClientMatchesServer("the end");
}

// The search's name input lets go when searching ends: its native field (text and caret, drawn
// above the game's picture) leaves the screen, and keys typed afterwards go nowhere.
TEST_F(GrudgeFlowTest, LeavingTheSearchTakesTheNameInputsTextCaretAndKeysAway) {
    withGameServer();
    enterAsNewPlayer("grudge-search-input", {{"name", "Eve"}}, true);
    auto* scene = openFriends();
    ASSERT_NE(scene, nullptr);
    tapShown(scene->addBtn(), __LINE__);
    settle();
    auto* input = scene->searchPan()->nameInput();
    tapShown(input, __LINE__);
    nativeStage->injectText("Bi");
    loop().runPosted();
    EXPECT_EQ(input->text(), "Bi");
    auto* editor = dynamic_cast<toolkit::controls::text::StageTextTextEditor*>(input->textEditor());
    ASSERT_NE(editor, nullptr);
    engineObject->render();
    ASSERT_TRUE(editor->stageTextHasFocus());
    EXPECT_TRUE(editor->stageText()->visible());

    tapShown(scene->addBtn(), __LINE__);
    settle();
    EXPECT_FALSE(scene->searchPan()->visible());
    engineObject->render();
    EXPECT_FALSE(editor->stageText()->visible()) << "no text or caret over the lists";
    EXPECT_EQ(nativeStage->focus(), nullptr);
    nativeStage->injectText("x");
    loop().runPosted();
    EXPECT_EQ(input->text(), "Bi") << "later keys go nowhere";
    checkLayout(scene, "friends after the search");

    // Searching again shows the name as it was, and typing goes on once tapped.
    tapShown(scene->addBtn(), __LINE__);
    settle();
    tapShown(input, __LINE__);
    nativeStage->injectText("ng");
    loop().runPosted();
    EXPECT_EQ(input->text(), "Bing");
    tapShown(scene->addBtn(), __LINE__);
    settle();
    expectClientMatchesServer("the end");
}

// The lists follow every answer and the server: requests answered stay answered across tab
// switches, a request that came meanwhile shows when the screen is shown again, and a rival's
// instant acceptance of an invitation shows among the friends and messages at once.
TEST_F(GrudgeFlowTest, AnsweredRequestsStayAnsweredAndTheListsFollowTheServer) {
    withGameServer();
    enterAsNewPlayer("grudge-answers", {{"name", "Dora"}}, true);
    auto* scene = openFriends();
    ASSERT_NE(scene, nullptr);
    tapShown(scene->laber()->btns()[2].get(), __LINE__);
    settle();
    ASSERT_EQ(scene->shownRows(), 1u) << "the rival's greeting request";
    const std::string greeter = platform::toString(scene->row(0)->data()["userid"]);

    // Another rival asks meanwhile (stored by the server), seen once the screen is shown again.
    const int64_t self = std::stoll(*ApiLoader::openId);
    const int64_t asker = greeter == "900002" ? 900003 : 900002;
    {
        tools::server::PlayerStore players(storage.path() + "/server-data/players.sqlite");
        platform::Json state = *players.player(self);
        platform::Json& grudge = state["grudge"];
        const int64_t id = grudge["next_msg"].get<int64_t>();
        grudge["next_msg"] = id + 1;
        grudge["messages"].push_back({{"msg_id", id},
                                      {"sender", asker},
                                      {"receiver", self},
                                      {"mtype", 1},
                                      {"content", ""},
                                      {"time", 0}});
        players.savePlayer(self, state);
    }
    goHome();
    scene = openFriends();
    EXPECT_EQ(scene->index(), 2);
    ASSERT_EQ(scene->shownRows(), 2u) << "asked again on showing";
    EXPECT_EQ(platform::toString(scene->row(0)->data()["userid"]), std::to_string(asker))
        << "newest first";
    checkLayout(scene, "two requests");
    expectRowsDrawn(scene, "two requests");

    // The newest is accepted, the greeting refused. A double tap accepts: its second touch
    // does not write to the new friend ("同意" turned into "留言").
    doubleTapOn(scene->row(0)->agreeBtn());
    settle();
    EXPECT_EQ(scene->row(0)->agreeBtn()->text(), game::tools::Lang::gi().getBtn("levelmessage"));
    EXPECT_TRUE(!LeaveMsgPan::current() || !LeaveMsgPan::current()->stage())
        << "the message panel opened";
    tapShown(scene->row(1)->refuseBtn(), __LINE__);
    settle();
    EXPECT_FALSE(scene->row(1)->agreeBtn()->visible());
    expectClientMatchesServer("the requests answered");
    tapShown(scene->laber()->btns()[0].get(), __LINE__);
    settle();
    ASSERT_EQ(scene->shownRows(), 1u) << "the accepted asker is a friend";
    EXPECT_EQ(platform::toString(scene->row(0)->data()["userid"]), std::to_string(asker));
    tapShown(scene->laber()->btns()[2].get(), __LINE__);
    settle();
    ASSERT_EQ(scene->shownRows(), 1u) << "the refused request is gone";
    EXPECT_EQ(scene->row(0)->agreeBtn()->text(), game::tools::Lang::gi().getBtn("levelmessage"))
        << "the accepted request stays accepted";
    EXPECT_FALSE(scene->row(0)->refuseBtn()->visible());
    checkLayout(scene, "the answered requests");
    expectRowsDrawn(scene, "the answered requests");

    // An invited rival accepts at once and writes: both lists show it without a restart.
    tapShown(scene->laber()->btns()[0].get(), __LINE__);
    settle();
    tapShown(scene->addBtn(), __LINE__);
    settle();
    ASSERT_GE(scene->shownRows(), 1u);
    const std::string invited = platform::toString(scene->row(0)->data()["userid"]);
    tapShown(scene->row(0)->greenBtn(), __LINE__);
    settle();
    tapShown(scene->addBtn(), __LINE__);
    settle();
    ASSERT_EQ(scene->shownRows(), 2u) << "the invited rival is a friend at once";
    bool listed = false;
    for (size_t i = 0; i < scene->shownRows(); ++i)
        listed = listed || platform::toString(scene->row(i)->data()["userid"]) == invited;
    EXPECT_TRUE(listed) << invited;
    tapShown(scene->laber()->btns()[2].get(), __LINE__);
    settle();
    EXPECT_EQ(scene->shownRows(), 2u) << "the rival's message beside the accepted request";
    checkLayout(scene, "the rival's message");
    expectRowsDrawn(scene, "the rival's message");
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
