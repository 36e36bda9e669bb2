#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "support/TempFolder.h"

namespace game_test {

// An application folder of the test's own making, in use (GAME_APP_DIR) while it lives.
class MediaFolder : public testing_support::TempFolder {
public:
    MediaFolder() {
        if (const char* old = std::getenv("GAME_APP_DIR")) mOld = old;
        setenv("GAME_APP_DIR", path().c_str(), 1);
    }
    ~MediaFolder() {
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
};

}  // namespace game_test
