#pragma once

#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/items/CardHeadIcon.h"
#include "game/items/PropsItem.h"
#include "game/items/TextBgItem.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Function.h"

namespace game::gameScene::duplication {

// Offers clearing the batch cool-down for 30 silver: "gobattle" closes and leaves the cool-down
// running, "restoration" closes and then calls the opener's handler (which sends the clearing
// request). Closing disposes the popup and forgets it: the next opening builds a new one.
class ClearCDPopUp : public ui::windows::BasePopUp {
public:
    ClearCDPopUp();
    PLATFORM_CLASS_NAME("game.gameScene.duplication::ClearCDPopUp")

    static ClearCDPopUp* gi();
    static ClearCDPopUp* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    void openWindow(platform::Function clickFun);
    void onLeftClick();
    void onRightClick();
    void destory(bool dispose = false) override;

    ui::button::GreenBigButton* leftBtn() const { return _leftBtn.get(); }
    ui::button::GreenBigButton* rightBtn() const { return _rightBtn.get(); }

protected:
    void initPopUpUI() override;

private:
    static inline platform::Ref<ClearCDPopUp> instance;

    platform::Function _clickFun;
    platform::Ref<items::CardHeadIcon> _cardHead;
    platform::Ref<items::PropsItem> _icon;
    platform::Ref<engine::text::TextField> _infoTf;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::text::TextField> _costTf;
    platform::Ref<engine::text::TextField> _priceTf;
    platform::Ref<items::TextBgItem> _pitem;
    platform::Ref<ui::button::GreenBigButton> _leftBtn;
    platform::Ref<ui::button::GreenBigButton> _rightBtn;
};

}  // namespace game::gameScene::duplication
