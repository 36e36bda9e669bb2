#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/Global.h"
#include "game/gameScene/campbattle/CampAwardPan.h"
#include "game/gameScene/campbattle/CampBattleScene.h"
#include "game/managers/ItemManager.h"
#include "game/managers/NAssetManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/net/NetFixture.h"
#include "game/tools/AlertManager.h"
#include "game/tools/AppTimer.h"
#include "game/tools/IReceiveAwardPopUp.h"
#include "game/tools/ISelectNumWindow.h"
#include "game/tools/TimerUtil.h"
#include "game/ui/PictureLoader.h"
#include "game/ui/SystemPan.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/PopUpFixture.h"
#include "platform/Trace.h"
#include "support/ScriptedServer.h"

namespace game_test {

// Pictures by name, served at once.
class CampPictures : public game::ui::PictureLoader {
public:
    // The event is sent from inside load, so a listener must be added before load is called. The
    // local reference keeps the picture alive during the dispatch and ends with the call.
    void load(const std::string&, bool, int) override {
        auto picture = engine::textures::Texture::fromColor(64, 64);
        dispatchEventWith(LOADEDTEXTURE, false, platform::Value(picture.get()));
    }
};

// The quantity chooser and the reward list, written down.
class CampChooser : public game::tools::ISelectNumWindow {
public:
    // Nothing is recorded here; the members below are filled by openSelectCost alone.
    void openSelectBuy(const std::string&, platform::Function, const std::string&, int32_t, int32_t,
                       int32_t, const std::string&) override {}
    // The callback is stored and not called, so the test plays the player's choice by calling sure
    // itself. A second opening overwrites the values of the first.
    void openSelectCost(const std::string& t, const std::string&, platform::Function onSure,
                        int32_t price, int32_t max, int32_t, const std::string&) override {
        title = t;
        unitPrice = price;
        maxNum = max;
        sure = std::move(onSure);
    }
    void addPopUp() override {}
    std::string title;
    // Minus one remains until the chooser is first opened for a cost, which tells a window that
    // never opened from one given a price of 0.
    int32_t unitPrice = -1;
    int32_t maxNum = -1;
    platform::Function sure;
};

class CampRewardList : public game::tools::IReceiveAwardPopUp {
public:
    void openWindow(const std::vector<platform::Value>& items, const std::string&,
                    const std::string&) override {
        // The number held is read at the moment of opening, which shows whether the rewards were
        // booked first. If a player with none is given 3, this is 3 when the booking came first
        // and 0 when the window did, although booked() returns 3 afterwards in both cases.
        shown = items.size();
        bookedWhenShown = booked();
    }
    void addPopUp() override {}
    // The number of items of the reward item 1009 the player holds.
    static int32_t booked() {
        // No entry for the item counts as none held.
        auto item = game::managers::ItemManager::gi().getAItemVo(1009);
        return item ? item->num : 0;
    }
    size_t shown = 0;
    int32_t bookedWhenShown = -1;
};

// The camp tourney's panels on the popup fixture's stage against a scripted server: the camp
// atlas and the icons as plain squares, worded texts, items 1001 to 1012 in the item table, a
// server clock the test moves and the 1-second timer driven by hand.
class CampFixture : public PopUpFixture {
protected:
    using Json = platform::Json;
    using CampBattleScene = game::gameScene::campbattle::CampBattleScene;

