#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/display/Image.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "game/RunState.h"
#include "platform/Object.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/utils/EmbeddedAsset.h"
#include "toolkit/textures/Scale9Textures.h"

namespace game::managers {

// The four interface atlases built into the application (buttons, icons, backgrounds, nine-slice
// backgrounds), each made the first time one of its textures is asked for. The textures of the
// first three are kept in the shared texture cache under their names, so a name is taken from
// its atlas once and every later request gets the same object. Embedded assets are found by
// name (platform::utils::getDefinitionByName).
class NAssetManager {
public:
    NAssetManager() = delete;

    static constexpr int32_t FROMBITMAP = 1;
    static constexpr int32_t FROMSPRITE = 2;

    static constexpr const char* buttonCTF = "buttonUI_ctf";
    static constexpr const char* buttonXML = "buttonUI_xml";
    static constexpr const char* iconUICTF = "iconUI_ctf";
    static constexpr const char* iconUIXml = "iconUI_xml";
    static constexpr const char* bgCTF = "bgUI_ctf";
    static constexpr const char* bgXML = "bgUI_xml";
    static constexpr const char* scale9BgCTF = "scale9BgUI_ctf";
    static constexpr const char* scale9BgXML = "scale9BgUI_xml";

    // A texture of the atlas, or null when the atlas has no texture of that name.
    static engine::textures::Texture* getButtonUI(std::string_view name);
    static engine::textures::Texture* getIconUI(std::string_view name);
    static engine::textures::Texture* getBgUI(std::string_view name);
    // New nine-slice textures of the nine-slice atlas's texture, cut at the square
    // (grid, grid, grid, grid); null when the atlas has no texture of that name.
    static platform::Ref<toolkit::textures::Scale9Textures> getScale9BgUI(std::string_view name,
                                                                          int32_t grid);

    static void initButtonUI();
    static void initIconUI();
    static void initBgUI();
    static void initScale9BgUI();

    // An atlas from an embedded CTF texture (scale 1, mip maps, synchronous, no repeat) and an
    // embedded atlas description. The assets are embedded-asset names or EmbeddedAsset objects.
    // The texture holds only the top rows of the sheet that the regions reach
    // (`TextureAtlas::rowsDrawn`); the rows below stay off the GPU.
    // An asset that is missing or not a valid CTF file or XML throws the engine's error.
    static platform::Ref<engine::textures::TextureAtlas> makeTextureAtlasFromCTF(
        std::string_view ctf, std::string_view xml);
    static platform::Ref<engine::textures::TextureAtlas> makeTextureAtlasFromCTF(
        const platform::utils::EmbeddedAsset* ctf, const platform::utils::EmbeddedAsset* xml);
    // Uploads the embedded compressed texture again into the texture an atlas of it was made
    // on (after `ConcreteTexture::releaseStorage`): the same pixels, and the same rows, as when
    // it was made.
    static void uploadCtfAgain(engine::textures::Texture* texture, std::string_view ctf);
    // The same from an embedded picture (mip maps, scale 1, "bgra", no repeat).
    static platform::Ref<engine::textures::TextureAtlas> makeTextureAtlas(std::string_view bitmap,
                                                                          std::string_view xml);
    static platform::Ref<engine::textures::TextureAtlas> makeTextureAtlas(
        const platform::utils::EmbeddedAsset* bitmap, const platform::utils::EmbeddedAsset* xml);
    // An image of a new empty texture (premultiplied, mip maps, the content scale, "bgra").
    static platform::Ref<engine::display::Image> getEmptyImage(double width, double height);

    // The embedded asset ("class") of that name, or null.
    static platform::Ref<platform::utils::EmbeddedAsset> getMaterial(std::string_view name);
    // A new instance of it when that is a platform Sprite, else null.
    static platform::Ref<platform::display::Sprite> getSpriteFromLib(std::string_view name);
    // A new Bitmap around a new instance of it (a picture, or the picture of a Bitmap); null
    // when it makes no picture.
    static platform::Ref<platform::display::Bitmap> getBitmapFromLib(std::string_view name);

    // Disposes the icon atlas; the next icon request builds it again. Textures handed out stay
    // in the texture cache.
    static void disposeIconUITextureAlart();

    // The atlases as built so far (null until first use).
    static engine::textures::TextureAtlas* buttonTextureAtlas();
    static engine::textures::TextureAtlas* iconTextureAtlas();
    static engine::textures::TextureAtlas* bgTextureAtlas();
    static engine::textures::TextureAtlas* scale9BgTextureAtlas();
    // Put back by `resetGame()`: forgets the atlases (a new GPU context).
    static const RunState::Entry runState;
};

}  // namespace game::managers
