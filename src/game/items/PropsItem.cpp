/*
 * Fills a slot from a record whose class decides the picture widget. setData() picks or makes that
 * widget, hangs it in _iconSprite and listens for its load, but starts no load; loadItemIcon()
 * does that and so has to come after it. When the picture arrives, onLoadOver() sizes it and calls
 * loadOverFun. The three widgets are kept between records, and _itemIcon points at the one on show
 * or is null for an empty slot.
 */
#include "game/items/PropsItem.h"

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/managers/TouchManager.h"
#include "game/managers/TouchObject.h"
#include "game/model/EquipmentVo.h"
#include "game/model/ItemVo.h"
#include "game/model/SkillVo.h"
#include "game/ui/WidgetAssets.h"

namespace game::items {

using platform::make;
using platform::Ref;

PropsItem::PropsItem(bool hasClick) {
    _pan = ItemArt::image(ItemArt::frame("D"), ItemArt::frameName("D"));
    addChild(_pan.get());
    _addImg = ItemArt::image(ui::WidgetAssets::getIconUI("u_sadd"), "u_sadd");
    _addImg->setX(30);
    _addImg->setY(30);
    addChild(_addImg.get());
    _iconSprite = make<engine::display::Sprite>();
    addChild(_iconSprite.get());
    _numBg = ItemArt::image(ui::WidgetAssets::getIconUI("icon_numbg"), "icon_numbg");
    _numBg->setX(75);
    _numBg->setY(-13);
    // Plate and text start hidden and stay so until addItemNum() gets 1 or more.
    _numBg->setVisible(false);
    addChild(_numBg.get());
    _numTf = make<engine::text::TextField>(46, 46, "", Global::BASEFONT, 25, 0xFFFFFF, false);
    _numTf->setVisible(false);
    addChild(_numTf.get());
    if (hasClick) {
        auto to = make<managers::TouchObject>(this);
        to->click = platform::Function::weak(this, &PropsItem::onTouch);
        make<managers::TouchManager>()->add(to.get());
    }
}

PropsItem::~PropsItem() = default;

void PropsItem::onTouch(engine::events::Event*) {
    Ref<PropsItem> self(this);
    // An empty slot reports taps too, so listeners must expect a null record.
    dispatchEventWith(CLICK_ITEM, false, platform::Value(_itemVO.get()));
}

void PropsItem::setFrame(const std::optional<std::string>& rarity) {
    const std::string letter = ItemArt::rarity(rarity);
    ItemArt::retexture(*_pan, ItemArt::frame(letter), ItemArt::frameName(letter));
}

// Detaches the widget without disposing it, because _props, _equipment or _skill still holds it
// for reuse. The listener is removed through a newly built weak function, which relies on two of
// these for the same object and method comparing equal.
void PropsItem::takeIconOff() {
    if (!_itemIcon) return;
    _itemIcon->removeEventListener(PropsIcon::LOAD_OVER,
                                   platform::Function::weak(this, &PropsItem::onLoadOver));
    _itemIcon->removeFromParent();
    _itemIcon = nullptr;
}

void PropsItem::setData(const Ref<platform::Object>& itemVO) {
    _itemVO = itemVO;
    // Must run while _itemIcon still points at the old widget; otherwise that widget would stay on
    // screen with its listener attached.
    takeIconOff();
    auto* item = dynamic_cast<model::ItemVo*>(itemVO.get());
    auto* equipment = dynamic_cast<model::EquipmentVo*>(itemVO.get());
    auto* skill = dynamic_cast<model::SkillVo*>(itemVO.get());
    if (!item && !equipment && !skill) {
        setFrame("D");
        _addImg->setVisible(true);
        return;
    }
    _addImg->setVisible(false);
    if (item) {
        // A positive itemId wins and id is the fallback: itemId 0 with id 7 gives 7.
        const int32_t number = item->itemId > 0 ? item->itemId : item->id;
        if (!_props) {
            // Built with false so that no picture loads before the LOAD_OVER listener is added
            // below.
            _props = make<PropsIcon>(number, false);
        } else {
            _props->setItemId(number);
        }
        _itemIcon = _props;
    } else if (equipment) {
        if (!_equipment) {
            _equipment = make<Equipment>(equipment, false);
        } else {
            _equipment->evo = equipment;
        }
        _itemIcon = _equipment;
        setFrame(equipment->rarity);
    } else {
        if (!_skill) {
            _skill = make<SkillIcon>(skill, false);
        } else {
            _skill->svo = skill;
        }
        _itemIcon = _skill;
        setFrame(skill->rarity);
    }
    _iconSprite->addChild(_itemIcon.get());
    _itemIcon->addEventListener(PropsIcon::LOAD_OVER,
                                platform::Function::weak(this, &PropsItem::onLoadOver));
    // A widget without a picture has no size to stretch: it only takes scale 1.
    _itemIcon->setScaleX(1);
    _itemIcon->setScaleY(1);
    // A reused widget may still carry its previous picture and so have a width; a new one gets its
    // size in onLoadOver().
    if (_itemIcon->width() > 0) {
        _itemIcon->setWidth(SIZE);
        _itemIcon->setHeight(SIZE);
    }
}

void PropsItem::loadItemIcon() {
    // The test of _props before the comparison matters: in an empty slot both pointers can be
    // null, and null equal to null would lead to a call through a null pointer.
    if (_props && _itemIcon.get() == _props.get()) {
        _props->addCardIcon();
    } else if (_equipment && _itemIcon.get() == _equipment.get()) {
        _equipment->addCardIcon();
    } else if (_skill && _itemIcon.get() == _skill.get()) {
        _skill->addCardIcon();
    }
}

void PropsItem::onLoadOver() {
    Ref<PropsItem> self(this);
    if (!_itemIcon) return;
    // The listener is good for one load. Calling loadItemIcon() again without a new setData() does
    // not call loadOverFun a second time.
    _itemIcon->removeEventListener(PropsIcon::LOAD_OVER,
                                   platform::Function::weak(this, &PropsItem::onLoadOver));
    _itemIcon->setWidth(SIZE);
    _itemIcon->setHeight(SIZE);
    if (loadOverFun) loadOverFun();
}

void PropsItem::addItemNum(int32_t num) {
    const bool shown = num >= 1;
    // The text is set before the plate is fitted, since the fit works on both. When hiding, the
    // old text is left in place.
    if (shown) {
        _numTf->setText(std::to_string(num));
        ItemArt::fitCountPlate(*_numBg, *_numTf);
    }
    _numBg->setVisible(shown);
    _numTf->setVisible(shown);
}

void PropsItem::dispose() {
    // Takes the shown widget out of the tree first, so the child loop below does not dispose it
    // again. The widgets of the other kinds are not children at all, hence the explicit loop over
    // all three, any of which may be null.
    takeIconOff();
    for (engine::display::Sprite* widget : {static_cast<engine::display::Sprite*>(_props.get()),
                                            static_cast<engine::display::Sprite*>(_equipment.get()),
                                            static_cast<engine::display::Sprite*>(_skill.get())}) {
        if (widget) widget->dispose();
    }
    while (numChildren() > 0) removeChildAt(0, true);
    Sprite::dispose();
}

}  // namespace game::items
