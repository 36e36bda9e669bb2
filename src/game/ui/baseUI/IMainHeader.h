#pragma once

#include <cstdint>
#include <string>

namespace game::ui::baseUI {

// What the player state and the request client ask of the main page's header: show a value at
// once, restart the recovery countdowns, check for a level-up. The header installs itself when it
// is built; with none installed nothing is shown.
class IMainHeader {
public:
    virtual ~IMainHeader() = default;

    virtual void setGold(int32_t value) = 0;
    virtual void setSilver(int32_t value) = 0;
    // Energy.
    virtual void setPhysical(int32_t value) = 0;
    // Power.
    virtual void setUserPower(int32_t value) = 0;
    virtual void setLevel(int32_t value) = 0;
    virtual void setUserVip(int32_t value) = 0;
    virtual void setNewName(const std::string& name) = 0;
    // The experience bar: its maximum from the level table at the player's level, its value exp.
    virtual void setExp(int32_t exp) = 0;
    virtual void updataEnergyRecoverTime(int32_t next, int32_t all) = 0;
    virtual void updataPowerRecoverTime(int32_t next, int32_t all) = 0;
    // need 0: taken from the level table; sends the level-up request when exp reaches it.
    virtual void checkUpgrade(int32_t exp, int32_t need) = 0;

    // True once the header has been built: only then does a reply's player block reach the
    // player state and the header.
    static inline bool loadHeader = false;

    // The installed header, or nullptr.
    static IMainHeader* gi();
    // The caller keeps header alive until it installs another one or nullptr.
    static void install(IMainHeader* header);
};

}  // namespace game::ui::baseUI
