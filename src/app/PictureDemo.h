#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/tools/TextureLoader.h"

namespace app {

// The program option "--picture-demo": textures of the four interface atlases, a nine-slice
// panel, a list background copied from the image cache, the drawn shapes, and two card pictures
// fetched by name: the first from the application's own folder, the second as a copy that the
// application does not carry (downloaded from the game server's "/cdn/" the first time, read
// from storage afterwards). Each picture writes "picture NAME source N" (or "picture NAME
// fault") once it arrives.
class PictureDemo : public engine::display::Sprite {
public:
    // Quit once every picture has answered (the option "--quit-when-loaded"), set before the
    // engine creates the root.
    static inline bool quitWhenLoaded = false;

    PictureDemo();
    ~PictureDemo() override;
    PLATFORM_CLASS_NAME("app::PictureDemo")

private:
    void showAtlases();
    void showShapes();
    void onFrame();
    void loadCards();
    void onPicture(engine::events::Event* event);

    std::vector<platform::Ref<game::tools::TextureLoader>> mLoaders;
    std::vector<std::string> mNames;
    size_t mAnswered = 0;
    int32_t mFrames = 0;
};

}  // namespace app
