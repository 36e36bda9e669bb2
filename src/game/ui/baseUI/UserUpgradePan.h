#pragma once

#include <cstdint>

#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/items/TextBgItem.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Value.h"

namespace game::ui::baseUI {

// The popup that congratulates the player on a new level: the level, the line-up size at that
// level, the energy and power maxima and the silver and gold the level-up gave. One popup at a
// time; closing it disposes it, so the next level-up builds a new one.
class UserUpgradePan : public windows::BasePopUp {
public:
    UserUpgradePan();
    PLATFORM_CLASS_NAME("game.ui.baseUI::UserUpgradePan")

    static UserUpgradePan* gi();
    // The popup if built, else null.
    static UserUpgradePan* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;
    // Installs the header's level-up popup: a forwarder to gi(), so every level-up after a
    // close reaches a new popup.
    static void installAsHeaderPopUp();

    // Fills the level, the line-up size and the rewards from the reply's data and the player
    // state; does not show the popup. An amount the reply lacks shows 0.
    void openPopUp(const platform::Json& data);
    void setUpgradePan();
    void destory(bool dispose = false) override;

    engine::text::TextField* levelTf() const { return _levelTf.get(); }
    items::TextBgItem* manItem() const { return _manItem.get(); }
    items::TextBgItem* enerItem() const { return _enerItem.get(); }
    items::TextBgItem* atkItem() const { return _atkItem.get(); }
    items::TextBgItem* moneyItem() const { return _moneyItem.get(); }
    items::TextBgItem* coinItem() const { return _coinItem.get(); }

protected:
    void initPopUpUI() override;

private:
    static inline platform::Ref<UserUpgradePan> instance;

    platform::Ref<engine::text::TextField> _msgTf;
    platform::Ref<engine::text::TextField> _levelTf;
    platform::Ref<engine::text::TextField> _manTf;
    platform::Ref<items::TextBgItem> _manItem;
    platform::Ref<engine::text::TextField> _enerTf;
    platform::Ref<items::TextBgItem> _enerItem;
    platform::Ref<engine::text::TextField> _atkTf;
    platform::Ref<items::TextBgItem> _atkItem;
    platform::Ref<engine::text::TextField> _awardTf;
    platform::Ref<items::TextBgItem> _moneyItem;
    platform::Ref<items::TextBgItem> _coinItem;
};

}  // namespace game::ui::baseUI
