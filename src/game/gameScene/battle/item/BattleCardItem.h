#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/gameScene/battle/item/BattleCard.h"
#include "game/gameScene/battle/item/CardEffect.h"
#include "game/model/BattleCardVO.h"
#include "platform/Function.h"

namespace game::gameScene::battle::item {

// One fighter of the battle record on the field: the card frame, its line-up number (shown
// once the picture is), the hit-point plate with the rarity banner, and the effects of
// `CardEffect`. The record is the one the battle manager lists, so a new `index` shows there.
class BattleCardItem : public CardEffect {
public:
    explicit BattleCardItem(bool hasSelf = true);
    ~BattleCardItem() override;
    PLATFORM_CLASS_NAME("game.gameScene.battle.item::BattleCardItem")

    // Binds the record and starts loading its picture; idx is not used.
    void setCardInfo(model::BattleCardVO* vo, int32_t idx = 0);
    void loadOver();
    engine::textures::Texture* texture() const { return _battleCard->texture(); }
    // Both need a bound record; without one the index reads -1 and setting it does nothing.
    int32_t index() const;
    void setIndex(int32_t value);
    model::BattleCardVO* bcardVO() const { return _bcardVO.get(); }
    // The hit points; at 0 the line-up index is recorded as defeated (once).
    void setBlood(int32_t value) override;

    int32_t posX = 0;
    int32_t posY = 0;
    platform::Function loadOverFun;

    BattleCard* battleCard() const { return _battleCard.get(); }
    engine::text::TextField* numTf() const { return _numTf.get(); }
    engine::display::Image* hpBg() const { return _hpBg.get(); }
    engine::display::Image* qualityIcon() const { return _qualityIcon.get(); }

private:
    platform::Ref<model::BattleCardVO> _bcardVO;
    platform::Ref<BattleCard> _battleCard;
    platform::Ref<engine::text::TextField> _numTf;
    platform::Ref<engine::display::Image> _numBg;
    platform::Ref<engine::display::Image> _hpBg;
    platform::Ref<engine::display::Image> _qualityIcon;
};

}  // namespace game::gameScene::battle::item
