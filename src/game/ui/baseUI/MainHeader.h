#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "engine/textures/TextureAtlas.h"
#include "game/RunState.h"
#include "game/items/TextBgItem.h"
#include "game/managers/TouchManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/CDTime.h"
#include "game/ui/baseUI/IMainHeader.h"
#include "game/ui/gameUI/ExSlot.h"
#include "platform/Value.h"

namespace game::ui::baseUI {

// The bar at the top of the main page: the player's name, level, VIP level, silver, gold,
// energy and power and the experience bar, in the full layout (home, store) or the compact one
// (name, silver, gold, a small level plate). The player state pushes every change in through
// the setters; a tap opens the player detail popup, during which the four recovery countdowns
// run and a next-point countdown ending below its maximum asks for fresh values. The level-up
// check sends "/user/levelup" when a reply's experience reaches the level's need.
//
// Built once by gi() and installed as the player state's header; `loadHeader` is true from then
// on. The name field is `nameTf`: a field `name` would hide the display object's name().
class MainHeader : public engine::display::Sprite, public IMainHeader {
public:
    static MainHeader* gi();
    static MainHeader* current();  // the header if built, else null
    // Put back by `resetGame()`: drops the header: uninstalls it and clears `loadHeader`.
    static const RunState::Entry runState;
    PLATFORM_CLASS_NAME("game.ui.baseUI::MainHeader")

    MainHeader();
    ~MainHeader() override;

    void init();
    void setHeadData();
    void refreshUserInfo();
    void setUIBg(int32_t type);
    void setUIPos(int32_t type);

    // The setters the player state calls.
    void setLevel(int32_t v) override;
    void setUserVip(int32_t v) override;
    void setNewName(const std::string& s) override;
    void setSilver(int32_t v) override;
    void setGold(int32_t v) override;
    void setPhysical(int32_t v) override;
    void setUserPower(int32_t v) override;
    void setExp(int32_t exp) override;
    void updataEnergyRecoverTime(int32_t next, int32_t all) override;
    void updataPowerRecoverTime(int32_t next, int32_t all) override;

    void goonTime();
    void stopTime();

    // A need of 0 is read from the level table at the player's level. A level the table lacks
    // (need 0 or less) triggers nothing; nor does a check while a level-up request is out.
    void checkUpgrade(int32_t exp, int32_t needExp) override;
    void sendURL();
    void onUpgradeData(const platform::Value& data);
    // A failed level-up request: nothing is pending and no popup is owed (`Global::hasLevelUp`).
    void onUpgradeFault(const platform::Value& detail);
    bool levelUpPending() const { return mLevelUpPending; }

    void updataUserEP();
    void onResult(const platform::Value&) {}
    void enCDTimeOver();
    void enAllTimeOver() {}
    void baCDTimeOver();
    void baAllTimeOver() {}
    void onClick(engine::events::Event* e);

    platform::Ref<engine::display::Image> pan;
    platform::Ref<engine::display::Image> _uibg;
    platform::Ref<engine::display::Image> levelIcon;
    platform::Ref<engine::display::Image> _vipImg;
    platform::Ref<items::TextBgItem> _lvItem;
    platform::Ref<engine::display::Sprite> _smlSpr;
    platform::Ref<engine::display::Sprite> staticSprite;
    platform::Ref<engine::text::TextField> nameTf;
    platform::Ref<engine::text::TextField> levelNum;
    platform::Ref<items::TextBgItem> silverNum;
    platform::Ref<items::TextBgItem> goldNum;
    platform::Ref<items::TextBgItem> physicalNum;
    platform::Ref<items::TextBgItem> SAPNum;
    platform::Ref<gameUI::ExSlot> exSlot;
    platform::Ref<engine::textures::TextureAtlas> UItextureAtlas;
    managers::UserInfo* _userInfo = nullptr;
    std::array<int32_t, 2> _nameSP{84, 14}, _goldSP{340, 53}, _silverSP{340, 16};
    std::array<int32_t, 2> _nameSP1{5, 25}, _silverSP1{320, 25}, _goldSP1{480, 25};
    int32_t _userVip = 0;
    // The full layout (with the VIP badge) or the compact one, whose level plate stands where
    // the badge would.
    bool _fullLayout = true;
    int32_t _energy = 0;
    int32_t _power = 0;
    platform::Ref<tools::CDTime> _energyCD;
    platform::Ref<tools::CDTime> _energyAllCD;
    platform::Ref<tools::CDTime> _battleCD;
    platform::Ref<tools::CDTime> _battleAllCD;
    platform::Ref<engine::text::TextField> _enTmTxt;
    platform::Ref<engine::text::TextField> _enAllTmTxt;
    platform::Ref<engine::text::TextField> _batTmTxt;
    platform::Ref<engine::text::TextField> _batAllTmTxt;

private:
    void addCDTxt();
    // The level table's need at the player's level; 0 when the table lacks it.
    static int32_t levelNeed();

    platform::Ref<managers::TouchManager> mTouch;
    bool mLevelUpPending = false;
};

}  // namespace game::ui::baseUI
