/*
 * Lays out the level-up window and writes the new level's figures into it. initPopUpUI creates the
 * fields and plates, and it must have run before openPopUp or setUpgradePan, which use them
 * unchecked. openPopUp takes the rewards from the reply but the level and limits from the game's
 * own state, so that state has to be up to date first. destory ends the popup and clears the
 * static instance, after which gi() creates another.
 */
#include "game/ui/baseUI/UserUpgradePan.h"

#include <string>

#include "game/Const.h"
#include "game/Global.h"
#include "game/managers/BaseManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/baseUI/IUserUpgradePan.h"

namespace game::ui::baseUI {

namespace {

using engine::text::TextField;
using items::TextBgItem;

platform::Ref<TextField> label(int32_t width, int32_t height, const std::string& text, int32_t size,
                               uint32_t color, const char* align) {
    auto tf = platform::make<TextField>(width, height, text, Global::BASEFONT, size, color, true);
    tf->setHAlign(align);
    return tf;
}

platform::Ref<TextBgItem> plate(int32_t type, const std::string& text) {
    return platform::make<TextBgItem>(text, type, 25, 0xFFFFFF, true);
}

// An amount of the reply's "receive": an integer, 0 when it is missing or no number.
std::string amount(const platform::Json& data, const char* key) {
    const auto* receive = tools::Record::member(data, "receive");
    return std::to_string(receive ? tools::Record::countField(*receive, key) : 0);
}

// The header's level-up popup: each call reaches the popup of the moment.
class UpgradeHeaderForwarder : public IUserUpgradePan {
public:
    void openPopUp(const platform::Json& data) override { UserUpgradePan::gi()->openPopUp(data); }
    void setUpgradePan() override { UserUpgradePan::gi()->setUpgradePan(); }
    void addPopUp() override { UserUpgradePan::gi()->addPopUp(); }
};

}  // namespace

UserUpgradePan::UserUpgradePan() : BasePopUp("") {}

UserUpgradePan* UserUpgradePan::gi() {
    if (!instance) instance = create<UserUpgradePan>();
    return instance.get();
}

const RunState::Entry UserUpgradePan::runState{RunState::Part::Screens, [] { instance = nullptr; }};

void UserUpgradePan::installAsHeaderPopUp() {
    // Static because install receives its address; it looks up gi() at each call and so never
    // holds on to a closed popup.
    static UpgradeHeaderForwarder forwarder;
    IUserUpgradePan::install(&forwarder);
}

void UserUpgradePan::initPopUpUI() {
    BasePopUp::initPopUpUI();
    const auto& lang = tools::Lang::gi();
    _msgTf = label(400, 45, lang.getSentence("contemupgrede"), 30, 0x492100, "left");
    _msgTf->setX(100);
    _msgTf->setY(100);
    addStage(_msgTf.get());
    _levelTf = label(100, 50, "", 30, 0x492100, "left");
    _levelTf->setX(460);
    _levelTf->setY(100);
    addStage(_levelTf.get());

    // Three facts of the new level: a right-aligned label and its plate beside it.
    const auto fact = [&](platform::Ref<TextField>& tf, platform::Ref<TextBgItem>& item,
                          const std::string& words, const std::string& text, double y) {
        tf = label(300, 35, words, 25, 0x000000, "right");
        tf->setX(50);
        tf->setY(y);
        addStage(tf.get());
        item = plate(TextBgItem::SMALL, text);
        item->setX(tf->x() + 300);
        item->setY(y);
        addStage(item.get());
    };
    // Each fact takes its y from the label before it, so the order of these calls matters: with
    // _msgTf at 100 they stand at 170, 230 and 290, the award line at 350 and the reward plates at
    // 410.
    fact(_manTf, _manItem, lang.getSentence("canmembernum"), "", _msgTf->y() + 70);
    fact(_enerTf, _enerItem, lang.getSentence("energymax"), std::to_string(Const::all_energy),
         _manTf->y() + 60);
    fact(_atkTf, _atkItem, lang.getSentence("willmax"), std::to_string(Const::all_power),
         _enerTf->y() + 60);

    _awardTf =
        label(int32_t(contentWidth), 40, lang.getSentence("rewardupgrade"), 30, 0x492100, "center");
    _awardTf->setY(_atkTf->y() + 60);
    addStage(_awardTf.get());
    _moneyItem = plate(TextBgItem::MIDDLE, "0");
    _moneyItem->addIcon(TextBgItem::IMONEY, -10, 0);
    _moneyItem->setX(150);
    _moneyItem->setY(_awardTf->y() + 60);
    addStage(_moneyItem.get());
    _coinItem = plate(TextBgItem::MIDDLE, "0");
    _coinItem->addIcon(TextBgItem::ICOIN, -10, 0);
    _coinItem->setX(350);
    _coinItem->setY(_moneyItem->y());
    addStage(_coinItem.get());

    // Measured from the content height: a height of 500 and a button 60 high give y 410.
    // setUpgradePan repeats this because it changes the window type.
    _closeBtnb->setY(contentHight - _closeBtnb->height() - 30);
}

void UserUpgradePan::openPopUp(const platform::Json& data) {
    _levelTf->setText(std::to_string(managers::UserInfo::gi().level));
    _manItem->setText(std::to_string(managers::BaseManager::gi().getCurrLvCardNum()));
    // The two maxima were already written when the window was built; they are written again so
    // that the plates show the values at the time of this call.
    _enerItem->setText(std::to_string(Const::all_energy));
    _atkItem->setText(std::to_string(Const::all_power));
    _moneyItem->setText(amount(data, "money"));
    _coinItem->setText(amount(data, "coin"));
}

void UserUpgradePan::setUpgradePan() {
    // The type is set before the button is placed, since the placement reads contentHight.
    setPopUpType("", SMALL);
    // The close button stands 30 above the bottom of the small window.
    _closeBtnb->setY(contentHight - _closeBtnb->height() - 30);
}

void UserUpgradePan::destory(bool) {
    // Keeps the object alive while leaving the parent and clearing the instance drop references to
    // it. The parameter is ignored; the popup is disposed in every case.
    platform::Ref<UserUpgradePan> self(this);
    BasePopUp::destory(true);
    removeFromParent(true);
    // Clears the pointer only while it still refers to this popup, so a successor would be kept.
    if (instance == this) instance = nullptr;
}

}  // namespace game::ui::baseUI
