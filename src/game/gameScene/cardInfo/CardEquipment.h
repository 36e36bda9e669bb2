#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "game/model/CardVo.h"
#include "game/ui/windows/cardInfo/PropsPan.h"
#include "platform/Function.h"

namespace game::gameScene::cardInfo {

// A column of three slot cells of one card: a skill row (the card's own skill and its two
// skill slots) or an equipment row (weapon, armor, adorn). A filled cell opens its info window
// with two actions; an empty slot of a line-up card opens the scene that chooses an item for it.
// The row changes nothing itself: the scenes it opens do.
class CardEquipment : public engine::display::Sprite {
public:
    using PropsPan = game::ui::windows::cardInfo::PropsPan;

    static constexpr int32_t SKILL = 1;
    static constexpr int32_t EQUIPMENT = 2;
    // Template skill ids of the card last shown in a skill row (filled cells only).
    static inline std::vector<int32_t> SKILLS;
    // Equipment type ids of the card last shown in an equipment row (filled cells only).
    static inline std::vector<int32_t> EQUIPS;

    explicit CardEquipment(int32_t type);
    PLATFORM_CLASS_NAME("game.gameScene.cardInfo::CardEquipment")

    void initPropsUI();
    // A null card shows the empty row.
    void setEquipments(const platform::Ref<model::CardVo>& cardVo);
    void setDefaultInfo();
    void updataTalentSkill(const platform::Ref<model::CardVo>& cardVo);
    void changeCardEquip(const platform::Ref<model::CardVo>& cvo, int32_t type);
    // Tutorial: 1 taps the first cell; anything else strengthens the equipment tapped last
    // (nothing before a tap on a filled equipment cell).
    void noviceCard(int32_t type);

    void onClickPropsPan(engine::events::Event* e);
    void onCancelSkill();
    void onWearSkill();
    void onChangeSkill();
    void onPonderSkill();
    void onWearEquipOver();
    void onChangeEquip();
    void setEquipType();
    void onUpgradeEquip();

    // True while the row shows a card of the player's line-up: an empty slot may be filled.
    bool hasWear = false;
    // Called with false when the row opens an info window, with true when it closes again.
    platform::Function onOpenClick;

    int32_t type() const { return _type; }
    PropsPan* props(int i) const { return _props[i].get(); }
    PropsPan* pp() const { return _pp; }
    model::CardVo* cardVO() const { return _cardVO.get(); }
    bool hasTalent() const { return _hasTalent; }

private:
    void openClick(bool isOpen) const;
    // The cell's record, or null for an empty cell or one whose item is unknown.
    bool filled(const PropsPan& cell) const;
    // 1 for the first skill slot, 2 for the second.
    int32_t skillSlot() const;

    int32_t _type = SKILL;
    platform::Ref<engine::display::Sprite> _propsSpr;
    platform::Ref<PropsPan> _props[3];
    platform::Ref<model::CardVo> _cardVO;
    // The cell tapped last (one of _props).
    PropsPan* _pp = nullptr;
    bool _hasTalent = false;
};

}  // namespace game::gameScene::cardInfo
