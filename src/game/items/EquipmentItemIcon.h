#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "game/items/CardHead.h"
#include "game/items/Equipment.h"
#include "game/items/SkillIcon.h"
#include "game/model/CardVo.h"
#include "game/model/EquipmentVo.h"
#include "game/model/IEquipmentVo.h"
#include "game/model/SkillVo.h"
#include "platform/Function.h"

namespace game::items {

// The framed icon of a piece of equipment, a skill or a card: a stone frame of the rarity, the
// picture by name, and optional extras: a rarity banner, the name underneath, the equipped and
// in-line-up marks, and the add mark of an empty slot. One icon moves between the three kinds;
// each kind's picture is made once and reused. An icon built with touch reports a tap with
// "clickPropsPan" and the record; with details it also opens the matching info window.
class EquipmentItemIcon : public engine::display::Sprite {
public:
    static constexpr const char* CLICK_PROPS_PAN = "clickPropsPan";

    explicit EquipmentItemIcon(bool hasRarity = true, bool hasTouch = false,
                               bool showDetail = false);
    ~EquipmentItemIcon() override;
    PLATFORM_CLASS_NAME("game.items::EquipmentItemIcon")

    void hidePanAndRarityIcon();
    // Starts the picture of the equipment or skill record.
    void loadItemIcon();
    void beEqupment();
    model::IEquipmentVo* vo() const { return _vo; }
    // An equipment or skill record; any other (or null) leaves the icon empty.
    void setVo(model::IEquipmentVo* value);
    // A null card leaves the icon empty.
    void setCardVO(const platform::Ref<model::CardVo>& card);
    void loadIcon(bool isForced = false);
    void onLineUp();
    void addName();
    void setDefault(bool rarityDef = true);
    void changeRariyIcon(model::IEquipmentVo* evo);

    // The equipment or skill info window with the record and its two buttons.
    void showEquipmentDetail();
    void showSkillDetail();

    int32_t cardType() const { return _cardType; }
    model::CardVo* cardVO() const { return _cardVO.get(); }
    const std::string& itemName() const { return _itemName; }
    engine::display::Image* pan() const { return _pan.get(); }
    engine::display::Image* rarity() const { return _rarity.get(); }
    engine::display::Image* addBtn() const { return _addBtn.get(); }
    engine::display::Image* alEqImg() const { return _alEqImg.get(); }
    engine::display::Image* allpImg() const { return _allpImg.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    CardHead* head() const { return _head.get(); }
    SkillIcon* skillIcon() const { return _skillIcon.get(); }

    platform::Ref<model::EquipmentVo> evo;
    platform::Ref<model::SkillVo> svo;
    platform::Ref<Equipment> equipIcon;
    platform::Function loadOver;

private:
    void init();
    void onTouch(engine::events::Event* e);
    void addIcon(engine::display::DisplayObject* icon);
    void onLoadOver();
    void removeIcon();
    void setFrame(const std::optional<std::string>& rarity);

    platform::Ref<engine::display::Image> _pan;
    platform::Ref<engine::display::Image> _rarity;
    // The record as given, held through its object.
    platform::Ref<platform::Object> _voObject;
    model::IEquipmentVo* _vo = nullptr;
    bool _hasRarity = true;
    bool _hasTouch = false;
    bool _showDetail = false;
    std::string _itemName;
    platform::Ref<SkillIcon> _skillIcon;
    platform::Ref<engine::display::Sprite> staticSprite;
    platform::Ref<engine::display::Image> _addBtn;
    platform::Ref<engine::display::Image> _alEqImg;
    platform::Ref<CardHead> _head;
    platform::Ref<model::CardVo> _cardVO;
    int32_t _cardType = 0;
    platform::Ref<engine::display::Image> _allpImg;
    platform::Ref<engine::text::TextField> _nameTf;
};

}  // namespace game::items
