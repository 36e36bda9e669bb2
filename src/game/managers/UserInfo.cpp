/*
 * Keeps the player's account values in one object that is created on first use and discarded when
 * the run state is reset. Server data enters either as a whole block through setData(), which only
 * writes fields, or value by value through the setters. A setter stores its value first and then
 * shows it, provided a main header exists and the caller asked for an update where that choice is
 * offered. A value stored without being shown stays in the field, and setBaseInfo() can later push
 * the main ones together.
 */
#include "game/managers/UserInfo.h"

#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/ui/baseUI/IMainHeader.h"

namespace game::managers {
namespace {

using game::tools::Record;
using game::tools::Reply;
using game::ui::baseUI::IMainHeader;

// The account's number fields by their key in the player block.
constexpr std::pair<const char*, int32_t UserInfo::*> kNumberFields[] = {
    {"userid", &UserInfo::userid},
    {"openid", &UserInfo::openid},
    {"money", &UserInfo::money},
    {"coin", &UserInfo::coin},
    {"energy", &UserInfo::energy},
    {"power", &UserInfo::power},
    {"myCardId", &UserInfo::myCardId},
    {"vipLevel", &UserInfo::vipLevel},
    {"prestige", &UserInfo::prestige},
    {"titleId", &UserInfo::titleId},
    {"createdAt", &UserInfo::createdAt},
    {"updatedAt", &UserInfo::updatedAt},
    {"level", &UserInfo::level},
    {"exp", &UserInfo::exp},
    {"camp", &UserInfo::camp},
    {"guide", &UserInfo::guide},
    {"energy_recover_time", &UserInfo::energy_recover_time},
    {"enall_recover_time", &UserInfo::enall_recover_time},
    {"power_recover_time", &UserInfo::power_recover_time},
    {"powall_recover_time", &UserInfo::powall_recover_time},
    {"recover_energy_time", &UserInfo::recover_energy_time},
    {"recover_power_time", &UserInfo::recover_power_time},
};

// A time of a recovery pair of the login: a missing pair or time reads 0, one of another type
// keeps the held time.
int32_t recoveryTime(const platform::Json* pair, const char* key, int32_t held) {
    return pair ? Reply::intField(*pair, key, held) : held;
}

// Returns a reference to the pointer itself, so that gi() can fill it and the reset can clear it.
// Being local to the function, it is ready even if another file's static initialization asks for
// it.
UserInfo*& userInfoInstance() {
    static UserInfo* info = nullptr;
    return info;
}

}  // namespace

// Makes a new object on the first call and again after a reset. A reference kept from before the
// reset would then point to a deleted object, so call gi() anew instead of storing its result.
UserInfo& UserInfo::gi() {
    if (!userInfoInstance()) userInfoInstance() = new UserInfo();
    return *userInfoInstance();
}

const RunState::Entry UserInfo::runState{RunState::Part::Services, [] {
                                             // Deleting is fine when nothing was created yet, as
                                             // the pointer is null then. Clearing it afterwards is
                                             // what lets gi() build the next object.
                                             delete userInfoInstance();
                                             userInfoInstance() = nullptr;
                                         }};

void UserInfo::setData(const Json& block) {
    // The table pairs a key with a pointer to a member, so the "coin" row hands this->coin to
    // takeInt by reference. A new number field needs just one more row.
    for (const auto& [key, field] : kNumberFields) Reply::takeInt(block, key, this->*field);
    Reply::takeText(block, "name", name);
    Reply::takeText(block, "last_salary", last_salary);
    // A list in the block replaces the held formations completely, and an empty one clears them.
    // Without a list they stay as they were.
    if (const Json* list = Reply::listMember(block, "formationArr")) {
        formationArr.clear();
        // An entry that has no text value is stored as the text "null", so the count and positions
        // still match the server's list.
        for (const auto& entry : *list)
            formationArr.push_back(Record::textValue(entry).value_or("null"));
    }
}

// The held times are read as arguments before the setter overwrites them. A null pair therefore
// writes each time back to itself, and the fields do not change.
void UserInfo::setRecoverTime(const Json* energyPair, const Json* powerPair) {
    setEnergyRT(recoveryTime(energyPair, "next_recover_time", energy_recover_time),
                recoveryTime(energyPair, "all_recover_time", enall_recover_time), false);
    setPowerRT(recoveryTime(powerPair, "next_recover_time", power_recover_time),
               recoveryTime(powerPair, "all_recover_time", powall_recover_time), false);
}

// Clears first, so anything but an object leaves the list empty, unlike setData(), which keeps the
// old one. Only the keys are stored: {"2": {}} gives "2".
void UserInfo::initFormationArr(const Json& formations) {
    formationArr.clear();
    if (!formations.is_object()) return;
    for (const auto& [key, value] : formations.items()) formationArr.push_back(key);
}

// Has no update flag: the header shows the new name whenever there is a header.
void UserInfo::setName(const std::string& value) {
    name = value;
    if (auto* header = IMainHeader::gi()) header->setNewName(name);
}

// The field called money is what the header shows as silver, and coin below is its gold.
void UserInfo::setSilver(int32_t value) {
    money = value;
    if (auto* header = IMainHeader::gi()) header->setSilver(money);
}

// With update false the header keeps showing the old amount until a later push.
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

// Both times go to the header in one call, so it never shows a new one beside an old one.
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

// Ignores the update flags and reads the fields as they stand. Silver, name, VIP level and
// recovery times are not part of this push and reach the header through their own setters.
void UserInfo::setBaseInfo() {
    auto* header = IMainHeader::gi();
    if (!header) return;
    header->setGold(coin);
    // The level before the experience, whose bar it measures.
    header->setLevel(level);
    header->setExp(exp);
    header->setPhysical(energy);
    header->setUserPower(power);
}

}  // namespace game::managers
