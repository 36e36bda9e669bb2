#include "game/ui/baseUI/IUserUpgradePan.h"

#include "game/Const.h"
#include "game/managers/BaseManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/Record.h"
#include "platform/Trace.h"

namespace game::ui::baseUI {
namespace {

// Keeps the last filling and writes it to the trace output when shown.
class TracedUpgradePan : public IUserUpgradePan {
public:
    void openPopUp(const platform::Json& data) override { mFill = fillOf(data); }
    void setUpgradePan() override {}
    void addPopUp() override {
        platform::trace("level-up popup: level " + mFill.level + ", line-up slots " + mFill.slots +
                        ", silver " + mFill.money.value_or("-") + ", gold " +
                        mFill.coin.value_or("-"));
    }

private:
    Fill mFill;
};

IUserUpgradePan*& iUserUpgradePanInstalled() {
    static IUserUpgradePan* popup = nullptr;
    return popup;
}

}  // namespace

// Level, slots and the two maximums come from the game's current state, not from data, so the
// player's new level must be stored before this is called.
IUserUpgradePan::Fill IUserUpgradePan::fillOf(const platform::Json& data) {
    Fill fill;
    fill.level = std::to_string(managers::UserInfo::gi().level);
    fill.slots = std::to_string(managers::BaseManager::gi().getCurrLvCardNum());
    fill.energyMax = std::to_string(Const::all_energy);
    fill.powerMax = std::to_string(Const::all_power);
    if (const auto* receive = tools::Record::member(data, "receive")) {
        fill.money = tools::Record::textField(*receive, "money");
        fill.coin = tools::Record::textField(*receive, "coin");
    }
    return fill;
}

IUserUpgradePan& IUserUpgradePan::gi() {
    static TracedUpgradePan standIn;
    return iUserUpgradePanInstalled() ? *iUserUpgradePanInstalled() : standIn;
}

void IUserUpgradePan::install(IUserUpgradePan* popup) {
    iUserUpgradePanInstalled() = popup;
}

}  // namespace game::ui::baseUI
