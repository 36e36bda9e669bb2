/*
 * Draws a property picture with a badge beside it. The constructor makes both images once, and
 * setPropertyIcon() only swaps their textures, using the names that pictureOf() gives.
 */
#include "game/items/PropertyIcon.h"

#include <string>

#include "game/items/ItemArt.h"
#include "game/model/EquipmentVo.h"
#include "game/ui/WidgetAssets.h"

namespace game::items {

namespace {

// A null result marks a type without a picture; setPropertyIcon() must test for it before building
// a string from it.
const char* pictureOf(int32_t type) {
    switch (type) {
        case PropertyIcon::BLOOD:
            return "icon_xue";
        case PropertyIcon::WILL:
            return "icon_yi";
        case PropertyIcon::DEFENSE:
            return "icon_fang";
        case PropertyIcon::ATTACK:
            return "icon_gong";
        default:
            return nullptr;
    }
}

}  // namespace

PropertyIcon::PropertyIcon() {
    // The blood pair is the starting look, so it stays until a known type is set. The 0 that
    // getEquipType() gives for an unknown kind therefore leaves the current pictures in place.
    _iconImg = ItemArt::image(ui::WidgetAssets::getIconUI("icon_xue"), "icon_xue");
    addChild(_iconImg.get());
    _addImg = ItemArt::image(ui::WidgetAssets::getIconUI("icon_xueadd"), "icon_xueadd");
    _addImg->setX(32);
    _addImg->setY(-5);
    addChild(_addImg.get());
}

int32_t PropertyIcon::getEquipType(int32_t type) {
    switch (type) {
        case model::EquipmentVo::WEAPON:
            return ATTACK;
        case model::EquipmentVo::ARMOR:
            return DEFENSE;
        case model::EquipmentVo::ADORN:
            return BLOOD;
        default:
            return 0;
    }
}

void PropertyIcon::setPropertyIcon(int32_t type) {
    const char* picture = pictureOf(type);
    if (!picture) return;
    // The badge's name is derived from the picture's: WILL gives "icon_yi" and then "icon_yiadd",
    // so a new property needs both textures.
    const std::string badge = std::string(picture) + "add";
    ItemArt::retexture(*_iconImg, ui::WidgetAssets::getIconUI(picture), picture);
    ItemArt::retexture(*_addImg, ui::WidgetAssets::getIconUI(badge), badge);
}

void PropertyIcon::dispose() {
    while (numChildren() > 0) removeChildAt(0, true);
    Sprite::dispose();
}

}  // namespace game::items
