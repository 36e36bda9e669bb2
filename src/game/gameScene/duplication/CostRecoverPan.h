#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/items/CardHeadIcon.h"
#include "game/items/OtherItem.h"
#include "game/ui/button/GreenButton.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Value.h"

namespace game::gameScene::duplication {

// The window in which the player buys back energy (type 1) or power (type 2) once it has run
// out: what a purchase gives, how many of the day's purchases for the VIP level are used, and
// the price of the next one in silver. The buy button sends "/recover/index"; a tap while the
// request is out sends nothing, and without purchases left the button is disabled. The reply's
// common part fills the header; the window stores both remaining counts and closes. Closing
// disposes the window and forgets it, so each opening builds a new one; a reply that arrives
// after the window closed still stores the counts and closes nothing. The leader's portrait and
// the restoring item stand in their stone frames (a card head icon and a reward icon), and the
// buy button takes the drawn size of the close button beside it.
class CostRecoverPan : public ui::windows::BasePopUp {
public:
    static constexpr int32_t ENERGY = 1;
    static constexpr int32_t POWER = 2;

    CostRecoverPan();
    PLATFORM_CLASS_NAME("game.gameScene.duplication::CostRecoverPan")

    static CostRecoverPan* gi();
    // The window now filled or open, or null.
    static CostRecoverPan* current() { return _instance.get(); }
    // Makes this the buy-back window the stage checks open (`managers::StandIns`).
    static void install();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    void openWindow(int32_t type);
    void destory(bool dispose = false) override;

    // Stores the counts of a "/recover/index" reply's data (a count missing or not a whole
    // number is 0).
    static void storeCounts(const platform::Json& data);

    int32_t type() const { return _type; }
    bool requestOut() const { return _requestOut; }
    engine::text::TextField* infoTf() const { return _infoTf.get(); }
    engine::text::TextField* contentTf() const { return _contentTf.get(); }
    engine::text::TextField* priceTf() const { return _priceTf.get(); }
    items::CardHeadIcon* head() const { return _head.get(); }
    items::OtherItem* item() const { return _item.get(); }
    ui::button::GreenButton* recoverBtn() const { return _recoverBtn.get(); }

protected:
    void initPopUpUI() override;

private:
    void onRecoverClick();
    void onResult(const platform::Json& result);

    static inline platform::Ref<CostRecoverPan> _instance;

    platform::Ref<engine::text::TextField> _infoTf;
    platform::Ref<engine::text::TextField> _contentTf;
    platform::Ref<items::CardHeadIcon> _head;
    platform::Ref<items::OtherItem> _item;
    platform::Ref<engine::text::TextField> _priceTf;
    platform::Ref<ui::button::GreenButton> _recoverBtn;
    int32_t _type = ENERGY;
    bool _requestOut = false;
    bool _closed = false;
};

}  // namespace game::gameScene::duplication
