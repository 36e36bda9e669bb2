#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "game/RunState.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Function.h"

namespace game::ui::baseUI {

// The player detail popup that a tap on the header opens: name, VIP badge, level, line-up
// places filled and open, silver, gold, energy and power, a snapshot taken when it opens, and
// under energy and power the header's four recovery countdown texts, which keep ticking while it
// is shown. The countdown texts stay the header's: every way the popup goes (its close, or its
// disposal with the layer it stands on) hands them back undisposed; a close calls the callback
// given with them last. One popup at a time; the next opening builds a new one.
class UserDetailInfo : public windows::BasePopUp {
public:
    UserDetailInfo();
    PLATFORM_CLASS_NAME("game.ui.baseUI::UserDetailInfo")

    static UserDetailInfo* gi();
    // The popup if built, else null.
    static UserDetailInfo* current() { return _instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;
    // Installs the header's detail popup: a forwarder to gi(), so every tap after a close
    // reaches a new popup.
    static void installAsHeaderPopUp();

    // Keeps the header's countdown texts (next energy, full energy, next power, full power) and
    // the close callback, builds the popup and fills it from the player state.
    void setDetailData(engine::text::TextField* enTmTxt, engine::text::TextField* enAllTmTxt,
                       engine::text::TextField* batTmTxt, engine::text::TextField* batAllTmTxt,
                       const platform::Function& onClickDetail);
    void addPopUp() override;
    void dispose() override;

    void updataUserName(const std::string& userName);
    void updataUserLevel(int32_t level);
    void updataUserVip(int32_t vip);
    void updataUserCoin(int32_t coin);
    void updataUserMoney(int32_t money);
    void updataUserCard();
    void updataUserEnergy(int32_t energy);
    void updataUserPower(int32_t power);
    void goonTime();
    void enCDTimeOver() {}
    void enAllTimeOver() {}
    void baCDTimeOver() {}
    void baAllTimeOver() {}

    engine::text::TextField* nameTxt() const { return _nameTxt.get(); }
    engine::text::TextField* lvTxt() const { return _lvTxt.get(); }
    engine::text::TextField* roleNumTxt() const { return _roleNumTxt.get(); }
    engine::text::TextField* moneyTxt() const { return _moneyTxt.get(); }
    engine::text::TextField* coinTxt() const { return _coinTxt.get(); }
    engine::text::TextField* energyTxt() const { return _energyTxt.get(); }
    engine::text::TextField* batTxt() const { return _batTxt.get(); }
    engine::display::Image* vipImg() const { return _vipImg.get(); }
    engine::display::Sprite* vipLink() const { return _vipLink.get(); }

protected:
    // Nothing is built at construction: setDetailData builds the popup.
    void initPopUpUI() override {}
    void onClose(bool dispose = false) override;

private:
    static inline platform::Ref<UserDetailInfo> _instance;

    void addPopUpUI();
    void setEnergyBat();
    // A row: the icon at x 100 and the caption at x 150, both at y idx x 50 + 160.
    platform::Ref<engine::display::Sprite> getCommUI(engine::textures::Texture* tu,
                                                     const std::string& name, int32_t idx);
    // Takes the header's countdown texts off the popup, undisposed.
    void giveBackTimes();

    platform::Ref<engine::text::TextField> _nmTxt;
    platform::Ref<engine::text::TextField> _nameTxt;
    platform::Ref<engine::text::TextField> _lvTxt;
    platform::Ref<engine::display::Sprite> _zhenUI;
    platform::Ref<engine::text::TextField> _roleNumTxt;
    platform::Ref<engine::display::Sprite> _daiUI;
    platform::Ref<engine::text::TextField> _moneyTxt;
    platform::Ref<engine::display::Sprite> _coinUI;
    platform::Ref<engine::text::TextField> _coinTxt;
    platform::Ref<engine::text::TextField> _energyTxt;
    platform::Ref<engine::text::TextField> _batTxt;
    platform::Ref<engine::text::TextField> _enTmTxt;
    platform::Ref<engine::text::TextField> _enAllTmTxt;
    platform::Ref<engine::text::TextField> _batTmTxt;
    platform::Ref<engine::text::TextField> _batAllTmTxt;
    platform::Ref<engine::display::Image> _vipImg;
    platform::Ref<engine::display::Sprite> _vipLink;
    platform::Ref<engine::display::Image> _lvImg;
    platform::Ref<engine::text::TextField> _txt1;
    platform::Ref<engine::text::TextField> _txt2;
    platform::Ref<engine::display::Sprite> _enUI;
    platform::Ref<engine::display::Sprite> _batUI;
    int32_t _itemY = 0;
    platform::Function _onClickDetail;
    bool mClosing = false;
    bool mGone = false;
};

}  // namespace game::ui::baseUI
