#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/utils/EmbeddedAssetLibrary.h"
#include "support/TempFolder.h"

namespace game_test {

// An application folder of the test's own making, in use (GAME_APP_DIR, and its
// assets/embedded/ for the embedded assets) while it lives.
class MediaFolder : public testing_support::TempFolder {
public:
    MediaFolder() {
        if (const char* old = std::getenv("GAME_APP_DIR")) mOld = old;
        setenv("GAME_APP_DIR", path().c_str(), 1);
        mOldEmbedded = platform::utils::EmbeddedAssetLibrary::folder();
        platform::utils::EmbeddedAssetLibrary::setFolder(path() + "/assets/embedded");
    }
    ~MediaFolder() {
        platform::utils::EmbeddedAssetLibrary::setFolder(mOldEmbedded);
        if (mOld) {
            setenv("GAME_APP_DIR", mOld->c_str(), 1);
        } else {
            unsetenv("GAME_APP_DIR");
        }
    }
    // Writes the embedded asset `<base>.<kind>`.
    void embed(std::string_view fileName, std::string_view content) const {
        write("assets/embedded/" + std::string(fileName), content);
    }

private:
    std::optional<std::string> mOld;
    std::string mOldEmbedded;
};

}  // namespace game_test
