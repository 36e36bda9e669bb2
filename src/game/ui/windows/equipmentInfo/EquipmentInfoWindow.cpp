/*
 * Shows one piece of equipment or one skill in a shared window, with picture, name, level, rarity,
 * price, description and up to two buttons. The filling steps read the record through member, so
 * they need not know its class for most values. Views are made on first need and refilled later,
 * and many are placed from views made earlier, so the steps have to keep the order in makeAWindow.
 * The record is also kept in a static, from which an installed hook tells other code the id of the
 * selected piece.
 */
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"

#include <algorithm>

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/managers/StandIns.h"
#include "game/model/EquipmentVo.h"
#include "game/model/SkillVo.h"
#include "game/tools/Lang.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/placeTwoButtons.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"
#include "game/ui/windows/windowCaption.h"
#include "platform/Convert.h"
#include "platform/ownProperty.h"

namespace game::ui::windows::equipmentInfo {

namespace {

// A missing text stays apart from an empty one: it becomes a value without content, the same
// answer member gives for a key that a typed record does not have.
platform::Value optionalText(const std::optional<std::string>& value) {
    return value ? platform::Value(*value) : platform::Value();
}

}  // namespace

EquipmentInfoWindow::EquipmentInfoWindow() : ReelWindow("", true) {}

EquipmentInfoWindow::~EquipmentInfoWindow() = default;

// A closed window has already given up the instance, so the next call makes a new one.
EquipmentInfoWindow* EquipmentInfoWindow::gi() {
    if (!instance) instance = create<EquipmentInfoWindow>();
    return instance.get();
}

const RunState::Entry EquipmentInfoWindow::runState{RunState::Part::Screens, [] {
                                                        if (instance) instance->destory(true);
                                                        instance = nullptr;
                                                        // The statics outlive the window and have to be put
                                                        // back separately. With the selection emptied, the
                                                        // equipment hook gives no id until a window is
                                                        // opened again.
                                                        EQUIP_TYPE = 0;
                                                        SELECT_PROPSVO = platform::Value();
                                                    }};

// Fills two hooks with functions that read the selection when they are called, not when they are
// installed, so they follow later openings. The skill id comes from the skill window's own
// selection and not from the record shown here.
void EquipmentInfoWindow::install() {
    managers::StandIns::equipSelectPropsId = []() -> std::optional<int32_t> {
        // A skill or a plain value shown in this window is no EquipmentVo, so the hook then
        // answers with no id.
        if (auto* equipment = SELECT_PROPSVO.as<model::EquipmentVo>()) return equipment->id;
        return std::nullopt;
    };
    managers::StandIns::skillSelectPropsId = []() -> std::optional<int32_t> {
        if (auto* skill = skillInfo::SkillInfoWindow::SELECT_PROPSVO.as<model::SkillVo>())
            return skill->id;
        return std::nullopt;
    };
}

// Makes the picture frame from which the name, icon, level box and rarity banner are placed, so it
// has to run before makeAWindow.
void EquipmentInfoWindow::constructed() {
    _contBg = items::ItemArt::image(UItextureAtlas->getTexture("pop_contentbg2"), "pop_contentbg2");
    content->addChild(_contBg.get());
    // Centres the frame on the left panel: with a panel 200 wide and a frame 140 wide it starts
    // (200 - 140) / 2 = 30 from the panel's left.
    _contBg->setX(_leftBg->x() + (_leftBg->width() - _contBg->width()) / 2);
    _contBg->setY(160);
}

platform::Ref<engine::text::TextField> EquipmentInfoWindow::text(int32_t width, int32_t height,
                                                                 const std::string& value,
                                                                 int32_t size, uint32_t color,
                                                                 bool bold, const char* align) {
    auto field = platform::make<engine::text::TextField>(width, height, value, Global::BASEFONT,
                                                         size, color, bold);
    field->setHAlign(align);
    return field;
}

// Gives three kinds of data one way to be read. An equipment and a skill each answer a fixed list
// of keys and give an empty value for others, such as "improve" of a skill or "attr" of an
// equipment. Data of neither class is asked for its own property of that name. A new field of a
// record class has to be added here before the window can show it.
platform::Value EquipmentInfoWindow::member(std::string_view key) const {
    if (auto* equipment = _vo.as<model::EquipmentVo>()) {
        if (key == "name") return optionalText(equipment->name);
        if (key == "description") return optionalText(equipment->description);
        if (key == "rarity") return optionalText(equipment->rarity);
        if (key == "level") return equipment->level;
        if (key == "money") return equipment->money;
        if (key == "salePrice") return equipment->salePrice;
        if (key == "type") return equipment->type;
        if (key == "improve") return equipment->improve;
        return platform::Value();
    }
    if (auto* skill = _vo.as<model::SkillVo>()) {
        if (key == "name") return optionalText(skill->name);
        if (key == "description") return optionalText(skill->description);
        if (key == "rarity") return optionalText(skill->rarity);
        if (key == "level") return skill->level;
        if (key == "money") return skill->money;
        if (key == "type") return skill->type;
        if (key == "attr") return skill->attr;
        if (key == "property") return skill->property;
        return platform::Value();
    }
    return platform::ownProperty(_vo, key);
}

// The check comes before the conversion, so a missing member shows as nothing.
std::string EquipmentInfoWindow::memberText(std::string_view key) const {
    const platform::Value value = member(key);
    return value.isNullish() ? std::string() : platform::toString(value);
}

void EquipmentInfoWindow::makeAWindow(const platform::Value& data, int32_t,
                                      const std::string& leftBtnName,
                                      platform::Function leftBtnFunc,
                                      const std::string& rightBtnName,
                                      platform::Function rightBtnFunc) {
    // Closing or destroying the window does not clear this, so the selection lasts until the next
    // opening or the reset.
    SELECT_PROPSVO = data;
    // Set before the first text is filled, because member and memberText read from _vo and not
    // from the argument.
    _vo = data;
    if (!_nameTf) {
        // The line ends where the rarity banner starts (at the picture frame's corner), so a
        // long name never runs under it.
        const double nameWidth =
            std::min(_leftBg->width(), _contBg->x() + _contBg->width() - 20 - _leftBg->x());
        // The frame is centred, so with a panel 200 wide and a frame 140 wide the banner starts at
        // 30 + 140 - 20 = 150 from the panel's left, and the name gets 150 instead of 200.
        _nameTf = text(platform::toInt32(nameWidth), 40, "", 30, 0x000000, true, "center");
        _nameTf->setX(_leftBg->x());
        _nameTf->setY(_leftBg->y() + 10);
        content->addChild(_nameTf.get());
    }
    _nameTf->setText(memberText("name"));
    if (!_iconSpr) {
        // The icon's holder joins the content before the level box and the banner are made, so
        // both are drawn over the picture.
        _iconSpr = platform::make<engine::display::Sprite>();
        content->addChild(_iconSpr.get());
    }
    _leftBtnName = leftBtnName;
    _leftBtnFunc = std::move(leftBtnFunc);
    _rightBtnName = rightBtnName;
    _rightBtnFunc = std::move(rightBtnFunc);
    // The icon comes first, then the left side, the right side and the buttons, which read the
    // names and callbacks stored just above.
    setVo(data);
    setLeftInfo();
    setRightInfo();
    setButtons();
}

// Picks title and icon by the record's class. Data of neither class changes neither of them,
// though its texts are still filled by the other steps.
void EquipmentInfoWindow::setVo(const platform::Value& data) {
    // The icon is drawn as a square, 10 smaller than the frame's width: 130 for a frame 140 wide.
    const double side = _contBg->width() - 10;
    if (auto* equipment = data.as<model::EquipmentVo>()) {
        setPopUpType(tools::Lang::gi().getUI("userequip"), BIG);
        if (!_equipIcon) {
            _equipIcon = platform::make<items::Equipment>(equipment, true);
            _iconSpr->addChild(_equipIcon.get());
            _equipIcon->setX(_contBg->x() + 2);
            _equipIcon->setY(_contBg->y() + 5);
            _equipIcon->setWidth(side);
            _equipIcon->setHeight(side);
        } else {
            // The constructor took the record on first use; a reused icon gets it through its
            // field, and addCardIcon has to follow for the picture to change.
            _equipIcon->evo = equipment;
            _equipIcon->addCardIcon();
        }
    } else if (auto* skill = data.as<model::SkillVo>()) {
        setPopUpType(tools::Lang::gi().getUI("userskill"), BIG);
        if (!_skillIcon) {
            _skillIcon = platform::make<items::SkillIcon>(skill, true);
            _iconSpr->addChild(_skillIcon.get());
            _skillIcon->setX(_contBg->x());
            _skillIcon->setY(_contBg->y());
            _skillIcon->setWidth(side);
            _skillIcon->setHeight(side);
        } else {
            // The same two steps as for the equipment icon: first the record, then the picture.
            _skillIcon->svo = skill;
            _skillIcon->addCardIcon();
        }
    }
}

void EquipmentInfoWindow::setLeftInfo() {
    if (!_levelBg) {
        _levelBg = items::ItemArt::image(MainPage::getMainTexture("u_levelbox"), "u_levelbox");
        _levelBg->setX(_contBg->x() - 10);
        _levelBg->setY(_contBg->y() + _contBg->height() - 40);
        content->addChild(_levelBg.get());
    }
    const std::string level =
        tools::Lang::gi().getSentence("level") + std::to_string(platform::toInt32(member("level")));
    if (!_levelTf) {
        _levelTf = text(platform::toInt32(_levelBg->width()), platform::toInt32(_levelBg->height()),
                        level, 30, 0x000000, false, "center");
        // Shrinks the text when caption and number together are too long for the box.
        _levelTf->setAutoScale(true);
        _levelTf->setX(_levelBg->x() - 8);
        _levelTf->setY(_levelBg->y());
        content->addChild(_levelTf.get());
    } else {
        _levelTf->setText(level);
    }
    const std::string rarity = memberText("rarity");
    auto banner = items::ItemArt::banner(rarity);
    if (!_rarityIcon) {
        _rarityIcon = items::ItemArt::image(banner, items::ItemArt::bannerName(rarity));
        // The same corner, 20 in from the frame's right edge, limits the name's width in
        // makeAWindow, so the two offsets have to change together.
        _rarityIcon->setX(_contBg->x() + _contBg->width() - 20);
        _rarityIcon->setY(_contBg->y() - 20);
        content->addChild(_rarityIcon.get());
    } else {
        // Only the texture changes, so the banner keeps the place it got when it was made.
        items::ItemArt::retexture(*_rarityIcon, banner, items::ItemArt::bannerName(rarity));
    }
    // Comes last because the property icon is placed below the level box made above.
    setProperty();
}

void EquipmentInfoWindow::setProperty() {
    if (!_iconItem) {
        // Below the level box, under the picture's left edge: beside the box the value ran
        // onto the panel's right rim.
        _iconItem = platform::make<items::PropertyIcon>();
        _iconItem->setX(_contBg->x());
        _iconItem->setY(_levelBg->y() + _levelBg->height() + 8);
        content->addChild(_iconItem.get());
    }
    _iconItem->setPropertyIcon(
        items::PropertyIcon::getEquipType(platform::toInt32(member("type"))));
    // An equipment's improve value is an integer; a record without one shows nothing.
    const platform::Value improve = member("improve");
    // An improve of 0 is still shown as "0"; only a missing value, as for a skill, gives the empty
    // text.
    const std::string value =
        improve.isNullish() ? std::string() : std::to_string(platform::toInt32(improve));
    if (!_proTf) {
        _proTf = text(100, platform::toInt32(_iconItem->height()), value, 25, 0x71401F, false);
        // After the icon and its plus badge, which reaches 80 from the icon's left.
        _proTf->setX(_iconItem->x() + _iconItem->width() + 6);
        // The field is as high as the icon and starts at the same y, so the two share one line.
        _proTf->setY(_iconItem->y());
        content->addChild(_proTf.get());
    } else {
        _proTf->setText(value);
    }
}

void EquipmentInfoWindow::setRightInfo() {
    auto& lang = tools::Lang::gi();
    if (!_prTf) {
        // No route sells a skill: its line names the skill's worth, a piece's what a sale pays.
        const std::string caption = _vo.as<model::EquipmentVo>() ? lang.getSentence("slefprice")
                                                                 : lang.getSentence("skillworth");
        _prTf = text(100, 35, caption, 25, 0xFFFFFF, true);
        _prTf->setX(_rightBg->x() + 15);
        // The line is 35 high and starts 50 above the panel's lower edge, so it ends 15 above that
        // edge.
        _prTf->setY(_rightBg->y() + _rightBg->height() - 50);
        content->addChild(_prTf.get());
        // Caption, image and heading are made in one step, so a set _prTf means that _silver and
        // _msgInfo are there too; the price and the description below are placed from them.
        _silver = items::ItemArt::image(WidgetAssets::getIconUI("u_banner01"), "u_banner01");
        _silver->setX(_prTf->x() + 55);
        _silver->setY(_prTf->y());
        content->addChild(_silver.get());
        _msgInfo = text(200, 40, lang.getSentence("discription"), 25, 0xFFFFFF, true);
        _msgInfo->setX(_prTf->x());
        _msgInfo->setY(_rightBg->y() + 6);
        content->addChild(_msgInfo.get());
    }
    // The line says what a sale pays: a piece's sale price, which grows with strengthening
    // apart from its worth ("money").
    const platform::Value money =
        _vo.as<model::EquipmentVo>() ? member("salePrice") : member("money");
    // A price of 0 is shown as "0", while a record without a price leaves the line empty.
    const std::string price =
        money.isNullish() ? std::string() : std::to_string(platform::toInt32(money));
    if (!_priceTf) {
        _priceTf = text(200, 35, price, 25, 0xFFFF00, false);
        // The number starts 55 + 40 = 95 from the caption's left.
        _priceTf->setX(_silver->x() + 40);
        _priceTf->setY(_prTf->y());
        content->addChild(_priceTf.get());
    } else {
        _priceTf->setText(price);
    }
    if (!_discription) {
        // The heading stands 6 below the panel's top and the description 36 below the heading, so
        // the text starts at 42 and its 260-high block ends at 302.
        _discription = text(155, 260, memberText("description"), 22, 0xEBD5A3, false);
        // Keeps a short description right under its heading within the high block.
        _discription->setVAlign("top");
        _discription->setX(_msgInfo->x() + 10);
        // Below the heading's characters, which reach 33 down its 40-high line.
        _discription->setY(_msgInfo->y() + 36);
        content->addChild(_discription.get());
    } else {
        _discription->setText(memberText("description"));
    }
}

// Refreshes one button without placing it. A button needs both a name and a callback to be shown;
// with one of them missing it is hidden, not removed, and its slot keeps it for a later opening.
void EquipmentInfoWindow::button(platform::Ref<button::GreenBigButton>& slot,
                                 const std::string& name, const platform::Function& func,
                                 void (EquipmentInfoWindow::*press)()) {
    if (name.empty() || !func) {
        // An earlier opening's button is not offered for this record.
        if (slot) slot->setVisible(false);
        // A slot that was never needed stays null, so setButtons has to check for that as well as
        // for a hidden button.
        return;
    }
    if (!slot) {
        // The handler calls a member that reads the stored callback at the press, so a reused
        // button needs only a new caption. It is weak, as the window itself owns the button.
        slot = platform::make<button::GreenBigButton>(platform::Function::weak(this, press));
        content->addChild(slot.get());
    }
    slot->setText(windowCaption(name));
    // Brings back a button that an earlier opening had hidden.
    slot->setVisible(true);
}

void EquipmentInfoWindow::onLeftBtn() {
    // A copy: the callback may open the window again and replace it.
    const platform::Function callback = _leftBtnFunc;
    // Holds the window until the callback returns, as the callback may close it.
    platform::Ref<EquipmentInfoWindow> self(this);
    if (callback) callback();
}

void EquipmentInfoWindow::onRightBtn() {
    // Copied and guarded for the same reasons as in onLeftBtn.
    const platform::Function callback = _rightBtnFunc;
    platform::Ref<EquipmentInfoWindow> self(this);
    if (callback) callback();
}

void EquipmentInfoWindow::setButtons() {
    setCloseBtnVis(false);
    // Both buttons are brought up to date before either is placed, because the places depend on
    // whether one or two are shown.
    button(_leftBtn, _leftBtnName, _leftBtnFunc, &EquipmentInfoWindow::onLeftBtn);
    button(_rightBtn, _rightBtnName, _rightBtnFunc, &EquipmentInfoWindow::onRightBtn);
    // Each button stands in its own place of the pair (placed by the drawn widths), alone or
    // not; a lone one takes the place it would have beside a button of its own width.
    const double y = contentHight - 130;
    // From here on a null pointer stands for a button that was never made or is hidden.
    auto* left = _leftBtn && _leftBtn->visible() ? _leftBtn.get() : nullptr;
    auto* right = _rightBtn && _rightBtn->visible() ? _rightBtn.get() : nullptr;
    if (left && right) {
        placeTwoButtons(left, right, contentWidth);
    } else if (left) {
        left->setX(twoButtonMargin(contentWidth, left->width(), left->width()));
    } else if (right) {
        // Mirrors the left case from the other edge: with a content 600 wide, a button 200 wide
        // and a margin of 50, it starts at 600 - 200 - 50 = 350.
        right->setX(contentWidth - right->width() -
                    twoButtonMargin(contentWidth, right->width(), right->width()));
    }
    if (left) left->setY(y);
    if (right) right->setY(y);
}

// Clears the instance only while it is this window, so a newer one opened by a close callback is
// not lost.
void EquipmentInfoWindow::forget() {
    if (instance.get() == this) instance = nullptr;
}

void EquipmentInfoWindow::onClose(bool) {
    // forget may drop the last other reference, so this one keeps the window alive through the
    // callback and the base class's close.
    platform::Ref<EquipmentInfoWindow> self(this);
    // Forgotten first: a close callback that opens the window again gets a new one.
    forget();
    if (onWindowClose) {
        // A copy, since the callback may replace onWindowClose while it runs.
        const platform::Function callback = onWindowClose;
        callback(true);
    }
    ReelWindow::onClose(false);
}

void EquipmentInfoWindow::destory(bool) {
    platform::Ref<EquipmentInfoWindow> self(this);
    // The holder exists only once makeAWindow has run, so a window that was made but not yet
    // filled has none. Its icons are taken out and disposed before the base class destroys the
    // rest.
    if (_iconSpr)
        while (_iconSpr->numChildren() > 0) _iconSpr->removeChildAt(0, true);
    ReelWindow::destory(true);
    // After a normal close the instance is already given up, and this changes nothing; it matters
    // when destory is called directly, as the reset does.
    forget();
}

}  // namespace game::ui::windows::equipmentInfo
