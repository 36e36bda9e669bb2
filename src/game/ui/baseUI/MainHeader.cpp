/*
 * Draws the player's figures at the top of the main page and runs the level-up request and the
 * recovery countdowns. The setters write straight into display objects that init() creates, so a
 * header must be initialised before it receives values; gi() does both steps. Layout changes only
 * move and hide those objects, with the VIP level and the current layout remembered so that the
 * badge can come back. One pending flag links the experience check, the request and its two
 * replies, so that a single level-up is in flight at a time.
 */
#include "game/ui/baseUI/MainHeader.h"

#include <cstdio>

#include "engine/textures/Texture.h"
#include "game/Const.h"
#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/managers/TouchObject.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/baseUI/IUserDetailInfo.h"
#include "game/ui/baseUI/IUserUpgradePan.h"
#include "platform/Convert.h"

namespace game::ui::baseUI {

namespace {

using engine::display::Image;
using engine::text::TextField;
using items::TextBgItem;

platform::Ref<MainHeader>& mainHeaderInstance() {
    static auto* single = new platform::Ref<MainHeader>;
    return *single;
}

// A picture of the game's atlases; a name they lack shows nothing rather than failing the frame.
platform::Ref<Image> picture(platform::Ref<engine::textures::Texture> texture) {
    // A transparent 1x1 texture stands in for a missing one, so callers get an image they can
    // place and later give another texture.
    if (!texture) texture = engine::textures::Texture::fromColor(1, 1, 0x00000000u);
    return platform::make<Image>(texture.get());
}

platform::Ref<engine::textures::Texture> mainTexture(engine::textures::TextureAtlas* atlas,
                                                     const std::string& name) {
    // A missing atlas is treated like a missing name: the null goes on to picture(), which
    // replaces it.
    return atlas ? atlas->getTexture(name) : nullptr;
}

}  // namespace

MainHeader* MainHeader::gi() {
    auto& single = mainHeaderInstance();
    if (!single) {
        // The holder is filled before init() runs, so a gi() call made during init() returns this
        // header instead of building a second one.
        single = platform::make<MainHeader>();
        single->init();
    }
    return single.get();
}

MainHeader* MainHeader::current() {
    return mainHeaderInstance().get();
}

const RunState::Entry MainHeader::runState{RunState::Part::Screens, [] {
                                               // Uninstalls only this header; another one installed
                                               // in its place is left alone. This comes before the
                                               // reference is dropped, so that the player state
                                               // isn't left with a pointer to a destroyed header.
                                               if (IMainHeader::gi() == mainHeaderInstance().get())
                                                   IMainHeader::install(nullptr);
                                               loadHeader = false;
                                               if (auto& single = mainHeaderInstance()) {
                                                   // The countdowns are stopped while the header still
                                                   // exists, not left running until its last reference
                                                   // goes.
                                                   single->stopTime();
                                                   single = nullptr;
                                               }
                                           }};

MainHeader::MainHeader() {
    UItextureAtlas = MainPage::UItextureAtlas;
}

MainHeader::~MainHeader() = default;

void MainHeader::init() {
    // staticSprite doubles as the mark that the header is built, so a second call adds nothing
    // twice.
    if (staticSprite) return;
    staticSprite = platform::make<engine::display::Sprite>();
    addChild(staticSprite.get());
    // Holds the compact layout's background and level plate, so that one visibility switch in
    // setUIBg shows or hides them together.
    _smlSpr = platform::make<engine::display::Sprite>();
    _smlSpr->setVisible(false);
    pan = picture(mainTexture(UItextureAtlas.get(), "u_banner"));
    staticSprite->addChild(pan.get());
    staticSprite->addChild(_smlSpr.get());
    _uibg = picture(mainTexture(UItextureAtlas.get(), "u_bannerb"));
    _smlSpr->addChild(_uibg.get());
    // A plain pointer to the shared player state, not owned here; refreshUserInfo and the level-up
    // reply read through it.
    _userInfo = &managers::UserInfo::gi();

    // A horizontal bar: it shows the value, "/" and the total.
    exSlot = platform::make<gameUI::ExSlot>(gameUI::ExSlot::EXP_BG, gameUI::ExSlot::USER_EXP,
                                            gameUI::ExSlot::MIDDLE, nullptr, nullptr,
                                            gameUI::ExSlot::HOR);
    exSlot->setX(78);
    exSlot->setY(52);
    addChild(exSlot.get());

    nameTf = platform::make<TextField>(180, 35, "", Global::NAMEFONT, 22, 0xFFFF00, true);
    nameTf->setHAlign("center");
    addChild(nameTf.get());
    levelNum = platform::make<TextField>(58, 40, "0", Global::BASEFONT, 25, 0xFFFF00, true);
    levelNum->setHAlign("center");
    levelNum->setX(19);
    levelNum->setY(25);
    addChild(levelNum.get());

    _vipImg = picture(WidgetAssets::getIconUI("u_vip01"));
    _vipImg->setX(260);
    _vipImg->setY(27);
    addChild(_vipImg.get());
    _vipImg->setVisible(false);

    silverNum = platform::make<TextBgItem>("0", TextBgItem::MAIN_L, 25, 0xFFFFFF, true);
    addChild(silverNum.get());
    silverNum->addIcon(TextBgItem::IMONEY, -10);
    goldNum = platform::make<TextBgItem>("0", TextBgItem::MAIN_L, 25, 0xFFFFFF, true);
    addChild(goldNum.get());
    goldNum->addIcon(TextBgItem::ICOIN, -10);
    physicalNum = platform::make<TextBgItem>("0", TextBgItem::MAIN_S, 25, 0xFFFFFF, true);
    physicalNum->setX(515);
    physicalNum->setY(16);
    addChild(physicalNum.get());
    physicalNum->addIcon(TextBgItem::IENERGY, -10);
    SAPNum = platform::make<TextBgItem>("0", TextBgItem::MAIN_S, 25, 0xFFFFFF, true);
    SAPNum->setX(515);
    SAPNum->setY(53);
    addChild(SAPNum.get());
    SAPNum->addIcon(TextBgItem::IWILL, -10);

    levelIcon = picture(WidgetAssets::getIconUI("u_bannerLV"));
    levelIcon->setX(160);
    levelIcon->setY(29);
    _smlSpr->addChild(levelIcon.get());
    _lvItem = platform::make<TextBgItem>("", TextBgItem::SMALL, 25, 0xFFFFFF, true);
    // Placed relative to the icon: 160 + 38 puts the plate's text at x 198.
    _lvItem->setX(levelIcon->x() + 38);
    _lvItem->setY(27);
    _smlSpr->addChild(_lvItem.get());

    addCDTxt();
    // Has to follow the creation of the name, number, badge and bar objects, since it moves or
    // hides them without null tests.
    setUIPos(1);

    mTouch = platform::make<managers::TouchManager>();
    auto target = platform::make<managers::TouchObject>(this);
    // Weak, so that the touch target, which the header holds through mTouch, doesn't keep the
    // header alive in turn.
    target->click = platform::Function::weak(this, &MainHeader::onClick);
    mTouch->add(target.get());

    // Installed last, so that the player state can't push a value into a half-built header.
    IMainHeader::install(this);
    loadHeader = true;
}

// These fields are not added to the header; onClick hands them to the detail popup. They must
// exist before the countdowns, which are built on them.
void MainHeader::addCDTxt() {
    // The countdowns are shown in the player detail, on its light popup sheet: black, as its
    // other values.
    for (auto* field : {&_enTmTxt, &_enAllTmTxt, &_batTmTxt, &_batAllTmTxt}) {
        *field = platform::make<TextField>(300, 35, "", Global::BASEFONT, 25, 0x000000, false);
        (*field)->setHAlign("left");
    }
    _energyCD = platform::make<tools::CDTime>(
        _enTmTxt.get(), platform::Function::weak(this, &MainHeader::enCDTimeOver));
    _energyAllCD = platform::make<tools::CDTime>(
        _enAllTmTxt.get(), platform::Function::weak(this, &MainHeader::enAllTimeOver));
    _battleCD = platform::make<tools::CDTime>(
        _batTmTxt.get(), platform::Function::weak(this, &MainHeader::baCDTimeOver));
    _battleAllCD = platform::make<tools::CDTime>(
        _batAllTmTxt.get(), platform::Function::weak(this, &MainHeader::baAllTimeOver));
}

void MainHeader::setHeadData() {
    nameTf->setText(_userInfo->name);
    refreshUserInfo();
}

// Copies the whole player state into the display, for use when there is no single change to push.
// It needs the pointer set by init().
void MainHeader::refreshUserInfo() {
    setLevel(_userInfo->level);
    setSilver(_userInfo->money);
    setGold(_userInfo->coin);
    setPhysical(_userInfo->energy);
    setUserPower(_userInfo->power);
    setUserVip(_userInfo->vipLevel);
    setExp(_userInfo->exp);
    updataEnergyRecoverTime(_userInfo->energy_recover_time, _userInfo->enall_recover_time);
    updataPowerRecoverTime(_userInfo->power_recover_time, _userInfo->powall_recover_time);
}

// Makes the header visible again even if it was hidden, then shows exactly one of the two
// backgrounds.
void MainHeader::setUIBg(int32_t type) {
    setVisible(true);
    pan->setVisible(false);
    _smlSpr->setVisible(false);
    setUIPos(type);
    if (type == 1)
        pan->setVisible(true);
    else
        _smlSpr->setVisible(true);
}

void MainHeader::setUIPos(int32_t type) {
    // Type 1 is the full layout and every other value the compact one. Full stacks silver over
    // gold at x 340, at y 16 and 53; compact puts them side by side at y 25, at x 320 and 480.
    const bool full = type == 1;
    _fullLayout = full;
    const auto& namePos = full ? _nameSP : _nameSP1;
    const auto& goldPos = full ? _goldSP : _goldSP1;
    const auto& silverPos = full ? _silverSP : _silverSP1;
    nameTf->setX(namePos[0]);
    nameTf->setY(namePos[1]);
    goldNum->setX(goldPos[0]);
    goldNum->setY(goldPos[1]);
    silverNum->setX(silverPos[0]);
    silverNum->setY(silverPos[1]);
    exSlot->setVisible(full);
    physicalNum->setVisible(full);
    SAPNum->setVisible(full);
    levelNum->setVisible(full);
    // The compact layout always hides the badge. The full one shows it only for a remembered VIP
    // level above 0, which is why setUserVip stores the level whatever the layout.
    if (!full)
        _vipImg->setVisible(false);
    else if (_userVip > 0)
        _vipImg->setVisible(true);
}

// Writes both level fields, because either layout may be showing. The bar's total is looked up
// from the player state and not from v, so the state must already hold the new level when this is
// called.
void MainHeader::setLevel(int32_t v) {
    levelNum->setText(std::to_string(v));
    _lvItem->setText(std::to_string(v));
    // The bar's total is the new level's need, whatever comes with the level.
    exSlot->setTotalValue(levelNeed());
}

void MainHeader::setUserVip(int32_t v) {
    _userVip = v;
    if (v < 1) return;
    _vipImg->setVisible(_fullLayout);
    char name[24];
    // Two digits with a leading zero: level 3 gives "u_vip03" and level 12 "u_vip12". Even a
    // ten-digit level needs only 16 bytes with the terminator, so it fits the buffer.
    std::snprintf(name, sizeof name, "u_vip%02d", v);
    // A level beyond the pictures keeps the badge it had.
    if (auto texture = WidgetAssets::getIconUI(name)) _vipImg->setTexture(texture.get());
}

void MainHeader::setNewName(const std::string& s) {
    nameTf->setText(s);
}

void MainHeader::setSilver(int32_t v) {
    silverNum->setText(std::to_string(v));
}

void MainHeader::setGold(int32_t v) {
    goldNum->setText(std::to_string(v));
}

void MainHeader::setPhysical(int32_t v) {
    // Kept besides the text because enCDTimeOver compares it with the maximum.
    _energy = v;
    physicalNum->setText(std::to_string(v) + "/" + std::to_string(Const::all_energy));
}

void MainHeader::setUserPower(int32_t v) {
    // Kept for the same comparison in baCDTimeOver.
    _power = v;
    SAPNum->setText(std::to_string(v) + "/" + std::to_string(Const::all_power));
}

int32_t MainHeader::levelNeed() {
    const auto& table = tools::Config::gi().levelConfig;
    // The table is keyed by the level as decimal text, so level 7 is looked up as "7".
    const auto* need = tools::Record::member(table, std::to_string(managers::UserInfo::gi().level));
    return need ? tools::Record::intValue(*need) : 0;
}

void MainHeader::setExp(int32_t exp) {
    // The total is set again before the value, so that the experience is measured against the
    // current level's need even if the level changed without setLevel.
    exSlot->setTotalValue(levelNeed());
    exSlot->setValue(exp);
}

void MainHeader::updataEnergyRecoverTime(int32_t next, int32_t all) {
    _energyCD->setCostTime(next, false);
    _energyAllCD->setCostTime(all, false);
}

void MainHeader::updataPowerRecoverTime(int32_t next, int32_t all) {
    _battleCD->setCostTime(next, false);
    _battleAllCD->setCostTime(all, false);
}

void MainHeader::goonTime() {
    // The pointers are tested because addCDTxt creates the countdowns; on a header not yet
    // initialised this does nothing. The same holds for stopTime.
    for (auto* countdown : {&_energyCD, &_energyAllCD, &_battleCD, &_battleAllCD})
        if (*countdown) (*countdown)->goonCDTime();
}

void MainHeader::stopTime() {
    for (auto* countdown : {&_energyCD, &_energyAllCD, &_battleCD, &_battleAllCD})
        if (*countdown) (*countdown)->stopCDTime();
}

void MainHeader::enCDTimeOver() {
    // At the maximum there is no further point to wait for, so no request is sent.
    if (_energy != Const::all_energy) updataUserEP();
}

void MainHeader::baCDTimeOver() {
    if (_power != Const::all_power) updataUserEP();
}

void MainHeader::updataUserEP() {
    // Serves both the energy and the power countdown with one request. The reply goes to an empty
    // handler, and the display changes only through the setters.
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::USEREP, {}, platform::Function::weak(this, &MainHeader::onResult), nullptr,
        true);
}

