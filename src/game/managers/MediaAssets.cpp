#include "game/managers/MediaAssets.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "game/tools/AppFiles.h"
#include "platform/media/Sound.h"
#include "platform/utils/ByteArray.h"

namespace game::managers {
namespace {

bool isNamePart(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_';
    });
}

std::optional<std::string> readEmbedded(std::string_view base, std::string_view kind) {
    return tools::AppFiles::readText("assets/embedded/" + std::string(base) + "." +
                                     std::string(kind));
}

}  // namespace

platform::Ref<platform::utils::ByteArray> MediaAssets::bytes(std::string_view assetName) {
    const auto cut = assetName.rfind('_');
    if (cut == std::string_view::npos) return nullptr;
    const std::string_view base = assetName.substr(0, cut);
    const std::string_view kind = assetName.substr(cut + 1);
    if (!isNamePart(base) || !isNamePart(kind)) return nullptr;
    std::optional<std::string> content;
    if (kind == "mp3") {
        for (const char* ending : {"wav", "ogg", "mp3"}) {
            if ((content = readEmbedded(base, ending))) break;
        }
    } else {
        content = readEmbedded(base, kind);
    }
    if (!content) return nullptr;
    return platform::make<platform::utils::ByteArray>(
        std::vector<uint8_t>(content->begin(), content->end()));
}

platform::Ref<platform::media::Sound> MediaAssets::sound(std::string_view assetName) {
    auto sound = platform::make<platform::media::Sound>();
    if (auto data = bytes(assetName))
        sound->loadCompressedDataFromByteArray(data.get(), data->length());
    return sound;
}

}  // namespace game::managers
