#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/net/VersionControler.h"

namespace app {

// The program with a game server ("--server URL"): syncs the configuration once the first
// frames are drawn and traces "configOver". With "--request ROUTE [key=value ...]" it then sends
// that one route with the loading spinner, traces the reply's data (or the failure) and quits.
// With afterSync set it calls that instead (an option that goes on from the synced state).
class ServerSync : public engine::display::Sprite {
public:
    // Set before the engine creates the root.
    static inline std::string requestRoute;
    static inline std::vector<std::string> requestPairs;
    static inline std::function<void()> afterSync;

    // Quits the program once the spinner has faded out.
    static void quitSoon();

    ServerSync();
    ~ServerSync() override;
    PLATFORM_CLASS_NAME("app::ServerSync")

private:
    void onFrame();
    void onConfigOver();
    void onRequestComplete(const platform::Value& data);
    void onRequestFailed(const platform::Value& detail);

    platform::Ref<engine::display::Sprite> mWindowLayer;
    platform::Ref<engine::display::Sprite> mSystemLayer;
    platform::Ref<game::net::VersionControler> mSync;
    int mFrames = 0;
};

}  // namespace app
