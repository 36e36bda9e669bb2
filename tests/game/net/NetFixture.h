#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RunningEngineFixture.h"
#include "game/CleanGame.h"
#include "game/Global.h"
#include "game/RunState.h"
#include "game/managers/NAssetManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/tools/AppTimer.h"
#include "game/tools/Config.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/TextureCache.h"
#include "game/ui/SystemPan.h"
#include "game/ui/baseUI/IMainHeader.h"
#include "motion/MotionTween.h"
#include "platform/Trace.h"
#include "platform/filesystem/File.h"
#include "platform/net/SharedObject.h"
#include "platform/utils/EmbeddedAssetLibrary.h"
#include "support/ScriptedServer.h"
#include "support/TempFolder.h"
#include "tools/server/GameServer.h"

namespace game_test {

// Flying texts, written down.
class AlertLog : public game::tools::IAlertManager {
public:
    void alertFlySentence(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// The header's calls, written down as "name value [value]".
class HeaderLog : public game::ui::baseUI::IMainHeader {
public:
    void setGold(int32_t v) override { add("gold", v); }
    void setSilver(int32_t v) override { add("silver", v); }
    void setPhysical(int32_t v) override { add("physical", v); }
    void setUserPower(int32_t v) override { add("userPower", v); }
    void setLevel(int32_t v) override { add("level", v); }
    void setUserVip(int32_t v) override { add("userVip", v); }
    void setNewName(const std::string& name) override { calls.push_back("newName " + name); }
    void setExp(int32_t v) override { add("exp", v); }
    void updataEnergyRecoverTime(int32_t next, int32_t all) override {
        calls.push_back("energyRT " + std::to_string(next) + " " + std::to_string(all));
    }
    void updataPowerRecoverTime(int32_t next, int32_t all) override {
        calls.push_back("powerRT " + std::to_string(next) + " " + std::to_string(all));
    }
    void checkUpgrade(int32_t exp, int32_t need) override {
        calls.push_back("checkUpgrade " + std::to_string(exp) + " " + std::to_string(need));
    }
    std::vector<std::string> calls;

private:
    void add(const char* name, int32_t v) {
        calls.push_back(std::string(name) + " " + std::to_string(v));
    }
};

using testing_support::ScriptedServer;

// The loop on a manual clock, the client's class-level state afresh, flying texts and header
// calls written down, a temporary storage folder, and on demand a running engine whose stage
// holds the system layer (for the spinner) and the local game server.
class NetFixture : public engine_test::RunningEngineFixture {
protected:
    void SetUp() override {
        RunningEngineFixture::SetUp();
        cleanGame();
        motion::MotionTween::resetClass();
        platform::net::SharedObject::resetForTesting();
        // The platform tag the test client signs in with.
        game::Global::platform_type = "varnekka";
        platform::filesystem::File::setApplicationStorageDirectoryPath(storage.path());
        game::tools::IAlertManager::install(&alerts);
    }
    void TearDown() override {
        game::resetGame();
        platform::utils::EmbeddedAssetLibrary::resetForTesting();
        motion::MotionTween::resetClass();
        platform::net::SharedObject::resetForTesting();
        gameServer.reset();
        platform::filesystem::File::resetForTesting();
        RunningEngineFixture::TearDown();
    }

    // A 640 x 960 stage with a system layer, and the globals the spinner reads. The engine is
    // not started: nothing is drawn, the tweens run on the loop's frames all the same.
    void withStage() {
        game::Global::stageWidth = 640;
        game::Global::stageHeight = 960;
        createEngine(640, 960);
        systemLayer = platform::make<engine::display::Sprite>();
        root()->addChild(systemLayer.get());
        game::Global::systemLayer = systemLayer;
    }

    // The local game server in-process on a free port, on the generated game data or content.
    void withGameServer(const std::string& contentDir = std::string(GAMEDATA_DIR) + "/server") {
        tools::server::ServerOptions options;
        options.dataDir = storage.path() + "/server-data";
        options.contentDir = contentDir;
        options.logFile = storage.path() + "/server.log";
        options.seed = 7;
        // The server's own time-outs: the client sends a request on a new connection at its
        // loop's next turn, which a long turn (a page built under the sanitizers on a busy
        // machine) puts off by a second and more; a stop ends idle connections at once.
        if (adjustServer) adjustServer(options);
        gameServer = std::make_unique<tools::server::GameServer>(options);
        const int port = gameServer->start();
        game::net::ApiLoader::setServerUrl("http://127.0.0.1:" + std::to_string(port));
    }

    // Runs the loop until done holds (the replies come from another thread).
    static void waitFor(const std::function<bool()>& done) {
        ASSERT_TRUE(runUntil(done)) << "timed out";
    }
    static void ticks(int n) { loop().advance(n * game::tools::AppTimer::DELAY_MS); }

    // Keeps the requests' trace lines out of the test output.
    platform::TraceCapture traceLog;
    testing_support::TempFolder storage;
    AlertLog alerts;
    HeaderLog header;
    platform::Ref<engine::display::Sprite> systemLayer;
    std::unique_ptr<tools::server::GameServer> gameServer;
    // Sets the development options of the server withGameServer starts (new players' VIP level).
    std::function<void(tools::server::ServerOptions&)> adjustServer;
};

}  // namespace game_test
