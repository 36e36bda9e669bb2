#pragma once

namespace game::gameScene::setting {

// What the main page and the settings ask of the activity announcement popup: open it (it
// fetches the list and shows itself). The wiring installs the game's popup (ActivityPan);
// without it a stand-in writes a trace line and opens nothing.
class IActivityPan {
public:
    virtual ~IActivityPan() = default;
    virtual void openWindow() = 0;

    // The installed popup, or the stand-in.
    static IActivityPan& gi();
    // The caller keeps popup alive until it installs another one or nullptr.
    static void install(IActivityPan* popup);
};

}  // namespace game::gameScene::setting