    void SetUp() override {
        PopUpFixture::SetUp();
        // Written before any panel is made, because battlePan loads its atlas under the names
        // campUI_ctf and campUI_xml.
        writeGridAtlas(
            "campUI", {"camp_topbg", "camp_leftbg", "camp_rightbg", "camp_leftbar", "camp_rightbar",
                       "camp_bottombg", "camp_linebg1", "camp_linebg2", "camp_linebg3",
                       "camp_linebg4", "camp_cup1", "camp_cup2", "camp_cup3", "camp_numbg"});
        // A name gets its square when it is first asked for and the same square from then on,
        // because art keeps it. Icons and backgrounds share the map. The lambda captures this, so
        // it may be called only while the fixture lives.
        auto plain = [this](const std::string& name) {
            auto& picture = art[name];
            if (!picture) picture = engine::textures::Texture::fromColor(40, 40);
            return picture;
        };
        game::ui::WidgetAssets::iconUI = plain;
        game::ui::WidgetAssets::bgUI = plain;
        // The timer is shared, so it is reset before a panel of this test can use it.
        game::tools::AppTimer::reset();
        auto& config = game::tools::Config::gi();
        Json items = Json::object();
        // The range covers the ids that rewards() hands out. Row 1009, for example, has 1009 as
        // both id and itemId, and the name I1009.
        for (int id = 1001; id <= 1012; ++id)
            items[std::to_string(id)] =
                Json{{"id", id}, {"itemId", id}, {"name", "I" + std::to_string(id)}, {"type", 1}};
        config.items = items;
        config.langConfig = Json::parse(R"({"name": "langConfig",
            "button": {"onclose": "Close", "sure": "Sure", "sign": "Sign", "alsign": "Signed",
                       "receiveaward": "Collect", "alreceive": "Collected", "personaward": "Ranks",
                       "campaward": "Camps", "juanx": "Give", "awardlist": "Awards", "exit": "Exit",
                       "addhp": "HP", "addattack": "ATK", "adddef": "DEF", "addwill": "WIS",
                       "startbattle": "Fight", "offer": "Offer"},
            "UI": {"camptitle": "Tourney", "signsucc": "Signed", "viewaward": "Awards",
                   "allinsp": "Donate"},
            "sentence": {"campsigninfo": "Info", "campsign": "Sign up", "campnotice": "Notice",
                         "campsignsucc": "Done", "addallpro": "Total", "campendtime": "Ends",
                         "currentscore": "Score ", "campaddbuff": "Buy {0}?", "campaddhp": "hp",
                         "campaddatt": "atk", "campadddef": "def", "campaddwill": "wis",
                         "campaddall": "All", "score": "Score", "dataerror": "Bad data"}})");
        // Both instances are dropped after the tables are replaced, so nothing made from earlier
        // ones is used. It also keeps booked() from counting items held in an earlier test.
        game::tools::Lang::resetInstance();
        game::managers::ItemManager::resetInstance();
        game::net::ApiLoader::setServerUrl(server.url());
        // Set by hand in place of a login.
        game::net::ApiLoader::openId = "5";
        game::net::ApiLoader::serverId = 1;
        game::Global::serverTime = 5000;
        game::ui::WidgetAssets::pictureLoader = [] {
            return platform::Ref<game::ui::PictureLoader>(platform::make<CampPictures>());
        };
        // The client gets plain pointers to members of this fixture. The fixture stays their
        // owner, so the client must not delete them.
        game::tools::ISelectNumWindow::gi = [this] { return &chooser; };
        game::tools::IReceiveAwardPopUp::gi = [this] { return &rewardList; };
        auto& user = game::managers::UserInfo::gi();
        // This puts the player in the first camp of battleList, which leads by 300 to 100 unless a
        // test passes other scores.
        user.camp = 1;
        user.money = 20000;
    }
    // The scene and the panel leave the stage before the atlas is disposed, since a panel still
    // shown would be drawing from released textures. The checks are needed because a test may use
    // only one of them, or neither.
    void TearDown() override {
        if (scene) scene->removeFromParent(false);
        scene = nullptr;
        if (pan) pan->removeFromParent(false);
        pan = nullptr;
        if (keptAtlas) keptAtlas->dispose();
        keptAtlas = nullptr;
        art.clear();
        PopUpFixture::TearDown();
    }

    static std::string ok(const Json& data) { return Json{{"errno", 0}, {"data", data}}.dump(); }
    static std::string refused() { return Json{{"errno", -1}, {"error", "no"}}.dump(); }

    // Waits until no request is pending, then runs the work that was posted meanwhile. A request
    // started by that posted work is not waited for, so call this again if one is expected.
    void settle() {
        ASSERT_TRUE(runUntil([] { return game::net::ApiLoader::pendingCount() == 0; }));
        loop().runPosted();
    }
    size_t requestsTo(const std::string& route) {
        // The part after the last slash is the method. Without a slash rfind gives npos, and
        // adding 1 wraps to 0, so the whole route is taken.
        const std::string method = route.substr(route.rfind('/') + 1);
        size_t n = 0;
        // The method has to be followed by an ampersand or end the query: for sign, the query
        // m=sign counts and m=signup does not. The size check comes before the subtraction, which
        // would wrap around on a shorter query and make compare throw.
        for (const auto& r : server.requests())
            if (r.query.find("m=" + method + "&") != std::string::npos ||
                (r.query.size() >= method.size() + 2 &&
                 r.query.compare(r.query.size() - method.size() - 2, std::string::npos,
                                 "m=" + method) == 0))
                ++n;
        return n;
    }
    // The result is empty both before the first request and for a request without a body;
    // requestsTo tells the two apart.
    std::string lastBody() {
        auto requests = server.requests();
        return requests.empty() ? "" : requests.back().body;
    }
    // One pass of the shared 1-second timer, the server clock a second on.
    void tick() {
        // The clock moves first, so handlers that run during the advance already see the new
        // second.
        game::Global::serverTime += 1;
        loop().advance(1000);
    }
    // The null check covers the time when the alert manager has no text field.
    static std::string flying() {
        auto* alerts = game::tools::AlertManager::gi();
        return alerts->langTf() ? alerts->langTf()->text() : "";
    }