void MainHeader::checkUpgrade(int32_t exp, int32_t needExp) {
    // The pending request owns the flag and the popup until its reply or failure.
    if (mLevelUpPending) return;
    if (needExp == 0) needExp = levelNeed();
    // Cleared on every check that gets this far, so the flag tells the result of the latest one.
    // With a need of 100, experience 99 leaves it false, while 100 sets it and sends the request.
    Global::hasLevelUp = false;
    if (needExp > 0 && exp >= needExp) {
        Global::hasLevelUp = true;
        sendURL();
    }
}

void MainHeader::sendURL() {
    // Set before the load starts, so that a check made while the request is being sent is already
    // turned away, and a failure reported at once still clears it afterwards.
    mLevelUpPending = true;
    platform::make<net::ApiLoader>(false)->load(
        net::ApiLoader::UPGRADE_LEVEL, {},
        platform::Function::weak(this, &MainHeader::onUpgradeData),
        platform::Function::weak(this, &MainHeader::onUpgradeFault), true);
}

void MainHeader::onUpgradeData(const platform::Value& data) {
    // Cleared before the popup is filled, so that a check made during the filling can start the
    // next level-up.
    mLevelUpPending = false;
    auto& popup = IUserUpgradePan::gi();
    popup.openPopUp(platform::toJson(data));
    // With showLevelUp false the popup is filled but not shown. The flag is set back to true
    // below, so one suppression covers one reply.
    if (Global::showLevelUp) {
        popup.setUpgradePan();
        popup.addPopUp();
    }
    Global::showLevelUp = true;
    // The level is read after openPopUp has handled the reply. Level 26 still refreshes the home
    // scene, level 27 doesn't.
    if (_userInfo->level <= 26) gameScene::SceneController::gi()->refreshHomeScene(2);
}

void MainHeader::onUpgradeFault(const platform::Value&) {
    // Both flags are cleared, so the next experience check can send the request again.
    mLevelUpPending = false;
    Global::hasLevelUp = false;
}

void MainHeader::onClick(engine::events::Event*) {
    // Resumes the countdowns before the popup gets their fields; stopTime is passed along so that
    // the popup can halt them. The header remains the owner of the four text fields.
    goonTime();
    auto& popup = IUserDetailInfo::gi();
    popup.setDetailData(_enTmTxt.get(), _enAllTmTxt.get(), _batTmTxt.get(), _batAllTmTxt.get(),
                        platform::Function::weak(this, &MainHeader::stopTime));
    popup.addPopUp();
}

}  // namespace game::ui::baseUI
