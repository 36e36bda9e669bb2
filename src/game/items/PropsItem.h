#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "game/items/Equipment.h"
#include "game/items/PropsIcon.h"
#include "game/items/SkillIcon.h"
#include "platform/Function.h"
#include "platform/Object.h"

namespace game::items {

// A slot of one thing a player can own or win: an item, a piece of equipment or a skill, shown
// as its picture at 104 x 104 in a stone frame, with an add mark while empty and an optional
// count plate. A slot keeps one picture widget of each kind and shows the one of the record's
// kind. A slot built with taps reports each tap with "clickItem" and the record.
class PropsItem : public engine::display::Sprite {
public:
    static constexpr const char* CLICK_ITEM = "clickItem";
    static constexpr double SIZE = 104;

    explicit PropsItem(bool hasClick = false);
    ~PropsItem() override;
    PLATFORM_CLASS_NAME("game.items::PropsItem")

    // An item, equipment or skill record; null (or any other record) shows the empty slot.
    void setData(const platform::Ref<platform::Object>& itemVO);
    // Starts the picture of the record shown.
    void loadItemIcon();
    // 1 or more shows the count; less hides it.
    void addItemNum(int32_t num);
    void dispose() override;

    platform::Object* itemVO() const { return _itemVO.get(); }
    engine::display::Sprite* itemIcon() const { return _itemIcon.get(); }
    PropsIcon* propsIcon() const { return _props.get(); }
    Equipment* equipment() const { return _equipment.get(); }
    SkillIcon* skillIcon() const { return _skill.get(); }
    engine::display::Image* pan() const { return _pan.get(); }
    engine::display::Image* addImg() const { return _addImg.get(); }
    engine::display::Sprite* iconSprite() const { return _iconSprite.get(); }
    engine::display::Image* numBg() const { return _numBg.get(); }
    engine::text::TextField* numTf() const { return _numTf.get(); }

    platform::Function loadOverFun;

private:
    void onTouch(engine::events::Event* e);
    void onLoadOver();
    void takeIconOff();
    void setFrame(const std::optional<std::string>& rarity);

    platform::Ref<engine::display::Image> _pan;
    platform::Ref<engine::display::Image> _addImg;
    platform::Ref<engine::display::Sprite> _iconSprite;
    platform::Ref<engine::display::Image> _numBg;
    platform::Ref<engine::text::TextField> _numTf;
    platform::Ref<platform::Object> _itemVO;
    // The widget shown, one of the three below.
    platform::Ref<engine::display::Sprite> _itemIcon;
    platform::Ref<PropsIcon> _props;
    platform::Ref<Equipment> _equipment;
    platform::Ref<SkillIcon> _skill;
};

}  // namespace game::items
