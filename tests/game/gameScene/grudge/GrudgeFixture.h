/*
 * Prepares the friends screens to run against a scripted server and gives tests the means to drive
 * them. A test queues replies made with ok(), refused() and the record builders, calls open(),
 * then taps tabs or types into dialogs and reads the rows or the requests the server kept. The
 * scene exists only after open(), and replies must be queued before the action that asks for them.
 * Helpers that cause requests end in settle(), so their results can be read at once.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/Global.h"
#include "game/gameScene/grudge/ControlPopUp.h"
#include "game/gameScene/grudge/GrudgeItem.h"
#include "game/gameScene/grudge/GrudgeScene.h"
#include "game/gameScene/grudge/LeaveMsgPan.h"
#include "game/gameScene/grudge/SearchPan.h"
#include "game/net/ApiLoader.h"
#include "game/net/NetFixture.h"
#include "game/tools/ImageCache.h"
#include "game/tools/MessageAlert.h"
#include "game/ui/windows/PopUpFixture.h"
#include "platform/Trace.h"
#include "platform/dialogs/NativeAlert.h"
#include "platform/dialogs/NativeDialog.h"
#include "support/ScriptedServer.h"
#include "toolkit/textures/Scale9Textures.h"

namespace game_test {

// The popup fixture with the friends screens' texts, a scripted server and the alert log: rows,
// popups and the scene are made by the tests.
class GrudgeFixture : public PopUpFixture {
protected:
    using Json = platform::Json;
    using GrudgeItem = game::gameScene::grudge::GrudgeItem;
    using GrudgeScene = game::gameScene::grudge::GrudgeScene;
    using ControlPopUp = game::gameScene::grudge::ControlPopUp;
    using LeaveMsgPan = game::gameScene::grudge::LeaveMsgPan;

    void SetUp() override {
        PopUpFixture::SetUp();
        // Assigns the whole table, so texts set up earlier are gone and only the keys listed here
        // can be found.
        game::tools::Config::gi().langConfig = Json::parse(R"({"name": "langConfig",
            "button": {"onclose": "Close", "friends": "Friends", "enemies": "Enemies",
                       "message": "Messages", "addfriend": "Add friend", "addenemies": "Add enemy",
                       "back": "Back", "search": "Search", "levelmessage": "Write", "view": "View",
                       "invite": "Invite", "agree": "Agree", "refuse": "Refuse",
                       "lineup": "Line-up", "deletefriend": "Unfriend", "deleteenemies": "Forgive",
                       "sendmsg": "Send", "sure": "Sure", "cancel": "Cancel"},
            "sentence": {"alragree": "Agreed"}})");
        game::tools::Lang::resetInstance();
        // Every icon, background and plate picture: a plain square.
        auto plain = [this](const std::string& name) {
            // One texture per name, made on first use. The map holds the reference that keeps it
            // alive, since the nine-slice pictures below are given a bare pointer.
            auto& picture = art[name];
            if (!picture) picture = engine::textures::Texture::fromColor(80, 80);
            return picture;
        };
        game::ui::WidgetAssets::iconUI = plain;
        game::ui::WidgetAssets::bgUI = plain;
        game::ui::WidgetAssets::scale9BgUI = [plain](const std::string& name) {
            // The middle cell of 40 by 40 at (20, 20) leaves a border of 20 on each side of the 80
            // by 80 square.
            return platform::make<toolkit::textures::Scale9Textures>(
                plain(name).get(), platform::geom::Rectangle(20, 20, 40, 40));
        };
        game::tools::IAlertManager::install(&alerts);
        platform::dialogs::NativeDialog::setStage(nativeStage.get());
        platform::dialogs::NativeAlert::resetForTesting();
        game::net::ApiLoader::setServerUrl(server.url());
        game::net::ApiLoader::openId = "5";
        game::net::ApiLoader::serverId = 1;
    }
    void TearDown() override {
        // The scene goes first, while the textures and the base fixture's objects it uses still
        // exist. It is null in tests that never call open().
        if (scene) scene->removeFromParent(true);
        scene = nullptr;
        // A dialog left open is closed by its button 1, and its posted answer runs before the
        // native stage is taken away.
        if (auto* top = platform::dialogs::NativeDialog::topForTesting()) top->pressForTesting(1);
        loop().runPosted();
        platform::dialogs::NativeDialog::setStage(nullptr);
        art.clear();
        PopUpFixture::TearDown();
    }

    static std::string ok(const Json& data = Json::object()) {
        return Json{{"errno", 0}, {"data", data}}.dump();
    }
    static std::string refused() { return Json{{"errno", -1}, {"error", "no"}}.dump(); }
    static Json user(const std::string& id, const std::string& name, int level = 3) {
        return Json{{"userid", id}, {"name", name}, {"level", level}};
    }
    // mtype is a Json value, so a test can pass a number or another type. message(4, 1) gives
    // "text 4" from "P7" with userid "7".
    static Json message(int id, const Json& mtype, const std::string& from = "7") {
        return Json{{"msg_id", id},
                    {"send_username", "P" + from},
                    {"content", "text " + std::to_string(id)},
                    {"mtype", mtype},
                    {"userid", from}};
    }
    // The offset keeps two lists apart: users(2, 10) gives ids "110" and "111", named "N10" and
    // "N11".
    static Json users(int n, int from = 0) {
        Json list = Json::array();
        for (int i = 0; i < n; ++i)
            list.push_back(user(std::to_string(100 + from + i), "N" + std::to_string(from + i)));
        return list;
    }

    // The order matters: replies first, then the work they posted, then one frame for the screen
    // to take in the changes.
    void settle() {
        ASSERT_TRUE(runUntil([] { return game::net::ApiLoader::pendingCount() == 0; }));
        loop().runPosted();
        loop().runFrames(1);
    }
    size_t requestsTo(const std::string& route) {
        // Requests carry the route's last part as m=, so "grudge/send_message" is looked up as
        // "m=send_message"; the part before the slash is not compared.
        const std::string method = route.substr(route.rfind('/') + 1);
        size_t n = 0;
        for (const auto& r : server.requests())
            if (r.query.find("m=" + method) != std::string::npos) ++n;
        return n;
    }
    // The body of the last request to a route.
    std::string lastBody(const std::string& route) {
        const std::string method = route.substr(route.rfind('/') + 1);
        // Each match overwrites the one before, so the last request wins; the body stays empty
        // when there was none.
        std::string body;
        for (const auto& r : server.requests())
            if (r.query.find("m=" + method) != std::string::npos) body = r.body;
        return body;
    }
    // Types a text into the open text-input dialog and presses a button (0 sure, 1 cancel).
    void type(const std::string& text, int button = 0) {
        auto* dialog = game::tools::MessageAlert::gi()->textInputDialog();
        ASSERT_TRUE(dialog && dialog->isShowing());
        dialog->typeForTesting(game::tools::MessageAlert::FIELD_NAME, text);
        dialog->pressForTesting(button);
        loop().runPosted();
    }

    // Shows the scene for the first time; the friends list comes with the reply given.
    void open(const Json& friendsList = Json::array()) {
        // Queued before initialize(), which asks for the friends list. The listener is also added
        // before it, so that an early SCENEREADY is counted.
        server.reply(ok(Json{{"friends_list", friendsList}}));
        scene = platform::make<GrudgeScene>();
        scene->addEventListener("SCENEREADY", platform::Function([this] { ++ready; }));
        // Below the window layer, as the game's scenes are.
        root()->addChildAt(scene.get(), 0);
        scene->initialize();
        settle();
    }
    // Taps tab i of the scene's tab row.
    void tab(int i) {
        // The reply for the tab's list must already be queued, and open() must have run.
        tap(scene->laber()->btns()[static_cast<size_t>(i)].get());
        settle();
    }

    platform::TraceCapture traceLog;
    testing_support::ScriptedServer server;
    AlertLog alerts;
    platform::Ref<GrudgeScene> scene;
    // A count rather than a flag, so that a test can tell one SCENEREADY from several.
    int ready = 0;
    std::map<std::string, platform::Ref<engine::textures::Texture>> art;
};

}  // namespace game_test
