#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/textures/Texture.h"
#include "platform/Object.h"
#include "platform/Value.h"
#include "toolkit/textures/Scale9Textures.h"

namespace game::ui {

struct CardFigures;
class PictureLoader;

// Where the shared widgets get what other parts of the game own: the textures of the button,
// icon, background and nine-slice atlases, the click sound, the pictures by name, the icon of a
// card property and the partner check of the card manager. Each is a replaceable function
// (tests set doubles); one that is not set uses the game's own: the interface atlases, the icon
// lookups, the picture loader and the sound manager's effects; the partner check of plain card
// figures is unfulfilled (owned card records are checked by the card manager itself).
class WidgetAssets {
public:
    WidgetAssets() = delete;

    using Texture = engine::textures::Texture;
    // The nine-slice plates are cut at this grid.
    static constexpr double SCALE9_GRID = 20;

    using TextureByName = std::function<platform::Ref<Texture>(const std::string&)>;

    static inline TextureByName buttonUI;
    static inline TextureByName iconUI;
    static inline TextureByName bgUI;
    static inline std::function<platform::Ref<toolkit::textures::Scale9Textures>(
        const std::string&)>
        scale9BgUI;
    static inline std::function<platform::Ref<Texture>(int32_t attr)> propertyTexture;
    static inline std::function<void(int32_t effect)> actionSound;
    static inline std::function<platform::Ref<PictureLoader>()> pictureLoader;
    static inline std::function<bool(const platform::Json& record, const CardFigures& card)>
        cardsPartner;

    static platform::Ref<Texture> getButtonUI(const std::string& name);
    static platform::Ref<Texture> getIconUI(const std::string& name);
    static platform::Ref<Texture> getBgUI(const std::string& name);
    static platform::Ref<toolkit::textures::Scale9Textures> getScale9BgUI(const std::string& name);
    static platform::Ref<Texture> getPropertyTexture(int32_t attr);
    static void playActionSound(int32_t effect);
    static platform::Ref<PictureLoader> makePictureLoader();
    static bool checkCardsPartner(const platform::Json& record, const CardFigures& card);

    // Unsets every function: the game's own art, pictures and sounds.
    static void reset();
};

}  // namespace game::ui
