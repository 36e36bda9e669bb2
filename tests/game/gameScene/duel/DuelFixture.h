/*
 * Sets up the data, layers and scripted server that the duel panel tests share, and builds the
 * replies those tests serve. A test typically makes list data with listReply, wraps it with
 * envelope for the server, lets a panel send its request, then calls waitForReplies before reading
 * rows or counting requests. The player's id "5" is set in the request client and repeated in
 * listReply, and the two must agree for the player's own entry to carry the client's id.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Global.h"
#include "game/gameScene/duel/DuelInfoScene.h"
#include "game/gameScene/duel/DuelRankPanel.h"
#include "game/gameScene/duel/DuelRewardPanel.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/StandIns.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/net/NetFixture.h"
#include "game/tools/AppTimer.h"
#include "game/tools/Config.h"
#include "game/ui/SystemPan.h"
#include "game/ui/windows/InfoWindowFixture.h"
#include "game/ui/windows/WindowsBgB.h"

namespace game_test {

// The duel's panels on the info windows' stage: card templates 11 to 13 with their head
// pictures in the cache and 21, 22 whose pictures load through held loaders, item 1029, the
// duel's texts, a player "Me" at level 9 with power, and the request client talking to a
// scripted server.
class DuelFixture : public InfoWindowFixture {
protected:
    using Json = platform::Json;

    void SetUp() override {
        InfoWindowFixture::SetUp();
        auto& config = game::tools::Config::gi();
        config.cards = Json::parse(R"({"name": "cards",
            "11": {"id": 11, "name": "Lin", "rarity": "B"},
            "12": {"id": 12, "name": "Hua", "rarity": "A"},
            "13": {"id": 13, "name": "Mo", "rarity": "C"},
            "21": {"id": 21, "name": "Du", "rarity": "D"},
            "22": {"id": 22, "name": "Cao", "rarity": "D"},
            "1040": {"id": 1040, "name": "Po", "rarity": "C"},
            "1041": {"id": 1041, "name": "Ti", "rarity": "B"}})");
        config.items = Json::parse(R"({"name": "items",
            "1029": {"id": 1029, "itemId": 1029, "name": "Potion", "comment": "Grows", "type": 5}})");
        // Templates 21 and 22 are left out on purpose, so their pictures have to go through a
        // loader; adding them here would take that path away from the tests.
        for (int id : {11, 12, 13, 1040, 1041}) cache("cardHead_" + std::to_string(id), 90, 90);
        config.langConfig = Json::parse(R"({"name": "langConfig",
            "button": {"battle": "Duel", "viewlineup": "Line-up", "refreshscore": "Reload",
                       "exchange": "Trade", "trainplayer": "Train", "goonexch": "Again",
                       "duel": "Ranking", "reward": "Rewards", "onclose": "Close"},
            "sentence": {"currentrnak": "Rank", "lastdeultime": "Duels", "score": " pts",
                         "currentscore": "Score", "keeprankgetscore": "Keep:",
                         "duelfirstwin": "First win", "exchangeneedscore": "Needs ",
                         "havenumber": "Held", "congreceive": "Got "},
            "activity": {"receive": "Take "}})");
        // Reset after the texts above are assigned, so that the next use of Lang starts from them
        // and not from an earlier test's.
        game::tools::Lang::resetInstance();
        auto& user = game::managers::UserInfo::gi();
        user.name = "Me";
        user.level = 9;
        user.power = 5;

        systemLayer = platform::make<engine::display::Sprite>();
        root()->addChild(systemLayer.get());
        game::Global::systemLayer = systemLayer;
        // The address of a member is handed over, so the log must live as long as anything can
        // still raise an alert.
        game::tools::IAlertManager::install(&alerts);
        game::net::ApiLoader::setServerUrl(server.url());
        game::net::ApiLoader::openId = "5";
        game::net::ApiLoader::serverId = 1;
    }
    void TearDown() override {
        systemLayer = nullptr;
        // These hooks are static and outlive the test; a lambda left in them could refer to a
        // fixture that is already destroyed.
        game::managers::StandIns::openWindow = nullptr;
        game::managers::StandIns::addPopUp = nullptr;
        InfoWindowFixture::TearDown();
    }
    // A ranking entry of another player.
    static Json entry(int rank, Json deck = Json::array({11, 12, 13, 0, 0, 0, 0, 0}),
                      Json userId = Json()) {
        // A null userId, the default, is replaced by one made from the rank: rank 3 gives
        // "900003", with name "P3", level 5 and score 97. Such ids don't collide with the player's
        // "5".
        return Json{{"userId", userId.is_null() ? Json(std::to_string(900000 + rank)) : userId},
                    {"name", "P" + std::to_string(rank)},
                    {"level", rank + 2},
                    {"rank", rank},
                    {"score", 100 - rank},
                    {"deck", std::move(deck)}};
    }
    static Json entries(const std::vector<int>& ranks) {
        Json list = Json::array();
        for (int r : ranks) list.push_back(entry(r));
        return list;
    }
    // A list reply for the player at rank own.
    static Json listReply(int own, const std::vector<int>& top, const std::vector<int>& attack,
                          int score = 250) {
        // The player's entry starts as an ordinary one and then gets the player's id. Its score
        // still follows the rank, 96 at rank 4, and is separate from score_info, which is 250 by
        // default.
        Json self = entry(own);
        self["userId"] = "5";
        self["new"] = 0;
        return Json{{"rank_info", self},
                    {"score_info", score},
                    {"duel_info", {{"duel_times", 7}}},
                    {"award_info", Json::object()},
                    {"top_list", entries(top)},
                    {"attack_list", entries(attack)}};
    }
    // Reads the ranks from the drawn text, so it checks what is shown. std::stoi throws on a text
    // that doesn't start with a number, which fails the test.
    static std::vector<int> ranksOf(const std::vector<game::gameScene::duel::DuelRankItem*>& rows) {
        std::vector<int> ranks;
        for (auto* row : rows) ranks.push_back(std::stoi(row->rankTf()->text()));
        return ranks;
    }
    void waitForReplies() {
        // Returns at once if nothing is pending, so the request must already be out. A timeout
        // ends only this method; the calling test goes on with a recorded failure.
        ASSERT_TRUE(runUntil([] { return game::net::ApiLoader::pendingCount() == 0; }))
            << "timed out";
    }
    size_t requestsTo(const std::string& method) {
        size_t n = 0;
        // Matches part of the query, so a method whose name begins with the given one is counted
        // too; pass the full name.
        for (const auto& request : server.requests())
            if (request.query.find("m=" + method) != std::string::npos) ++n;
        return n;
    }
    static std::string envelope(const Json& data) {
        // An errno of 0 marks success; the panel's data goes under "data".
        return Json{{"errno", 0}, {"error", ""}, {"data", data}}.dump();
    }

    // Members are destroyed in reverse order: the server goes first and traceLog last, so the log
    // outlives the others.
    platform::TraceCapture traceLog;
    platform::Ref<engine::display::Sprite> systemLayer;
    AlertLog alerts;
    ScriptedServer server;

private:
};

}  // namespace game_test
