#include "app/ServerSync.h"

#include "app/Application.h"
#include "engine/events/Event.h"
#include "game/Global.h"
#include "game/net/ApiLoader.h"
#include "platform/Convert.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "platform/utils/timers.h"

namespace app {
namespace {

// Long enough for the spinner to fade out before the program ends.
constexpr double QUIT_DELAY_MS = 500;
// The sync starts on this frame, after the first ones have been drawn.
constexpr int SERVERSYNC_START_FRAME = 3;

}  // namespace

ServerSync::ServerSync() {
    if (game::Global::platform_type.empty()) game::Global::platform_type = "varnekka";
    game::Global::stageWidth = Application::STAGE_WIDTH;
    game::Global::stageHeight = Application::STAGE_HEIGHT;
    // The window layer (flying texts: the client's error texts) below the system layer (the
    // loading spinner).
    mWindowLayer = platform::make<engine::display::Sprite>();
    addChild(mWindowLayer.get());
    game::Global::windowLayer = mWindowLayer;
    mSystemLayer = platform::make<engine::display::Sprite>();
    addChild(mSystemLayer.get());
    game::Global::systemLayer = mSystemLayer;

    // Requests go out once the start-up work is behind: a loop held up long enough between
    // connecting and sending lets the server give up on the connection.
    addEventListener(engine::events::Event::ENTER_FRAME,
                     platform::Function::weak(this, &ServerSync::onFrame));
}

void ServerSync::onFrame() {
    if (++mFrames < SERVERSYNC_START_FRAME) return;
    removeEventListener(engine::events::Event::ENTER_FRAME,
                        platform::Function::weak(this, &ServerSync::onFrame));
    mSync = platform::make<game::net::VersionControler>();
    mSync->addEventListener(game::net::VersionControler::CONFIG_OVER,
                            platform::Function::weak(this, &ServerSync::onConfigOver));
    mSync->startUp();
}

ServerSync::~ServerSync() {
    if (game::Global::systemLayer == mSystemLayer) game::Global::systemLayer = nullptr;
    if (game::Global::windowLayer == mWindowLayer) game::Global::windowLayer = nullptr;
}

void ServerSync::onConfigOver() {
    platform::trace(game::net::VersionControler::CONFIG_OVER);
    platform::testTrace("configuration synced");
    if (afterSync) return afterSync();
    if (requestRoute.empty()) return;
    game::net::ApiParams params;
    for (const std::string& pair : requestPairs) {
        const size_t equals = pair.find('=');
        params.add(pair.substr(0, equals),
                   equals == std::string::npos ? std::string() : pair.substr(equals + 1));
    }
    // The local server lists one server.
    if (game::net::ApiLoader::serverId == 0) game::net::ApiLoader::serverId = 1;
    auto loader = platform::make<game::net::ApiLoader>(true);
    loader->load(requestRoute, params,
                 platform::Function::weak(this, &ServerSync::onRequestComplete),
                 platform::Function::weak(this, &ServerSync::onRequestFailed));
}

void ServerSync::onRequestComplete(const platform::Value& data) {
    platform::reportLine("data: " + platform::toJson(data).dump(
                                        -1, ' ', false, platform::Json::error_handler_t::replace));
    quitSoon();
}

void ServerSync::onRequestFailed(const platform::Value& detail) {
    platform::reportLine("failed: " + platform::toString(detail));
    quitSoon();
}

void ServerSync::quitSoon() {
    platform::utils::setTimeout([] { platform::MainLoop::current().quit(); }, QUIT_DELAY_MS);
}

}  // namespace app
