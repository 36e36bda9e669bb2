/*
 * Shows equipment, a skill or a card in one reusable frame. setVo and setCardVO detach the
 * previous picture, record the kind in _cardType, set the frame and attach that kind's picture
 * widget. For equipment and skills the picture is requested separately, by calling loadItemIcon
 * after setVo; loadIcon serves cards. The picture widgets report back to onLoadOver, which passes
 * the news to the owner's loadOver. A tap is announced as an event first and then, if details are
 * wanted, matched to the current record to pick an info window.
 */
#include "game/items/EquipmentItemIcon.h"

#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/items/CardHeadIcon.h"
#include "game/items/ItemArt.h"
#include "game/managers/TouchManager.h"
#include "game/managers/TouchObject.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"
#include "platform/Trace.h"

namespace game::items {

using platform::make;
using platform::Ref;

EquipmentItemIcon::EquipmentItemIcon(bool hasRarity, bool hasTouch, bool showDetail)
    : _hasRarity(hasRarity), _hasTouch(hasTouch), _showDetail(showDetail) {
    init();
}

EquipmentItemIcon::~EquipmentItemIcon() = default;

void EquipmentItemIcon::init() {
    // Added before anything else, so the frame lies beneath the pictures and marks that follow.
    staticSprite = make<engine::display::Sprite>();
    addChild(staticSprite.get());
    _pan = ItemArt::image(ItemArt::frame("D"), ItemArt::frameName("D"));
    staticSprite->addChild(_pan.get());
    if (_hasTouch) {
        auto to = make<managers::TouchObject>(this);
        // The handler holds the icon weakly, so the touch object does not keep it alive.
        to->click = platform::Function::weak(this, &EquipmentItemIcon::onTouch);
        make<managers::TouchManager>()->add(to.get());
    }
}

void EquipmentItemIcon::setFrame(const std::optional<std::string>& rarity) {
    const std::string letter = ItemArt::rarity(rarity);
    // init has already made _pan with the "D" frame, so there is an image to change. If the atlas
    // lacks the wanted frame, the current one stays.
    ItemArt::retexture(*_pan, ItemArt::frame(letter), ItemArt::frameName(letter));
}

void EquipmentItemIcon::onTouch(engine::events::Event*) {
    // A listener may drop the last reference to the icon, and the members are still read after the
    // dispatch.
    Ref<EquipmentItemIcon> self(this);
    dispatchEventWith(CLICK_PROPS_PAN, false, platform::Value(_voObject.get()));
    if (!_showDetail) return;
    // evo and svo both outlive a change of record, so being non-null does not make one current.
    // After equipment and then a skill, evo is still set but _voObject equals svo, and the skill
    // window opens.
    if (_cardType == 1 && evo && _voObject.get() == evo.get()) {
        showEquipmentDetail();
    } else if (_cardType == 1 && svo && _voObject.get() == svo.get()) {
        showSkillDetail();
    } else if (_cardType == 2 && _cardVO) {
        CardHeadIcon::openCardInfo(_cardVO);
    }
}

void EquipmentItemIcon::showEquipmentDetail() {
    using ui::windows::equipmentInfo::EquipmentInfoWindow;
    // The buttons hold the record, not the icon: each closes the window, then switches.
    const platform::Ref<model::EquipmentVo> record = evo;
    auto* window = EquipmentInfoWindow::gi();
    window->makeAWindow(
        platform::Value(record.get()), 1, "equipupgrade", platform::Function([record] {
            // The window is looked up when the button is pressed, as it may no longer be open by
            // then.
            if (auto* open = EquipmentInfoWindow::current()) open->closeWindow();
            gameScene::SceneController::gi()->gotoEquipStrenScene(platform::Value(record.get()));
        }),
        "onclose", platform::Function([] {
            if (auto* open = EquipmentInfoWindow::current()) open->closeWindow();
        }));
    window->addPopUp();
}

void EquipmentItemIcon::showSkillDetail() {
    using ui::windows::skillInfo::SkillInfoWindow;
    // The captured reference keeps this record alive even if the icon moves to another one. Its
    // belonging is read on the press, not when the window opens.
    const platform::Ref<model::SkillVo> record = svo;
    auto* window = SkillInfoWindow::gi();
    window->makeAWindow(platform::Value(record.get()), 1, "ponderskill",
                        platform::Function([record] {
                            if (auto* open = SkillInfoWindow::current()) open->closeWindow();
                            gameScene::SceneController::gi()->gotoSkillUpgradeScene(
                                platform::Value(record.get()), record->belonging, false);
                        }),
                        "cancel", platform::Function([] {
                            if (auto* open = SkillInfoWindow::current()) open->closeWindow();
                        }));
    window->addPopUp();
}

void EquipmentItemIcon::hidePanAndRarityIcon() {
    // Only the banner is hidden, and the frame stays. changeRariyIcon does not make the banner
    // visible again, so it remains hidden for later records; before a banner exists this has no
    // effect.
    if (_rarity) _rarity->setVisible(false);
}

void EquipmentItemIcon::addIcon(engine::display::DisplayObject* icon) {
    addChild(icon);
}

void EquipmentItemIcon::loadItemIcon() {
    // Compares with the current record, because the widget of the other kind is kept and may still
    // hold an older one.
    if (evo && _voObject.get() == evo.get() && equipIcon) {
        equipIcon->addCardIcon();
    } else if (svo && _voObject.get() == svo.get() && _skillIcon) {
        _skillIcon->addCardIcon();
    }
}

void EquipmentItemIcon::beEqupment() {
    if (!_alEqImg) {
        _alEqImg = ItemArt::image(ui::WidgetAssets::getIconUI("u_yizhuangbei"), "u_yizhuangbei");
        _alEqImg->setX(-20);
        _alEqImg->setY(-20);
    }
    // Added on every call, not just the first, because setVo takes the mark off.
    addChild(_alEqImg.get());
}

void EquipmentItemIcon::removeIcon() {
    // Pictures are only detached, not disposed, so the next record of the same kind can reuse
    // them. The equipped mark is not among them; setVo removes it itself.
    if (equipIcon) equipIcon->removeFromParent();
    if (_skillIcon) _skillIcon->removeFromParent();
    if (_head) _head->removeFromParent();
    if (_allpImg) _allpImg->removeFromParent();
}

void EquipmentItemIcon::setVo(model::IEquipmentVo* value) {
    _cardType = 1;
    _vo = value;
    // _vo is a bare pointer; this reference is what keeps the record alive, so the two must change
    // together.
    _voObject = dynamic_cast<platform::Object*>(value);
    removeIcon();
    if (_alEqImg) _alEqImg->removeFromParent();
    // Null or another kind of record matches neither branch. The pictures are already off by then,
    // while the frame, banner and item name stay as they were.
    if (auto* equipment = dynamic_cast<model::EquipmentVo*>(value)) {
        evo = equipment;
        _itemName = evo->name.value_or("");
        if (!equipIcon) {
            // Built without loading, so that the size and the listener are in place before a
            // cached picture can dispatch LOAD_OVER.
            equipIcon = make<Equipment>(evo.get(), false);
            equipIcon->iconWidth = 100;
            equipIcon->iconHeight = 100;
            equipIcon->addEventListener(
                Equipment::LOAD_OVER,
                platform::Function::weak(this, &EquipmentItemIcon::onLoadOver));
        } else {
            // Only the record is swapped; the old picture stays on the widget until loadItemIcon
            // asks for the new one.
            equipIcon->evo = evo;
        }
        addIcon(equipIcon.get());
        if (_hasRarity) changeRariyIcon(evo.get());
        setFrame(evo->rarity);
        if (_addBtn) _addBtn->setVisible(false);
    } else if (auto* skill = dynamic_cast<model::SkillVo*>(value)) {
        svo = skill;
        _itemName = svo->name.value_or("");
        if (!_skillIcon) {
            // Same order as for equipment: build without loading, set the size, listen, and leave
            // the request to loadItemIcon.
            _skillIcon = make<SkillIcon>(svo.get(), false);
            _skillIcon->iconWidth = 94;
            _skillIcon->iconHeight = 94;
            _skillIcon->addEventListener(
                Equipment::LOAD_OVER,
                platform::Function::weak(this, &EquipmentItemIcon::onLoadOver));
        } else {
            _skillIcon->svo = svo;
        }
        addIcon(_skillIcon.get());
        if (_hasRarity) changeRariyIcon(svo.get());
        setFrame(svo->rarity);
        if (_addBtn) _addBtn->setVisible(false);
    }
}

void EquipmentItemIcon::setCardVO(const Ref<model::CardVo>& card) {
    _cardType = 2;
    _cardVO = card;
    removeIcon();
    if (!card) return;
    // The rarity is looked up from the card's id through a CardInfoVo, not read from the card
    // itself.
    setFrame(model::CardInfoVo(card->cardId).rarity);
    if (!_head) {
        _head = make<CardHead>();
        _head->setX(7);
        _head->setY(7);
        _head->addEventListener(CardHead::LOADER_OVER,
                                platform::Function::weak(this, &EquipmentItemIcon::onLoadOver));
    }
    addIcon(_head.get());
    // The card is handed over last, so an event sent from inside this call would still reach the
    // listener.
    _head->setVo(card);
}

void EquipmentItemIcon::loadIcon(bool isForced) {
    // Does nothing unless a card is the current kind; equipment and skills go through
    // loadItemIcon.
    if (_cardType != 2 || !_head || !_cardVO) return;
    _head->iconWidth = 90;
    _head->iconHeight = 90;
    _head->loadIcon(isForced);
}

void EquipmentItemIcon::onLineUp() {
    if (!_allpImg) {
        _allpImg = ItemArt::image(ui::WidgetAssets::getIconUI("u_yishangzhen"), "u_yishangzhen");
        _allpImg->setX(-20);
        _allpImg->setY(-20);
    }
    // Added again on each call, because removeIcon takes this mark off at every change of record.
    addChild(_allpImg.get());
}

void EquipmentItemIcon::addName() {
    // setVo only stores the name, so an existing label changes when addName is called again
    // afterwards.
    if (!_nameTf) {
        _nameTf =
            make<engine::text::TextField>(160, 35, _itemName, Global::BASEFONT, 25, 0xFFFFFF, true);
        _nameTf->setHAlign("center");
        _nameTf->setX(-30);
        _nameTf->setY(100);
        addChild(_nameTf.get());
    } else {
        _nameTf->setText(_itemName);
    }
}

void EquipmentItemIcon::onLoadOver() {
    // The owner's callback may release the icon, so it is held until the call returns.
    Ref<EquipmentItemIcon> self(this);
    if (loadOver) loadOver();
}

void EquipmentItemIcon::setDefault(bool rarityDef) {
    removeIcon();
    // With false, the slot keeps the frame of its last record.
    if (rarityDef) setFrame("D");
    if (!_addBtn) {
        _addBtn = ItemArt::image(ui::WidgetAssets::getIconUI("u_sadd"), "u_sadd");
        _addBtn->setX(30);
        _addBtn->setY(30);
        addChild(_addBtn.get());
    }
    _addBtn->setVisible(true);
}

void EquipmentItemIcon::changeRariyIcon(model::IEquipmentVo* record) {
    // Stays empty for a record that is neither kind, which ItemArt::rarity turns into "D".
    std::optional<std::string> letter;
    if (auto* equipment = dynamic_cast<model::EquipmentVo*>(record)) letter = equipment->rarity;
    if (auto* skill = dynamic_cast<model::SkillVo*>(record)) letter = skill->rarity;
    const std::string rarity = ItemArt::rarity(letter);
    if (!_rarity) {
        _rarity = ItemArt::image(ItemArt::banner(rarity), ItemArt::bannerName(rarity));
        _rarity->setX(66);
        _rarity->setY(-20);
        addChild(_rarity.get());
    } else {
        ItemArt::retexture(*_rarity, ItemArt::banner(rarity), ItemArt::bannerName(rarity));
    }
}

}  // namespace game::items
