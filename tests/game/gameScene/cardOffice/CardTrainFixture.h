#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/cardInfo/CardInfoFixture.h"
#include "game/gameScene/cardOffice/CardBreachScene.h"
#include "game/gameScene/cardOffice/CardTrainScene.h"
#include "game/managers/ItemManager.h"
#include "game/managers/StandIns.h"

namespace game_test {

// The card detail's world with the training and breakthrough scenes in their slots, the player
// on the card detail at its first place (the way back), and the requests written down to be
// answered by the test.
class CardTrainFixture : public CardInfoFixture {
protected:
    using Train = game::gameScene::cardOffice::CardTrainScene;
    using Breach = game::gameScene::cardOffice::CardBreachScene;
    using StandIns = game::managers::StandIns;

    struct Sent {
        std::string route;
        std::string params;
        StandIns::Completion completion;
        StandIns::Failure failed;
    };

    void SetUp() override {
        CardInfoFixture::SetUp();
        Train::install();
        Breach::install();
        game::managers::ItemManager::resetInstance();
        auto& c = game::tools::Config::gi();
        c.langConfig["button"].update(Json::parse(R"({"exit": "Exit", "miss": "Drop",
            "receive": "Keep", "trainning": "Train", "thortrainning": "Thorough",
            "trainningten": "Train x10", "thortrainningten": "Thorough x10",
            "breakthrough": "Break", "cardinfo": "Card"})"));
        c.langConfig["sentence"].update(Json::parse(R"({"potence": "Potential",
            "potencemedic": "Medicine", "triancardinfo": "Train a card", "rarity": "Rarity",
            "level_zh": "Level", "stage": "Stage", "potential": "Potential",
            "breachneed": "Need", "hasshadow": "Held", "breachafterinfo": "Next gain"})"));
        c.langConfig["UI"] = Json::parse(R"({"baeproperty": "Before", "newbaseprop": "After"})");
        game::tools::Lang::resetInstance();
        player(1, {11, 12});
        StandIns::send = [this](const std::string& route, const StandIns::Params& params,
                                StandIns::Completion completion, StandIns::Failure failed) {
            std::string text;
            for (const auto& [key, value] : params) text += "&" + key + "=" + value;
            sent.push_back({route, text, std::move(completion), std::move(failed)});
        };
        // What the main page's window background switch does for every scene.
        game::ui::windows::WindowsBgB::gi()->setWindowsBg(1, 1);
        open(0);
    }
    void TearDown() override { CardInfoFixture::TearDown(); }
    // Answers the request made last.
    void answer(const Json& reply) {
        ASSERT_FALSE(sent.empty());
        sent.back().completion(reply);
    }

    std::vector<Sent> sent;

private:
};

}  // namespace game_test
