/*
 * Each getter looks at its replaceable function on every call and falls back to the game's own
 * source when it is empty, so setting or resetting one takes effect from the next call on. Nothing
 * is cached here.
 */
#include "game/ui/WidgetAssets.h"

#include "game/managers/NAssetManager.h"
#include "game/managers/SoundManager.h"
#include "game/tools/IconManager.h"
#include "game/ui/PictureLoader.h"
#include "game/ui/gameUI/CardFigures.h"

namespace game::ui {

using platform::Ref;
using Texture = engine::textures::Texture;

Ref<engine::textures::Texture> WidgetAssets::getButtonUI(const std::string& name) {
    // The explicit Ref gives both branches of the conditional one type. A null from a set function
    // is returned as it is, without trying the atlas.
    return buttonUI ? buttonUI(name) : Ref<Texture>(managers::NAssetManager::getButtonUI(name));
}

Ref<engine::textures::Texture> WidgetAssets::getIconUI(const std::string& name) {
    return iconUI ? iconUI(name) : Ref<Texture>(managers::NAssetManager::getIconUI(name));
}

Ref<engine::textures::Texture> WidgetAssets::getBgUI(const std::string& name) {
    return bgUI ? bgUI(name) : Ref<Texture>(managers::NAssetManager::getBgUI(name));
}

Ref<toolkit::textures::Scale9Textures> WidgetAssets::getScale9BgUI(const std::string& name) {
    // The grid goes only to the game's own lookup; a set function gets the name alone and picks
    // its own cut.
    return scale9BgUI ? scale9BgUI(name)
                      : managers::NAssetManager::getScale9BgUI(name, SCALE9_GRID);
}

Ref<engine::textures::Texture> WidgetAssets::getPropertyTexture(int32_t attr) {
    return propertyTexture ? propertyTexture(attr)
                           : Ref<Texture>(tools::IconManager::getPropertyTexture(attr));
}

void WidgetAssets::playActionSound(int32_t effect) {
    if (actionSound) {
        actionSound(effect);
    } else {
        managers::SoundManager::playActionSound(effect);
    }
}

Ref<PictureLoader> WidgetAssets::makePictureLoader() {
    if (pictureLoader) {
        // Unlike the texture getters, a null from the set function falls through to a real loader,
        // so callers need no null check.
        if (auto loader = pictureLoader()) return loader;
    }
    return platform::make<PictureLoader>();
}

bool WidgetAssets::checkCardsPartner(const platform::Json& record, const CardFigures& card) {
    return cardsPartner ? cardsPartner(record, card) : false;
}

void WidgetAssets::reset() {
    buttonUI = nullptr;
    iconUI = nullptr;
    bgUI = nullptr;
    scale9BgUI = nullptr;
    propertyTexture = nullptr;
    actionSound = nullptr;
    pictureLoader = nullptr;
    cardsPartner = nullptr;
}

}  // namespace game::ui