    // Item 1009, the one booked() counts, is given 3 times for rank 1, twice for ranks 2-3 and
    // once for the camp. In the 2-3 row its id is a text and not a number, so readers of these
    // tables have to accept both.
    static Json rewards() {
        return Json{
            {"rank_reward",
             {{"1", {{{"id", 1001}, {"num", 1}}, {{"id", 1009}, {"num", 3}}}},
              {"2-3", {{{"id", 1002}, {"num", 1}}, {{"id", "1009"}, {"num", 2}}}},
              {"4-10", {{{"id", 1003}, {"num", 1}}}}}},
            {"camp_reward",
             {{{"id", 1009}, {"num", 1}}, {{"id", 1011}, {"num", 2}}, {{"id", 1012}, {"num", 4}}}}};
    }
    // A battle-period list reply.
    static Json battleList(
        int score1 = 300, int score2 = 100, int rise = 1200,
        const Json& record = Json{
            {"score", 40}, {"hpBuff", 5}, {"atkBuff", 10}, {"defBuff", 0}, {"wisBuff", 15}}) {
        // Starting from the reward tables lets battlePan take the rewards and the battle data from
        // one reply. The rise parameter belongs to the first camp; the second keeps 7.
        Json reply = rewards();
        reply["in_progress"] = 1;
        reply["status"] = 1;
        reply["camp"] = Json{{"1", {{"score", score1}, {"rise", rise}}},
                             {"2", {{"score", score2}, {"rise", 7}}}};
        reply["user_tourney"] = record;
        reply["time_remain"] = Json{{"battle_finish", 3600}};
        // The list is already in falling order of score, and the camps alternate: P0 has 100 in
        // camp 1, P1 has 99 in camp 2, and P9 ends with 91 in camp 2.
        Json top = Json::array();
        for (int i = 0; i < 10; ++i)
            top.push_back(
                Json{{"name", "P" + std::to_string(i)}, {"score", 100 - i}, {"camp", 1 + i % 2}});
        reply["top_list"] = top;
        return reply;
    }

    // A battle panel on the stage, refreshed by the reply.
    game::gameScene::campbattle::CampBattlePan* battlePan(const Json& reply = battleList()) {
        // The panel is given only a plain pointer to the atlas, so this member keeps the atlas
        // alive as long as the panel.
        keptAtlas =
            game::managers::NAssetManager::makeTextureAtlasFromCTF("campUI_ctf", "campUI_xml");
        // The reply is const, so rank_reward and camp_reward must be present when they are read
        // here. Only top_list may be left out, and an empty array then takes its place.
        pan = platform::make<game::gameScene::campbattle::CampBattlePan>(
            keptAtlas.get(), Json(reply["rank_reward"]), Json(reply["camp_reward"]));
        root()->addChild(pan.get());
        pan->setCampData(reply.contains("top_list") ? reply["top_list"] : Json::array(), reply);
        return pan.get();
    }

    // Shows the scene for the first time; the list reply answers its request.
    void open(const Json& reply) {
        // Queued before the scene exists, so the answer is ready when initialize sends its
        // request.
        server.reply(ok(reply));
        scene = platform::make<CampBattleScene>();
        // Added before initialize, so an event sent during that call is counted too.
        scene->addEventListener("SCENEREADY", platform::Function([this] { ++ready; }));
        root()->addChild(scene.get());
        scene->initialize();
        settle();
    }
    // Leaves the scene and comes back; the list reply answers the new request.
    void revisit(const Json& reply) {
        // Works on the scene that open() made, so open() must come first. Its listener is still
        // attached, and ready goes on counting.
        scene->switchOut();
        server.reply(ok(reply));
        scene->initialize();
        scene->switchIn();
        settle();
    }

    // Members are destroyed in reverse order, so the capture, declared first, outlives the server,
    // the panels and the scene.
    platform::TraceCapture traceLog;
    testing_support::ScriptedServer server;
    CampChooser chooser;
    CampRewardList rewardList;
    std::map<std::string, platform::Ref<engine::textures::Texture>> art;
    platform::Ref<engine::textures::TextureAtlas> keptAtlas;
    platform::Ref<game::gameScene::campbattle::CampBattlePan> pan;
    platform::Ref<CampBattleScene> scene;
    int ready = 0;
};

}  // namespace game_test
