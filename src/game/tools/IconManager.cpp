/*
 * Turns small codes into texture names and, except in the two methods that return strings, looks
 * the name up in the icon atlas through one helper. Unknown property and quality codes fall back
 * to a default name, but the two attribute lookups give null, so their callers must test the
 * result.
 */
#include "game/tools/IconManager.h"

#include "game/managers/NAssetManager.h"

namespace game::tools {
namespace {

engine::textures::Texture* icon(const char* name) {
    return name ? managers::NAssetManager::getIconUI(name) : nullptr;
}

}  // namespace

engine::textures::Texture* IconManager::getPropertyTexture(int32_t code) {
    switch (code) {
        case 1:
            return icon("icon_xue");
        case 2:
            return icon("icon_gong");
        case 3:
            return icon("icon_fang");
        case 4:
            return icon("icon_yi");
        // Zero and negative codes land here too.
        default:
            return icon("u_pqiang");
    }
}

engine::textures::Texture* IconManager::getAttributeIcon(int32_t code) {
    switch (code) {
        case WEAPON:
            return icon("weaponIcon_S");
        case ARMOR:
            return icon("armorIcon_S");
        case SKILL:
            return icon("skillIcon_S");
        // SPEED, HP and LEVEL have no icon of this size: code 4 gives null here but "speedIcon_XS"
        // from `getXSAttributeIcon`.
        default:
            return nullptr;
    }
}

engine::textures::Texture* IconManager::getXSAttributeIcon(int32_t code) {
    switch (code) {
        case WEAPON:
            return icon("weaponIcon_XS");
        case ARMOR:
            return icon("armorIcon_XS");
        case SKILL:
            return icon("skillIcon_XS");
        case SPEED:
            return icon("speedIcon_XS");
        case HP:
            return icon("hpIcon_XS");
        case LEVEL:
            return icon("lv_XS");
        default:
            return nullptr;
    }
}

std::string IconManager::returnXLQualityString(int32_t quality) {
    switch (quality) {
        case 1:
            return "quality_XC";
        case 2:
            return "quality_XB";
        case 3:
            return "quality_XA";
        default:
            return "quality_XS";
    }
}

// The rarity is appended unchecked: "S" gives "u_scbannerS", and an unknown letter gives a name
// that may match no texture.
std::string IconManager::returnQualityString(const std::string& rarity) {
    return "u_scbanner" + rarity;
}

}  // namespace game::tools
