#pragma once

#include <string_view>

#include "platform/Object.h"

namespace platform::media {
class Sound;
}
namespace platform::utils {
class ByteArray;
}

namespace game::managers {

// The embedded assets the media managers read, by their names (`<base>_<kind>`), from the
// platform's embedded-asset library (the files of assets/embedded/; a sound `_mp3` is the file
// `<base>.wav`, in any format the mixer reads). Class-level only.
class MediaAssets {
public:
    MediaAssets() = delete;

    // The asset's bytes, or null when it has no file or the name is not of that form.
    static platform::Ref<platform::utils::ByteArray> bytes(std::string_view assetName);
    // A sound ready to play; silent (length 0) when the file is missing or undecodable.
    static platform::Ref<platform::media::Sound> sound(std::string_view assetName);
};

}  // namespace game::managers
