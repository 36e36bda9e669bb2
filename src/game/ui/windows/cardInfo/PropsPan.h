#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "game/items/EquipmentItemIcon.h"
#include "game/items/TextBgItem.h"
#include "game/model/EquipmentVo.h"
#include "game/model/SkillVo.h"

namespace game::ui::windows::cardInfo {

// The cell of one skill or equipment slot of a card: the item's icon, a level plate in the
// item's rarity and a name plate (the slot's default name while empty). Taps are reported as
// "clickPropsPan" with the cell once it has been given data, also for an empty slot.
class PropsPan : public engine::display::Sprite {
public:
    static constexpr int32_t SKILL1 = 1;
    static constexpr int32_t SKILL2 = 2;
    static constexpr int32_t SKILL3 = 3;
    static constexpr int32_t WEAPON = 4;
    static constexpr int32_t ARMOR = 5;
    static constexpr int32_t ADORN = 6;
    static constexpr const char* CLICK_PROPS_PAN = "clickPropsPan";
    // The icon's rarity frame and the level badge.
    static constexpr int32_t FRAME_SIZE = 104;
    static constexpr int32_t LEVEL_BADGE_WIDTH = 50;

    explicit PropsPan(int32_t type, bool hasName = true);
    ~PropsPan() override;
    PLATFORM_CLASS_NAME("game.ui.windows.cardInfo::PropsPan")

    // Shows the item of that id (below 1: the empty slot). typ >= 0 changes the slot's kind;
    // without a record the item is looked up by id in the player's equipment or skills.
    void setData(int32_t equipId, int32_t typ = -1, platform::Object* eqvo = nullptr);
    // A level above 0 is shown; otherwise the text stays.
    void setPropsLevel(int32_t level);
    void setDefaultName();
    int32_t money() const { return _money; }
    void onlyShowIcon();
    void dispatch();
    void dispose() override;

    items::TextBgItem* nameItem() const { return _nameItem.get(); }
    engine::text::TextField* lvTxt() const { return _lvTxt.get(); }
    engine::display::Image* lvBg() const { return _lvBg.get(); }

    int32_t type = 0;
    bool hasEquip = false;
    platform::Ref<items::EquipmentItemIcon> equipmentIcon;
    int32_t equipId = 0;
    platform::Ref<model::EquipmentVo> evo;
    platform::Ref<model::SkillVo> svo;

private:
    void onTouch(engine::events::Event* e);

    platform::Ref<engine::display::Sprite> iconSprite;
    platform::Ref<items::TextBgItem> _nameItem;
    platform::Ref<engine::text::TextField> _lvTxt;
    platform::Ref<engine::display::Image> _lvBg;
    bool _hasEquip = false;
    int32_t _money = 0;
};

}  // namespace game::ui::windows::cardInfo
