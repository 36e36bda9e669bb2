#include "game/managers/UserInfo.h"

#include "game/tools/FieldTable.h"
#include "game/tools/Record.h"
#include "game/ui/baseUI/IMainHeader.h"

namespace game::managers {
namespace {

using game::tools::Record;
using game::ui::baseUI::IMainHeader;

template <int32_t UserInfo::*Field>
void intSetter(UserInfo& info, const platform::Json& value) {
    info.*Field = Record::intValue(value);
}

template <std::string UserInfo::*Field>
void textSetter(UserInfo& info, const platform::Json& value) {
    info.*Field = Record::textValue(value).value_or("");
}

const game::tools::FieldTable<UserInfo>& userInfoFields() {
    static const game::tools::FieldTable<UserInfo> table{
        {"userid", intSetter<&UserInfo::userid>},
        {"openid", intSetter<&UserInfo::openid>},
        {"name", textSetter<&UserInfo::name>},
        {"money", intSetter<&UserInfo::money>},
        {"coin", intSetter<&UserInfo::coin>},
        {"energy", intSetter<&UserInfo::energy>},
        {"power", intSetter<&UserInfo::power>},
        {"myCardId", intSetter<&UserInfo::myCardId>},
        {"vipLevel", intSetter<&UserInfo::vipLevel>},
        {"prestige", intSetter<&UserInfo::prestige>},
        {"titleId", intSetter<&UserInfo::titleId>},
        {"createdAt", intSetter<&UserInfo::createdAt>},
        {"updatedAt", intSetter<&UserInfo::updatedAt>},
        {"last_salary", textSetter<&UserInfo::last_salary>},
        {"level", intSetter<&UserInfo::level>},
        {"exp", intSetter<&UserInfo::exp>},
        {"camp", intSetter<&UserInfo::camp>},
        {"guide", intSetter<&UserInfo::guide>},
        {"energy_recover_time", intSetter<&UserInfo::energy_recover_time>},
        {"enall_recover_time", intSetter<&UserInfo::enall_recover_time>},
        {"power_recover_time", intSetter<&UserInfo::power_recover_time>},
        {"powall_recover_time", intSetter<&UserInfo::powall_recover_time>},
        {"recover_energy_time", intSetter<&UserInfo::recover_energy_time>},
        {"recover_power_time", intSetter<&UserInfo::recover_power_time>},
        {"formationArr",
         [](UserInfo& info, const platform::Json& value) {
             info.formationArr.clear();
             if (!value.is_array()) return;
             for (const auto& entry : value)
                 info.formationArr.push_back(Record::textValue(entry).value_or("null"));
         }},
    };
    return table;
}

UserInfo*& userInfoInstance() {
    static UserInfo* info = nullptr;
    return info;
}

}  // namespace

UserInfo& UserInfo::gi() {
    if (!userInfoInstance()) userInfoInstance() = new UserInfo();
    return *userInfoInstance();
}

void UserInfo::resetForTesting() {
    delete userInfoInstance();
    userInfoInstance() = nullptr;
}

void UserInfo::setData(const Json& block) {
    userInfoFields().apply(*this, block);
}

void UserInfo::setRecoverTime(const Json& energyPair, const Json& powerPair) {
    setEnergyRT(Record::intField(energyPair, "next_recover_time"),
                Record::intField(energyPair, "all_recover_time"), false);
    setPowerRT(Record::intField(powerPair, "next_recover_time"),
               Record::intField(powerPair, "all_recover_time"), false);
}

void UserInfo::initFormationArr(const Json& formations) {
    formationArr.clear();
    if (!formations.is_object()) return;
    for (const auto& [key, value] : formations.items()) formationArr.push_back(key);
}

void UserInfo::setName(const std::string& value) {
    name = value;
    if (auto* header = IMainHeader::gi()) header->setNewName(name);
}

void UserInfo::setSilver(int32_t value) {
    money = value;
    if (auto* header = IMainHeader::gi()) header->setSilver(money);
}

void UserInfo::setGold(int32_t value, bool update) {
    coin = value;
    if (auto* header = IMainHeader::gi(); header && update) header->setGold(coin);
}

void UserInfo::setLevel(int32_t value, bool update) {
    level = value;
    if (auto* header = IMainHeader::gi(); header && update) header->setLevel(level);
}

void UserInfo::setVipLevel(int32_t value, bool update) {
    vipLevel = value;
    if (auto* header = IMainHeader::gi(); header && update) header->setUserVip(vipLevel);
}

void UserInfo::setExp(int32_t value, bool update) {
    exp = value;
    if (auto* header = IMainHeader::gi(); header && update) header->setExp(exp);
}

void UserInfo::setEnergy(int32_t value, bool update) {
    energy = value;
    if (auto* header = IMainHeader::gi(); header && update) header->setPhysical(energy);
}

void UserInfo::setPower(int32_t value, bool update) {
    power = value;
    if (auto* header = IMainHeader::gi(); header && update) header->setUserPower(power);
}

void UserInfo::setEnergyRT(int32_t next, int32_t all, bool update) {
    energy_recover_time = next;
    enall_recover_time = all;
    if (auto* header = IMainHeader::gi(); header && update)
        header->updataEnergyRecoverTime(next, all);
}

void UserInfo::setPowerRT(int32_t next, int32_t all, bool update) {
    power_recover_time = next;
    powall_recover_time = all;
    if (auto* header = IMainHeader::gi(); header && update)
        header->updataPowerRecoverTime(next, all);
}

void UserInfo::setBaseInfo() {
    auto* header = IMainHeader::gi();
    if (!header) return;
    header->setGold(coin);
    header->setExp(exp);
    header->setPhysical(energy);
    header->setUserPower(power);
}

}  // namespace game::managers
