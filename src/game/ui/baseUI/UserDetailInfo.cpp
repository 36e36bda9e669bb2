/*
 * Builds the player detail popup, fills it and gives it up again, working around four countdown
 * fields that it only borrows. setDetailData has to come first: it stores the borrowed fields,
 * builds the widgets through addPopUpUI and setEnergyBat, and writes the player's values. addPopUp
 * then puts the finished widgets on the window. The popup ends through onClose or through dispose;
 * both return the borrowed fields, clear the static instance and run the stored callback, and two
 * flags keep one path from repeating the work of the other.
 */
#include "game/ui/baseUI/UserDetailInfo.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "game/Const.h"
#include "game/Global.h"
#include "game/gameScene/store/ViewVIPRightPan.h"
#include "game/managers/BaseManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"
#include "game/ui/baseUI/IUserDetailInfo.h"
#include "platform/Trace.h"

namespace game::ui::baseUI {

namespace {

using engine::display::Image;
using engine::display::Sprite;
using engine::text::TextField;

// The VIP levels that have a badge picture.
constexpr int32_t MAX_VIP_BADGE = 15;
// A row is at least as high as the header's countdown texts of the same font size.
constexpr int32_t MIN_ROW_HEIGHT = 35;

platform::Ref<TextField> text(int32_t width, int32_t height, const std::string& value,
                              const std::string& font, int32_t size, uint32_t color, bool bold) {
    auto tf = platform::make<TextField>(width, height, value, font, size, color, bold);
    tf->setHAlign("left");
    return tf;
}

// A value of the popup: not bold, in black beside the brown captions (the light sheet cannot
// carry white).
platform::Ref<TextField> value(int32_t width, int32_t height) {
    return text(width, height, "", Global::BASEFONT, 25, 0x000000, false);
}

// An icon of the icon atlas; a name it lacks shows an empty picture rather than failing.
platform::Ref<Image> icon(const std::string& name) {
    auto texture = WidgetAssets::getIconUI(name);
    if (!texture) texture = engine::textures::Texture::fromColor(1, 1, 0x00000000u);
    return platform::make<Image>(texture.get());
}

// The header's detail popup: each call reaches the popup of the moment.
class DetailHeaderForwarder : public IUserDetailInfo {
public:
    void setDetailData(TextField* enTm, TextField* enAllTm, TextField* batTm, TextField* batAllTm,
                       const platform::Function& onClose) override {
        UserDetailInfo::gi()->setDetailData(enTm, enAllTm, batTm, batAllTm, onClose);
    }
    void addPopUp() override { UserDetailInfo::gi()->addPopUp(); }
};

}  // namespace

UserDetailInfo::UserDetailInfo() : BasePopUp(tools::Lang::gi().getUI("userDetail"), BIG) {}

UserDetailInfo* UserDetailInfo::gi() {
    // Creation sets only the title and the window size; the widgets stay null until setDetailData
    // runs.
    if (!_instance) _instance = create<UserDetailInfo>();
    return _instance.get();
}

const RunState::Entry UserDetailInfo::runState{RunState::Part::Screens,
                                               [] { _instance = nullptr; }};

void UserDetailInfo::installAsHeaderPopUp() {
    // The forwarder is static because install receives its address; it outlives every popup and
    // holds no state, so installing it again is harmless.
    static DetailHeaderForwarder forwarder;
    IUserDetailInfo::install(&forwarder);
}

void UserDetailInfo::setDetailData(TextField* enTmTxt, TextField* enAllTmTxt, TextField* batTmTxt,
                                   TextField* batAllTmTxt,
                                   const platform::Function& onClickDetail) {
    // The four fields are stored before addPopUpUI because setEnergyBat, called at its end, places
    // them.
    _enTmTxt = enTmTxt;
    _enAllTmTxt = enAllTmTxt;
    _batTmTxt = batTmTxt;
    _batAllTmTxt = batAllTmTxt;
    _onClickDetail = onClickDetail;
    addPopUpUI();
    const auto& user = managers::UserInfo::gi();
    // The setters below write to their fields without a null check, so they may run only after
    // addPopUpUI has built them.
    updataUserName(user.name);
    updataUserLevel(user.level);
    updataUserCard();
    updataUserMoney(user.money);
    updataUserCoin(user.coin);
    updataUserVip(user.vipLevel);
    updataUserEnergy(user.energy);
    updataUserPower(user.power);
}

// The row sprite itself is not moved; its icon and caption carry the offset. A null texture is
// replaced by a transparent 1 x 1 picture, so the row still gets its caption.
platform::Ref<Sprite> UserDetailInfo::getCommUI(engine::textures::Texture* tu,
                                                const std::string& name, int32_t idx) {
    auto row = platform::make<Sprite>();
    platform::Ref<Image> image =
        tu ? platform::make<Image>(tu)
           : platform::make<Image>(engine::textures::Texture::fromColor(1, 1, 0x00000000u).get());
    image->setX(100);
    row->addChild(image.get());
    // At least a line of the font high: a small icon must not cut the caption.
    const int32_t height = std::max(int32_t(image->height()), MIN_ROW_HEIGHT);
    auto caption = text(200, height, name, Global::BASEFONT, 25, 0x482300, true);
    caption->setX(150);
    row->addChild(caption.get());
    // Besides placing the row, this leaves its y in _itemY for the value field built next: idx 2
    // gives 260, idx 3 gives 310, idx 5 gives 410.
    _itemY = int32_t(idx * 50 + 160);
    image->setY(_itemY);
    caption->setY(_itemY);
    return row;
}

void UserDetailInfo::addPopUpUI() {
    BasePopUp::initPopUpUI();
    const auto& lang = tools::Lang::gi();
    const auto row = [&](const char* iconName, const std::string& caption, int32_t idx) {
        return getCommUI(WidgetAssets::getIconUI(iconName).get(), caption, idx);
    };
    // Each widget is built only while its member is null, so a second setDetailData on the same
    // popup reuses the widgets and just writes new values. Later positions derive from _nmTxt at y
    // 100: the level icon stands at y 170 and the level number at y 160.
    if (!_nmTxt) {
        _nmTxt = text(200, 40, lang.getSentence("usertname"), Global::BASEFONT, 25, 0x482300, true);
        _nmTxt->setX(130);
        _nmTxt->setY(100);
    }
    if (!_nameTxt) {
        _nameTxt = text(200, 40, "", Global::NAMEFONT, 26, 0x482300, true);
        _nameTxt->setX(_nmTxt->x() + 120);
        _nameTxt->setY(_nmTxt->y());
    }
    if (!_vipImg) {
        _vipImg = icon("u_vip01");
        _vipImg->setX(420);
        _vipImg->setY(_nmTxt->y() + 10);
        // Hidden until updataUserVip finds a badge picture for the player's level.
        _vipImg->setVisible(false);
    }
    if (!_lvImg) {
        _lvImg = icon("u_bannerLV");
        _lvImg->setX(100);
        _lvImg->setY(_nmTxt->y() + 70);
    }
    if (!_lvTxt) {
        _lvTxt = text(100, 40, "", Global::BASEFONT, 30, WordColours::PAPER_HIGHLIGHT, true);
        _lvTxt->setX(_lvImg->x() + 48);
        _lvTxt->setY(_lvImg->y() - 10);
    }
    // The VIP line's link to the VIP privileges, below the badge.
    if (!_vipLink) {
        _vipLink = gameScene::store::ViewVIPRightPan::makeOpener(0, WordColours::PAPER_HIGHLIGHT);
        _vipLink->setX(_vipImg->x() - 20);
        _vipLink->setY(_lvTxt->y());
    }
    // Each value field must be built directly after its row, since it takes its y from _itemY,
    // which the next getCommUI call overwrites.
    if (!_zhenUI) _zhenUI = row("u_pzhen", lang.getSentence("userteam"), 2);
    if (!_roleNumTxt) {
        _roleNumTxt = value(100, int32_t(_zhenUI->height()));
        _roleNumTxt->setX(270);
        _roleNumTxt->setY(_itemY);
    }
    if (!_daiUI) _daiUI = row("u_banner01", lang.getSentence("usermoney"), 3);
    if (!_moneyTxt) {
        _moneyTxt = value(200, int32_t(_daiUI->height()));
        _moneyTxt->setX(230);
        _moneyTxt->setY(_itemY);
    }
    if (!_coinUI) _coinUI = row("u_banner02", lang.getSentence("usercoin"), 4);
    if (!_coinTxt) {
        _coinTxt = value(200, int32_t(_coinUI->height()));
        _coinTxt->setX(230);
        _coinTxt->setY(_itemY);
    }
    setEnergyBat();
}

void UserDetailInfo::setEnergyBat() {
    const auto& lang = tools::Lang::gi();
    const auto caption = [&](const std::string& words) {
        return text(300, 70, words, Global::BASEFONT, 25, 0x482300, true);
    };
    // Energy uses idx 5 and power idx 7, at y 410 and 510. The skipped idx 6 leaves room for the
    // two-line countdown caption under energy.
    if (!_enUI)
        _enUI = getCommUI(WidgetAssets::getIconUI("u_banner03").get(),
                          lang.getSentence("userstrength"), 5);
    if (!_energyTxt) {
        _energyTxt = value(200, int32_t(_enUI->height()));
        _energyTxt->setX(230);
        _energyTxt->setY(_itemY);
    }
    if (!_txt1) {
        _txt1 = caption(lang.getSentence("strenlang"));
        _txt1->setX(150);
        // The caption starts where the value field ends: with a field 35 high at y 410, it stands
        // at 445 and its two countdowns at 450 and 475.
        _txt1->setY(_energyTxt->y() + _energyTxt->height());
    }
    if (!_batUI)
        _batUI = getCommUI(WidgetAssets::getIconUI("u_banner04").get(),
                           lang.getSentence("userbattle"), 7);
    if (!_batTxt) {
        _batTxt = value(300, int32_t(_batUI->height()));
        _batTxt->setX(230);
        _batTxt->setY(_itemY);
    }
    if (!_txt2) {
        _txt2 = caption(lang.getSentence("batlang"));
        _txt2->setX(150);
        _txt2->setY(_batTxt->y() + _batTxt->height());
    }
    // The header's texts are placed at every opening.
    const std::array<std::pair<TextField*, double>, 4> times{
        {{_enTmTxt.get(), _txt1->y() + 5},
         {_enAllTmTxt.get(), _txt1->y() + 30},
         {_batTmTxt.get(), _txt2->y() + 5},
         {_batAllTmTxt.get(), _txt2->y() + 30}}};
    for (const auto& [tf, y] : times) {
        // A countdown field that was passed as null is skipped, here and in addPopUp.
        if (!tf) continue;
        tf->setX(340);
        tf->setY(y);
    }
}

void UserDetailInfo::addPopUp() {
    BasePopUp::addPopUp();
    platform::testTrace("player detail shown");
    using engine::display::DisplayObject;
    // The children are added in the order listed, with the countdown fields after the captions
    // they stand beside. Adding those four moves them into this popup until giveBackTimes takes
    // them off.
    for (DisplayObject* child : std::initializer_list<DisplayObject*>{
             _nmTxt.get(),      _nameTxt.get(),    _vipImg.get(), _vipLink.get(),
             _lvImg.get(),      _lvTxt.get(),      _zhenUI.get(), _roleNumTxt.get(),
             _daiUI.get(),      _moneyTxt.get(),   _coinUI.get(), _coinTxt.get(),
             _enUI.get(),       _energyTxt.get(),  _txt1.get(),   _enTmTxt.get(),
             _enAllTmTxt.get(), _batUI.get(),      _batTxt.get(), _txt2.get(),
             _batTmTxt.get(),   _batAllTmTxt.get()})
        if (child) addStage(child);
}

void UserDetailInfo::updataUserName(const std::string& userName) {
    _nameTxt->setText(userName);
}

void UserDetailInfo::updataUserLevel(int32_t level) {
    _lvTxt->setText(std::to_string(level));
}

void UserDetailInfo::updataUserCoin(int32_t coin) {
    _coinTxt->setText(std::to_string(coin));
}

void UserDetailInfo::updataUserMoney(int32_t money) {
    _moneyTxt->setText(std::to_string(money));
}

void UserDetailInfo::updataUserVip(int32_t vip) {
    // Only levels with a badge picture show one.
    if (vip <= 0 || vip > MAX_VIP_BADGE) return;
    // The picture names carry two digits: level 7 gives u_vip07 and level 12 gives u_vip12. A
    // level out of range or a missing picture leaves the badge as it was, which is hidden on a
    // newly built popup.
    const std::string name = std::string(vip < 10 ? "u_vip0" : "u_vip") + std::to_string(vip);
    auto texture = WidgetAssets::getIconUI(name);
    if (!texture) return;
    _vipImg->setTexture(texture.get());
    _vipImg->setVisible(true);
}

void UserDetailInfo::updataUserCard() {
    const int32_t placed = managers::FightingTeamManager::gi().cardNum;
    const int32_t empty = managers::BaseManager::gi().getShowAddCard(false);
    // The second number is the filled places plus the open ones: 4 placed and 2 open show 4/6.
    _roleNumTxt->setText(std::to_string(placed) + "/" + std::to_string(placed + empty));
}

void UserDetailInfo::updataUserEnergy(int32_t energy) {
    _energyTxt->setText(std::to_string(energy) + "/" + std::to_string(Const::all_energy));
}

void UserDetailInfo::updataUserPower(int32_t power) {
    _batTxt->setText(std::to_string(power) + "/" + std::to_string(Const::all_power));
}

void UserDetailInfo::goonTime() {
    // Only the background type is set here; the countdown fields are not touched.
    setBgType(BIG);
}

void UserDetailInfo::giveBackTimes() {
    // The loop goes over the addresses of the members so that it can clear them too. A second call
    // then finds nulls and does nothing, which lets onClose and dispose both call it.
    for (auto* tf : {&_enTmTxt, &_enAllTmTxt, &_batTmTxt, &_batAllTmTxt}) {
        // A field that by now has another parent is left there; only one still standing in this
        // popup is taken off, and false keeps it undisposed.
        if (*tf && (*tf)->parent() == _popUp.get()) (*tf)->removeFromParent(false);
        *tf = nullptr;
    }
}

void UserDetailInfo::onClose(bool) {
    // Once either path has finished, a further close returns here. The parameter is ignored: a
    // close disposes the popup in every case.
    if (mGone) return;
    // Clearing _instance and leaving the parent may drop the last references to this object, so
    // self keeps it alive to the end of the method.
    platform::Ref<UserDetailInfo> self(this);
    // Set before the base calls, because they can reach dispose(), which must then leave the
    // instance and the callback to this method.
    mClosing = true;
    // The borrowed fields leave before the base tears the window down, or they would be disposed
    // along with its children.
    giveBackTimes();
    BasePopUp::onClose(true);
    removeFromParent(true);
    if (_instance == this) _instance = nullptr;
    mGone = true;
    // Last: the header stops its countdowns.
    if (const platform::Function done = std::exchange(_onClickDetail, nullptr)) done();
}

void UserDetailInfo::dispose() {
    // Disposed with its layer rather than closed: the header's texts go back all the same, the
    // countdowns stop and the next tap builds a new popup.
    giveBackTimes();
    // The shade and background are shared by every window.
    if (_popBg) _popBg->handBack(this);
    BasePopUp::dispose();
    // During a close the rest belongs to onClose, which runs the callback only after the popup has
    // left its parent.
    if (mClosing) return;
    platform::Ref<UserDetailInfo> self(this);
    if (_instance == this) _instance = nullptr;
    // Makes a later onClose return at once; a repeated dispose finds the callback already emptied.
    mGone = true;
    if (const platform::Function done = std::exchange(_onClickDetail, nullptr)) done();
}

}  // namespace game::ui::baseUI
