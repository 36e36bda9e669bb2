#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/items/TextBgItem.h"
#include "game/tools/BaseButton.h"
#include "game/ui/button/GreenButton.h"
#include "platform/Function.h"

namespace game::gameScene::activity::dash {

// The climb page's start page: the start face (the day's climb count and the start button) or
// the opening-buff face (the last climb's stars, the buff's rate and the four attributes). It
// sends nothing: taps go to the callbacks given at construction.
class DashFirstPan : public engine::display::Sprite {
public:
    // clickEnterFun is called without arguments, firstAddFun with "hp", "atk", "def" or "wis".
    DashFirstPan(platform::Function clickEnterFun, platform::Function firstAddFun);
    PLATFORM_CLASS_NAME("game.gameScene.activity.dash::DashFirstPan")

    void setFirstData(int32_t totalT, int32_t warT);
    void setFirstAddData(int32_t lastStar, int32_t buffRate);
    void onDashClick();
    void onHpClick();
    void onAtkClick();
    void onDefClick();
    void onWisClick();

    ui::button::GreenButton* dashBtn() const { return _dashBtn.get(); }
    items::TextBgItem* infoItem() const { return _infoItem.get(); }
    engine::text::TextField* addInfo() const { return _addInfo.get(); }
    items::TextBgItem* addItem() const { return _addItem.get(); }
    items::TextBgItem* selItem() const { return _selItem.get(); }
    tools::BaseButton* hpBtn() const { return _hpBtn.get(); }
    tools::BaseButton* atkBtn() const { return _atkBtn.get(); }
    tools::BaseButton* defBtn() const { return _defBtn.get(); }
    tools::BaseButton* wisBtn() const { return _wisBtn.get(); }
    engine::display::Sprite* spr1() const { return _spr1.get(); }
    engine::display::Sprite* spr2() const { return _spr2.get(); }

private:
    void chosen(const char* kind);

    platform::Ref<ui::button::GreenButton> _dashBtn;
    platform::Ref<items::TextBgItem> _infoItem;
    platform::Ref<engine::text::TextField> _addInfo;
    platform::Ref<items::TextBgItem> _addItem;
    platform::Ref<items::TextBgItem> _selItem;
    platform::Ref<tools::BaseButton> _hpBtn, _atkBtn, _defBtn, _wisBtn;
    platform::Ref<engine::display::Sprite> _spr1;
    platform::Ref<engine::display::Sprite> _spr2;
    platform::Function _clickEnterFun;
    platform::Function _firstAddFun;
};

}  // namespace game::gameScene::activity::dash
