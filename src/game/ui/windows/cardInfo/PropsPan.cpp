/*
 * Draws one slot as an icon, a level badge and a name plate, and turns taps on it into an event.
 * The constructor makes the parts once; setData then switches them between an empty and a filled
 * slot, with the record taken from the caller or from the equipment or skill manager. The slot's
 * type decides which manager is asked and which default name stands on the plate.
 */
#include "game/ui/windows/cardInfo/PropsPan.h"

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/TouchManager.h"
#include "game/managers/TouchObject.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"

namespace game::ui::windows::cardInfo {

PropsPan::PropsPan(int32_t type, bool hasName) : type(type) {
    iconSprite = platform::make<engine::display::Sprite>();
    addChild(iconSprite.get());
    equipmentIcon = platform::make<items::EquipmentItemIcon>(true, false, false);
    iconSprite->addChild(equipmentIcon.get());
    _nameItem = platform::make<items::TextBgItem>(tools::Lang::gi().getBtn("commskill"),
                                                  items::TextBgItem::NAMEBG, 25, 0xFFFFFF, true);
    _nameItem->setBgSize(120);
    _nameItem->setX(-8);
    _nameItem->setY(110);
    // The plate is made even when it is not wanted and only hidden, so the code that sets the name
    // needs no check.
    _nameItem->setVisible(hasName);
    addChild(_nameItem.get());
    // The level badge hangs from the frame's top right corner: the picture's seal, with the
    // name's first character, takes its top left.
    _lvBg = items::ItemArt::image(WidgetAssets::getBgUI("u_levelbgD"), "u_levelbgD");
    // 104 - 50 + 10 = 64, so the 50-wide badge ends at 114, 10 beyond the frame's right edge.
    _lvBg->setX(FRAME_SIZE - LEVEL_BADGE_WIDTH + 10);
    _lvBg->setY(-10);
    addChild(_lvBg.get());
    _lvTxt = platform::make<engine::text::TextField>(LEVEL_BADGE_WIDTH, 30, "", Global::BASEFONT,
                                                     23, 0xFFFFFF, false);
    _lvTxt->setHAlign("center");
    _lvTxt->setX(_lvBg->x());
    _lvTxt->setY(-10);
    addChild(_lvTxt.get());
    auto to = platform::make<managers::TouchObject>(this);
    // Bound weakly, so that the touch handler does not keep the cell alive.
    to->click = platform::Function::weak(this, &PropsPan::onTouch);
    platform::make<managers::TouchManager>()->add(to.get());
}

PropsPan::~PropsPan() = default;

void PropsPan::setData(int32_t id, int32_t typ, platform::Object* eqvo) {
    if (typ >= 0) type = typ;
    // Notes that data was given at all, which is what lets taps through in dispatch; hasEquip
    // tells whether the slot is filled.
    _hasEquip = true;
    // Name and level are reset before the lookup, so an id without a record shows the default name
    // and no level, not those of the former item.
    setDefaultName();
    _lvTxt->setText("");
    if (id < 1) {
        _lvBg->setVisible(false);
        // evo, svo, equipId and the money keep their former values on this path, so a reader has
        // to ask hasEquip first.
        hasEquip = false;
        equipmentIcon->setDefault(true);
        return;
    }
    _lvBg->setVisible(true);
    hasEquip = true;
    model::IEquipmentVo* record = nullptr;
    std::string name, rarity;
    int32_t level = 0;
    // Types from 4 up are equipment, those below are skills.
    if (type >= WEAPON) {
        // A null or a record of another class fails the cast, and the item is then looked up by
        // id.
        auto* given = dynamic_cast<model::EquipmentVo*>(eqvo);
        evo = given ? platform::Ref<model::EquipmentVo>(given)
                    : managers::EquipmentManager::gi().getEquipVo(id);
        if (evo) {
            record = evo.get();
            name = evo->name.value_or("");
            rarity = evo->rarity.value_or("");
            level = evo->level;
            _money = evo->money;
        }
    } else {
        auto* given = dynamic_cast<model::SkillVo*>(eqvo);
        svo = given ? platform::Ref<model::SkillVo>(given)
                    : managers::SkillManager::gi().getSkillVo(id);
        if (svo) {
            record = svo.get();
            name = svo->name.value_or("");
            rarity = svo->rarity.value_or("");
            level = svo->level;
            _money = svo->money;
        }
    }
    if (record) _nameItem->setText(name);
    setPropsLevel(level);
    const std::string plate = "u_levelbg" + items::ItemArt::rarity(rarity);
    items::ItemArt::retexture(*_lvBg, WidgetAssets::getBgUI(plate), plate);
    equipId = id;
    if (record) {
        equipmentIcon->setVo(record);
        equipmentIcon->loadItemIcon();
        equipmentIcon->hidePanAndRarityIcon();
    }
}

// setData empties the text beforehand, so a level of 0 from there leaves the badge without a
// number; a separate call with 0 keeps the number already shown.
void PropsPan::setPropsLevel(int32_t level) {
    if (level > 0) _lvTxt->setText(std::to_string(level));
}

void PropsPan::setDefaultName() {
    auto& lang = tools::Lang::gi();
    switch (type) {
        case WEAPON:
            _nameItem->setText(lang.getSentence("weapon"));
            break;
        case ARMOR:
            _nameItem->setText(lang.getSentence("armor"));
            break;
        case ADORN:
            _nameItem->setText(lang.getSentence("adorn"));
            break;
        default:
            // SKILL1 to SKILL3 and lower values share one caption; a type above ADORN leaves the
            // plate's text as it is.
            if (type <= SKILL3) _nameItem->setText(lang.getBtn("commskill"));
    }
}

void PropsPan::onTouch(engine::events::Event*) {
    dispatch();
}

void PropsPan::dispatch() {
    // A listener may remove the cell while it handles the event, so a reference holds it until the
    // dispatch is over.
    platform::Ref<PropsPan> self(this);
    if (_hasEquip) dispatchEventWith(CLICK_PROPS_PAN, false, platform::Value(this));
}

void PropsPan::onlyShowIcon() {
    _nameItem->setVisible(false);
    _lvTxt->setVisible(false);
}

void PropsPan::dispose() {
    while (iconSprite->numChildren() > 0) iconSprite->removeChildAt(0, true);
    while (numChildren() > 0) removeChildAt(0, true);
    // Runs after both loops have taken the children out and disposed them. The icon's holder is
    // emptied first, since the second loop removes the holder itself.
    Sprite::dispose();
}

}  // namespace game::ui::windows::cardInfo
