#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/BattleOption.h"
#include "engine/display/Image.h"
#include "game/LayoutCheck.h"
#include "game/ScreenShot.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/battle/BatPersonLayer.h"
#include "game/gameScene/battle/BattleLast.h"
#include "game/gameScene/battle/BattleMainUI.h"
#include "game/gameScene/battle/manager/EffectControl.h"
#include "game/managers/BattleManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/NAssetManager.h"
#include "game/tools/ImageCache.h"
#include "game/tools/TextureCache.h"
#include "platform/Trace.h"
#include "tools/server/BattleFighters.h"
#include "tools/server/BattleResolver.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/NewPlayer.h"

namespace game_test {
namespace {

using platform::Json;

// The battle field as the program shows it ("--battle FILE --type N"): the main class with the
// program's wiring, the generated art and the application folder, and a reply the local
// server's own rules fought for a new player against a mission.
class BattleFieldLayoutTest : public StartUpFixture {
protected:
    void TearDown() override {
        stopGame();
        game::managers::DuplicateManager::battleData = Json();
        game::managers::DuplicateManager::battleType = 0;
        app::BattleOption::file.clear();
        app::BattleOption::type = 1;
        StartUpFixture::TearDown();
    }

    // The reply of a new player's first fight against the mission, written to a file.
    std::string fieldReplyFile(int mission) {
        namespace server = tools::server;
        const server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" / "config");
        std::string error;
        const Json state = server::NewPlayer::create(config, 5, 1, "p", 2010, 0, error);
        EXPECT_TRUE(error.empty()) << error;
        const Json& row = config.table("duplicate")["mission"][std::to_string(mission)];
        const auto outcome =
            server::BattleResolver::resolve(server::BattleFighters::ofLineUp(config, state),
                                            server::BattleFighters::ofMission(config, row),
                                            server::BattleResolver::seedOf(5, 1, 1));
        const std::string path = storage.path() + "/battle-" + std::to_string(mission) + ".json";
        std::ofstream(path) << Json{{"battle", outcome.battle}}.dump();
        return path;
    }

