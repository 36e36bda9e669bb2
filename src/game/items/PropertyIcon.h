#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace game::items {

// A small picture of one card property with its plus badge.
class PropertyIcon : public engine::display::Sprite {
public:
    static constexpr int32_t BLOOD = 1;
    static constexpr int32_t WILL = 2;
    static constexpr int32_t DEFENSE = 3;
    static constexpr int32_t ATTACK = 4;

    PropertyIcon();
    PLATFORM_CLASS_NAME("game.items::PropertyIcon")

    // The property an equipment kind raises: weapon ATTACK, armour DEFENSE, adornment BLOOD,
    // else 0.
    static int32_t getEquipType(int32_t type);
    // Any type but the four changes nothing.
    void setPropertyIcon(int32_t type);
    void dispose() override;

    engine::display::Image* iconImg() const { return _iconImg.get(); }
    engine::display::Image* addImg() const { return _addImg.get(); }

private:
    platform::Ref<engine::display::Image> _iconImg;
    platform::Ref<engine::display::Image> _addImg;
};

}  // namespace game::items
