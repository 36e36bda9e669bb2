#pragma once

#include <cstdint>
#include <string>

#include "engine/textures/Texture.h"

namespace game::tools {

// Small codes to interface texture names and, for most, to the icon atlas's textures
// (NAssetManager::getIconUI, so each is shared through the texture cache).
class IconManager {
public:
    IconManager() = delete;

    static constexpr int32_t WEAPON = 1;
    static constexpr int32_t ARMOR = 2;
    static constexpr int32_t SKILL = 3;
    static constexpr int32_t SPEED = 4;
    static constexpr int32_t HP = 5;
    static constexpr int32_t LEVEL = 6;

    // 1 "icon_xue", 2 "icon_gong", 3 "icon_fang", 4 "icon_yi", else "u_pqiang".
    static engine::textures::Texture* getPropertyTexture(int32_t code);
    // WEAPON "weaponIcon_S", ARMOR "armorIcon_S", SKILL "skillIcon_S", else null.
    static engine::textures::Texture* getAttributeIcon(int32_t code);
    // The "_XS" icons of codes 1 to 6 ("lv_XS" for LEVEL), else null.
    static engine::textures::Texture* getXSAttributeIcon(int32_t code);
    // 1 "quality_XC", 2 "quality_XB", 3 "quality_XA", else "quality_XS".
    static std::string returnXLQualityString(int32_t quality);
    // "u_scbanner" + the rarity letter.
    static std::string returnQualityString(const std::string& rarity);
};

}  // namespace game::tools