    void startField() {
        nativeStage = platform::make<platform::display::Stage>(640, 960);
        mainClass = platform::make<game::MainClass>(
            nativeStage.get(), engine::core::Engine::RootClass::of<app::BattleOption>("battle"));
        engineObject = mainClass->engine();
        loop().runPosted();
        engineObject->stop(true);
    }
};

TEST_F(BattleFieldLayoutTest, BothLineUpsTakeTheirPlacesOnTheBackgroundAndPassTheLayoutCheck) {
    // One to three rivals, and eight in two rows.
    for (const auto& [mission, type] : {std::pair{1, 1}, std::pair{13, 2}, std::pair{43, 5}}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        platform::TraceCapture traces;
        app::BattleOption::file = fieldReplyFile(mission);
        app::BattleOption::type = type;
        startField();
        auto* field = dynamic_cast<app::BattleOption*>(engineObject->root());
        ASSERT_NE(field, nullptr);
        waitLong([&traces] { return traces.contains("battle field ready"); });
        // The hand-over's record of the battle, as the battle screens read it.
        EXPECT_EQ(game::managers::DuplicateManager::battleType, type);
        EXPECT_TRUE(game::managers::DuplicateManager::battleData.contains("battle"));
        // The background picture at its own size from the top left corner, below everything.
        auto* background = dynamic_cast<engine::display::Image*>(field->getChildAt(0));
        ASSERT_NE(background, nullptr) << traces.text();
        EXPECT_EQ(background->width(), 640);
        EXPECT_EQ(background->height(), 960);
        EXPECT_FALSE(traces.contains("no picture")) << traces.text();
        EXPECT_FALSE(traces.contains("no background")) << traces.text();
        const auto& rivals = game::managers::BattleManager::rivalCards;
        EXPECT_EQ(rivals.size(), mission == 43 ? 8u : mission == 13 ? 3u : 1u);
        expectLayoutOk(field, "the battle field of mission " + std::to_string(mission));
        stopGame();
    }
}

// A critical hit swells its fighter to 1.2 times its size for a moment: on the field of three
// against one it stays clear of the fighters across, and a skip during the swell leaves
// every fighter at its place and size.
TEST_F(BattleFieldLayoutTest, ACriticalHitSwellsClearOfTheOtherSideAndASkipUndoesIt) {
    using game::gameScene::battle::BatPersonLayer;
    using game::gameScene::battle::manager::EffectControl;
    platform::TraceCapture traces;
    app::BattleOption::file = fieldReplyFile(1);
    startField();
    auto* field = dynamic_cast<app::BattleOption*>(engineObject->root());
    ASSERT_NE(field, nullptr);
    waitLong([&traces] { return traces.contains("battle field ready"); });
    BatPersonLayer* layers[2] = {nullptr, nullptr};
    for (int i = 0; i < field->numChildren(); ++i)
        if (auto* layer = dynamic_cast<BatPersonLayer*>(field->getChildAt(i)))
            layers[layer->useCards()[0]->hasSelf() ? 0 : 1] = layer;
    ASSERT_TRUE(layers[0] && layers[1]);
    ASSERT_EQ(layers[0]->useCards().size(), 3u);
    ASSERT_EQ(layers[1]->useCards().size(), 1u);
    auto* stage = engineObject->stage();
    for (int s = 0; s < 2; ++s) {
        for (const auto& attacker : layers[s]->useCards()) {
            const auto& defender = layers[1 - s]->useCards().back();
            SCOPED_TRACE((s == 0 ? "the player's fighter " : "rival ") +
                         std::to_string(attacker->index()));
            const double x = attacker->x(), y = attacker->y();
            EffectControl::gi()->critAttack(attacker.get(), defender.get(), 1, nullptr, s == 0);
            for (int t = 0; t < 300; t += 16) loop().advance(16);
            ASSERT_DOUBLE_EQ(attacker->scaleX(), 1.2);
            const auto grown = attacker->getBounds(stage);
            for (const auto& other : layers[1 - s]->useCards()) {
                const auto box = other->getBounds(stage);
                // The gap between the two boxes along the axis where they stand apart.
                const double gap =
                    std::max({box.x - grown.x - grown.width, grown.x - box.x - box.width,
                              box.y - grown.y - grown.height, grown.y - box.y - box.height});
                EXPECT_GE(gap, 12) << "clear of the fighter across at " << box.x << ", " << box.y;
            }
            // A skip in the middle of the swell.
            EffectControl::gi()->destroyAll();
            loop().advance(1000);
            EXPECT_DOUBLE_EQ(attacker->scaleX(), 1);
            EXPECT_DOUBLE_EQ(attacker->scaleY(), 1);
            EXPECT_DOUBLE_EQ(attacker->x(), x);
            EXPECT_DOUBLE_EQ(attacker->y(), y);
        }
    }
}

// The finale stands the survivors of both sides below the bars, each side on its half of the
// stage: up to nine a side (a full line-up of eight, and one more), frames and hit-point plates
// apart from each other, from the bars, from the player's name plate and from the stage's
// edges, on the field's real art.
TEST_F(BattleFieldLayoutTest, TheFinaleStandsEverySurvivorApartAndOnTheStage) {
    using game::gameScene::battle::BatPersonLayer;
    using game::gameScene::battle::BattleLast;
    using Fighter = game::gameScene::battle::item::BattleCardItem;
    platform::TraceCapture traces;
    app::BattleOption::file = fieldReplyFile(43);
    startField();
    auto* field = dynamic_cast<app::BattleOption*>(engineObject->root());
    ASSERT_NE(field, nullptr);
    waitLong([&traces] { return traces.contains("battle field ready"); });
    // Nine fighters a side on the field's layers: the line-ups, then copies of their first.
    BatPersonLayer* layers[2] = {nullptr, nullptr};
    for (int i = 0; i < field->numChildren(); ++i) {
        if (auto* layer = dynamic_cast<BatPersonLayer*>(field->getChildAt(i))) {
            ASSERT_FALSE(layer->useCards().empty());
            layers[layer->useCards()[0]->hasSelf() ? 0 : 1] = layer;
        }
    }
    ASSERT_TRUE(layers[0] && layers[1]);
    std::vector<platform::Ref<game::model::BattleCardVO>> records;
    BattleLast::Fighters sides[2];
    for (int s = 0; s < 2; ++s) {
        sides[s] = layers[s]->useCards();
        while (sides[s].size() < 9) {
            auto fighter = platform::make<Fighter>(s == 0);
            fighter->setPivotX(36);
            fighter->setPivotY(45);
            const auto* first = sides[s][0]->bcardVO();
            records.push_back(platform::make<game::model::BattleCardVO>());
            records.back()->cardId = first->cardId;
            records.back()->hp = records.back()->totalHp = 88888;
            records.back()->rarity = first->rarity;
            fighter->setCardInfo(records.back().get());
            layers[s]->personSpr()->addChild(fighter.get());
            sides[s].push_back(fighter);
        }
    }
    loop().runPosted();
    auto last = platform::make<BattleLast>();
    field->addChild(last.get());
    auto* stage = engineObject->stage();
    for (size_t count = 1; count <= 9; ++count) {
        SCOPED_TRACE(std::to_string(count) + " survivors a side");
        const BattleLast::Fighters self(sides[0].begin(), sides[0].begin() + count);
        const BattleLast::Fighters rival(sides[1].begin(), sides[1].begin() + count);
        for (int s = 0; s < 2; ++s)
            for (auto& f : sides[s]) f->setVisible(false);
        for (const auto* list : {&self, &rival})
            for (auto& f : *list) f->setVisible(true);
        last->addLastCard(self, rival, true);
        std::vector<platform::geom::Rectangle> boxes;
        for (const auto* list : {&self, &rival}) {
            for (auto& f : *list) {
                const auto box = f->getBounds(stage);
                EXPECT_GE(box.x, 0);
                EXPECT_LE(box.x + box.width, 640);
                EXPECT_GE(box.y, 560) << "below the bars";
                EXPECT_LE(box.y + box.height, game::gameScene::battle::BattleMainUI::SELF_INFO_Y)
                    << "above the player's name plate";
                // Frame and plate are what the fighter shows.
                const auto frame = f->battleCard()->getBounds(stage);
                const auto plate = f->hpBg()->getBounds(stage);
                EXPECT_TRUE(box.containsRect(frame) && box.containsRect(plate));
                for (const auto& other : boxes) EXPECT_FALSE(box.intersects(other));
                boxes.push_back(box);
                // Nine a side stand at 0.59 between the bars and the name plate.
                EXPECT_GE(f->hpTxt()->fontSize() * f->scaleX(), 14) << "readable hit points";
            }
        }
        // The sides keep to their halves.
        for (size_t i = 0; i < count; ++i) {
            EXPECT_LE(boxes[i].x + boxes[i].width, 320);
            EXPECT_GE(boxes[count + i].x, 320);
        }
        expectLayoutOk(field, "the finale of " + std::to_string(count));
        if (count == 3 || count == 6 || count == 9)
            saveShot(engineObject.get(), "finale-" + std::to_string(count));
        last->stop();
    }
    // Back on the field a fighter stands at full size again.
    layers[0]->layoutBattleCard(sides[0], 9);
    EXPECT_EQ(sides[0][8]->scaleX(), 1);
    EXPECT_EQ(sides[0][8]->scaleY(), 1);
    last->removeFromParent();
    last->dispose();
}

}  // namespace
}  // namespace game_test
