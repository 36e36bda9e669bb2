#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Value.h"

namespace game::ui::baseUI {

// What the header asks of the level-up popup: fill it from a level-up reply, give it its small
// size with an empty title, show it. The wiring installs the game's popup (UserUpgradePan);
// without it a stand-in keeps what it was filled with and writes a trace line when it is shown.
class IUserUpgradePan {
public:
    virtual ~IUserUpgradePan() = default;

    // Fills the popup from the reply's data and the player state; does not show it.
    virtual void openPopUp(const platform::Json& data) = 0;
    // Small size (type 2), empty title: done before every showing.
    virtual void setUpgradePan() = 0;
    virtual void addPopUp() = 0;

    // What a level-up reply fills in: the player's level, the line-up slots open at that level,
    // the two maxima and the silver and gold won (none when the reply lacks them).
    struct Fill {
        std::string level;
        std::string slots;
        std::string energyMax;
        std::string powerMax;
        std::optional<std::string> money;
        std::optional<std::string> coin;
    };
    static Fill fillOf(const platform::Json& data);

    // The installed popup, or the stand-in.
    static IUserUpgradePan& gi();
    // The caller keeps popup alive until it installs another one or nullptr.
    static void install(IUserUpgradePan* popup);
};

}  // namespace game::ui::baseUI
