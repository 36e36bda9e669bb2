#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/BattleOption.h"
#include "engine/display/Image.h"
#include "game/LayoutCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/battle/BattleMainUI.h"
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
        game::managers::BattleManager::reset();
        game::managers::DuplicateManager::battleData = Json();
        game::managers::DuplicateManager::battleType = 0;
        game::gameScene::battle::BattleMainUI::resetForTesting();
        game::tools::ImageCache::resetForTesting();
        game::managers::NAssetManager::resetForTesting();
        game::tools::TextureCache::resetForTesting();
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
        game::tools::ImageCache::resetForTesting();
        game::managers::NAssetManager::resetForTesting();
        game::tools::TextureCache::resetForTesting();
    }
}

}  // namespace
}  // namespace game_test
