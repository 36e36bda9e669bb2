/*
 * Finds an asset by name, makes a new instance on each call and casts it to the wanted class. An
 * instance of another class counts as missing: bytes then gives null, sound a default Sound, so
 * callers of sound need no null check.
 */
#include "game/managers/MediaAssets.h"

#include "platform/media/Sound.h"
#include "platform/utils/ByteArray.h"
#include "platform/utils/EmbeddedAssetLibrary.h"

namespace game::managers {

platform::Ref<platform::utils::ByteArray> MediaAssets::bytes(std::string_view assetName) {
    auto asset = platform::utils::EmbeddedAssetLibrary::lookup(assetName);
    if (!asset) return nullptr;
    auto instance = asset->newInstance();
    return platform::Ref<platform::utils::ByteArray>(
        dynamic_cast<platform::utils::ByteArray*>(instance.get()));
}

platform::Ref<platform::media::Sound> MediaAssets::sound(std::string_view assetName) {
    auto asset = platform::utils::EmbeddedAssetLibrary::lookup(assetName);
    auto instance = asset ? asset->newInstance() : nullptr;
    if (auto* made = dynamic_cast<platform::media::Sound*>(instance.get())) {
        return platform::Ref<platform::media::Sound>(made);
    }
    return platform::make<platform::media::Sound>();
}

}  // namespace game::managers
