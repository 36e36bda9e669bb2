#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/RunState.h"
#include "platform/Value.h"

namespace game::managers {

// The player's account values: ids and name, gold (`coin`) and silver (`money`), energy and
// power, level, experience, VIP level, camp, tutorial progress, recovery times, buy-backs left
// and the owned formations. The login fills it once; afterwards the request client applies the
// player block of every successful reply through the setters, which can push the new value into
// the main page's header. Screens read the fields directly.
class UserInfo {
public:
    using Json = platform::Json;

    // The two camps. Written CAMP_HY / CAMP_HZ: the C library defines HZ as a macro.
    static constexpr int32_t CAMP_HY = 1;
    static constexpr int32_t CAMP_HZ = 2;

    static UserInfo& gi();
    // Put back by `resetGame()`: a fresh object (each login starts from the server's data).
    static const RunState::Entry runState;

    int32_t userid = 0;
    int32_t openid = 0;
    std::string name;  // empty until the login sets it
    int32_t money = 0;
    int32_t coin = 0;
    int32_t energy = 0;
    int32_t power = 0;
    int32_t myCardId = 0;
    int32_t vipLevel = 0;
    int32_t prestige = 0;
    int32_t titleId = 0;
    int32_t createdAt = 0;
    int32_t updatedAt = 0;
    std::string last_salary;
    int32_t level = 0;
    int32_t exp = 0;
    int32_t camp = 0;
    int32_t guide = 0;
    int32_t energy_recover_time = 0;
    int32_t enall_recover_time = 0;
    int32_t power_recover_time = 0;
    int32_t powall_recover_time = 0;
    int32_t recover_energy_time = 0;
    int32_t recover_power_time = 0;
    std::vector<std::string> formationArr;

    // Every key of block that names a field sets it when it has the field's type (a number or
    // a numeric text for the numbers, a text or a number for the texts, a list for the
    // formations); other keys are ignored.
    void setData(const Json& block);
    // The login's recovery pairs, without a header push: a missing pair or time reads 0; no
    // pair (nullptr), or a time of another type, keeps the held times.
    void setRecoverTime(const Json* energyPair, const Json* powerPair);
    // The keys of formations, in their order.
    void initFormationArr(const Json& formations);
    void setFormation() {}

    void setName(const std::string& value);
    // Silver always shows in the header.
    void setSilver(int32_t value);
    void setGold(int32_t value, bool update);
    void setLevel(int32_t value, bool update);
    void setVipLevel(int32_t value, bool update);
    void setExp(int32_t value, bool update);
    void setEnergy(int32_t value, bool update);
    void setPower(int32_t value, bool update);
    void setEnergyRT(int32_t next, int32_t all, bool update);
    void setPowerRT(int32_t next, int32_t all, bool update);
    // Pushes gold, experience, energy and power to the header (when a battle begins).
    void setBaseInfo();

private:
    UserInfo() = default;
};

}  // namespace game::managers
