/*
 * Builds the world in which the card office and inheritance are tested, and turns what they show
 * and send into plain strings. SetUp registers both scenes, points ApiLoader at the scripted
 * server and fills the config tables. A case then shapes the player with officePlayer and setLevel
 * and enters a scene through the controller with office or inheritanceWith. A reply has to be
 * queued before the step that sends its request; settle then waits for it, and rows and sent give
 * strings to compare.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/gameScene/cardInfo/CardInfoFixture.h"
#include "game/gameScene/cardOffice/CardInheritanceScene.h"
#include "game/gameScene/cardOffice/CardOfficeScene.h"
#include "game/gameScene/cardOffice/SelectItemPan.h"
#include "game/gameScene/skillScene/list/CardList.h"
#include "game/managers/ItemManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/ui/SystemPan.h"
#include "support/ScriptedServer.h"
#include "toolkit/textures/Scale9Textures.h"

namespace game_test {

// The card office and inheritance on the card detail's world (cards 11 to 18 at level 3, card
// 11 the first of the line-up), with fragments of two unowned templates (19: 12 of the 10 its
// rarity needs, 20: 3), medicines held as a case sets them, and a scripted game server.
class CardOfficeFixture : public CardInfoFixture {
protected:
    using Office = game::gameScene::cardOffice::CardOfficeScene;
    using Inheritance = game::gameScene::cardOffice::CardInheritanceScene;
    using CardList = game::gameScene::skillScene::list::CardList;
    using ApiLoader = game::net::ApiLoader;

    void SetUp() override {
        CardInfoFixture::SetUp();
        Office::registerScene();
        Inheritance::registerScene();
        systemLayer = platform::make<engine::display::Sprite>();
        root()->addChild(systemLayer.get());
        game::Global::systemLayer = systemLayer;
        ApiLoader::setServerUrl(server.url());
        ApiLoader::openId = "5";
        ApiLoader::serverId = 1;
        auto& c = game::tools::Config::gi();
        // The fragments tab lists template 20 (rarity A) in row 0 and 19 (rarity C) in row 1, and
        // the cases address the rows by that order.
        c.cards["19"] = Json{{"id", 19}, {"rarity", "C"}, {"name", "card"}};
        c.cards["20"] = Json{{"id", 20}, {"rarity", "A"}, {"name", "card"}};
        // Template 19 needs 10 fragments to be summoned, so the 12 that officePlayer gives leave
        // 2, the amount the cases' summoning replies carry.
        c.card_merge = Json::parse(R"({"recruit": {"1": {"amount": 5}, "2": {"amount": 10},
            "3": {"amount": 15}, "4": {"amount": 20}}, "upgrade": {"1": {"amount": 5},
            "2": {"amount": 10}, "3": {"amount": 15}, "4": {"amount": 20}}})");
        c.items = Json::parse(R"({"1010": {"itemId": 1010, "name": "High", "type": 1},
            "1011": {"itemId": 1011, "name": "Common", "type": 1}})");
        // update merges these labels into the tables already there, while "UI" below is replaced
        // whole.
        c.langConfig["button"].update(Json::parse(R"({"cardname": "Cards", "shadow": "Pieces",
            "uprange": "Order", "teamlineup": "Team", "changelineup": "Change",
            "inherselinfo": "Pick", "exit": "Exit", "use": "Use", "recruit": "Summon",
            "breakthrough": "Breach"})"));
        c.langConfig["sentence"].update(Json::parse(R"({"level_zh": "Lv", "num": "Num",
            "inherselinfo1": "Master", "inherselinfo2": "Slave", "contribution": "Gives",
            "inherresult": "Result", "inhertip": "Tip", "potence": "Pot", "inherexp": "Exp",
            "number": "No", "dataerror": "Bad data"})"));
        c.langConfig["UI"] = Json::parse(R"({"inhershow": "Preview", "selectmed": "Medicine"})");
        // Comes after the label tables are written, so that the next Lang made finds them.
        game::tools::Lang::resetInstance();
        // A global outlives a single case, so it is set here; a case that watches for the change
        // to true first sets it to false.
        game::Global::refreshCards = true;
        game::ui::WidgetAssets::scale9BgUI = [this](const std::string& name) {
            // The centre starts at 30 and is 60 wide, which leaves an equal border on both sides:
            // 30 + 60 + 30 = 120.
            return platform::make<toolkit::textures::Scale9Textures>(
                picture(name, 120, 120).get(), platform::geom::Rectangle(30, 30, 60, 60));
        };
    }
    // Requests are drained first, while the server and the scenes still exist, so that no reply
    // arrives in a world already taken down.
    void TearDown() override {
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        ApiLoader::openId.reset();
        CardInfoFixture::TearDown();
    }

    // A timeout is a fatal failure, but ASSERT_TRUE returns only from this function: the calling
    // case goes on with its next line.
    static void waitFor(const std::function<bool()>& done) {
        ASSERT_TRUE(runUntil(done)) << "timed out";
    }
    // The data is pasted in unquoted, so it must itself be valid JSON text.
    static std::string replyWith(const std::string& data) {
        return R"({"errno": 0, "error": "", "data": )" + data + "}";
    }
    // The requests' routes and bodies the server has seen, e.g. "card/inherit master_cid=..".
    std::vector<std::string> sent() {
        std::vector<std::string> result;
        for (const auto& r : server.requests()) {
            const auto c = r.query.find("c="), m = r.query.find("&m=");
            // For the query "c=deck&m=save", c is 0 and m is 6: substr(2, 4) gives "deck" and
            // substr(9) gives "save". Both marks must be present, and everything after "&m=" ends
            // up in the route.
            std::string route = r.query.substr(c + 2, m - c - 2) + "/" + r.query.substr(m + 3);
            std::string body = r.body;
            // Drops "&serverId" and all that follows it, leaving only the request's own
            // parameters; without that mark find returns npos and the body stays whole.
            body = body.substr(0, body.find("&serverId"));
            if (!body.empty() && body[0] == '&') body.erase(0, 1);
            result.push_back(route + " " + body);
        }
        return result;
    }
    void settle() {
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        loop().runFrames(1);
    }

    // The player of the card detail's world with fragments and medicines (count per id).
    static void officePlayer(const std::vector<int>& places, int high, int common) {
        player(10, places);
        auto& cards = game::managers::CardManager::gi();
        cards.cardShadowData = Json::parse(
            R"({"19": {"cardId": 19, "amount": 12}, "20": {"cardId": 20, "amount": 3}})");
        // A medicine with a count of 0 gets no entry at all, so the player does not hold it, as
        // opposed to holding a stack of none.
        Json items = Json::object();
        if (high > 0)
            items["1010"] = Json{
                {"itemId", 1010}, {"num", high}, {"type", 1}, {"name", "High"}, {"comment", "All"}};
        if (common > 0)
            items["1011"] = Json{{"itemId", 1011},
                                 {"num", common},
                                 {"type", 1},
                                 {"name", "Common"},
                                 {"comment", "Most"}};
        game::managers::ItemManager::gi().initAllItems(items);
    }
    // Sets a card's level (and total experience).
    static void setLevel(int cid, int level) {
        // A cid here is ten times the template's id, so card 13 is cid 130. The level is written
        // into the held JSON itself, with experience to match: level 9 gives 900.
        auto* card = game::managers::CardManager::gi().getUserCardObj(cid);
        ASSERT_NE(card, nullptr);
        (*card)["level"] = level;
        (*card)["totalExp"] = level * 100;
    }

    // Gives null when the slot holds no office scene, so a case can assert on the result.
    Office* office(const std::string& mode, int tab = 0) {
        controller()->gotoCardOfficeScene(mode, tab);
        loop().runFrames(1);
        return dynamic_cast<Office*>(controller()->scene("cardOffice"));
    }
    Inheritance* inheritance() {
        return dynamic_cast<Inheritance*>(controller()->scene("cardInheritance"));
    }
    // Inheritance with a master and a slave in place, its preview answered.
    Inheritance* inheritanceWith(int master, int slave) {
        auto& cards = game::managers::CardManager::gi();
        controller()->gotoCardInherScene(platform::Value(cards.getAUserCardVo(master)),
                                         Inheritance::INHER, 2);
        loop().runFrames(1);
        // The chooser is visited between the two steps, the way a player reaches a slave from the
        // master's screen.
        controller()->gotoCardOfficeScene(Office::INHER_LIST, 0);
        loop().runFrames(1);
        // Queued before the slave is handed over, because that step asks the server for the
        // preview.
        server.reply(replyWith(R"({"1010": {"exp": 1, "level": 1}})"));
        // Passing comeFrom on keeps the origin given with the master, 2, through the round trip.
        controller()->gotoCardInherScene(platform::Value(cards.getAUserCardVo(slave)),
                                         Inheritance::INHER_BEFOR, Inheritance::comeFrom);
        loop().runFrames(1);
        settle();
        return inheritance();
    }
    // Every icon of the list reports its picture.
    static void iconsReport() {
        auto* list = CardList::gi();
        for (int i = list->itemIdx(); i < list->itemLen(); ++i) list->loadOverFun();
    }
    // What the list shows: the cid of each card row, or "f<template>" for a fragment row.
    static std::vector<std::string> rows() {
        std::vector<std::string> result;
        auto* list = CardList::gi();
        // Ends at the first index for which the list has no row.
        for (int i = 0; auto* row = list->rowAt(i); ++i) {
            auto* card = dynamic_cast<game::model::CardVo*>(row->vo());
            if (!card)
                result.push_back("?");
            else if (card->cid > 0)
                result.push_back(std::to_string(card->cid));
            else
                result.push_back("f" + std::to_string(card->cardId));
        }
        return result;
    }

    testing_support::ScriptedServer server;
    platform::Ref<engine::display::Sprite> systemLayer;

private:
};

}  // namespace game_test
