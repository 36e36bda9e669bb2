#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/gameScene/battle/item/BattleCardItem.h"
#include "game/model/BattleCardVO.h"
#include "motion/MotionTween.h"
#include "platform/Function.h"

namespace game::gameScene::battle {

// One side of the battle field: loads its fighters one after another in line-up order, places
// them, lets them fly in to a staging row and close in to their places ("LAY_OVER" once per
// entry), lays out the survivors again for the next round and clears the field at the end.
// Fighter sprites are pooled across battles.
class BatPersonLayer : public engine::display::Sprite {
public:
    using Fighter = item::BattleCardItem;
    using Record = platform::Ref<model::BattleCardVO>;

    static constexpr const char* LAY_OVER = "LAY_OVER";
    static constexpr double SHOW_COMPLETE_MS = 1500;

    explicit BatPersonLayer(bool hasSelf = true);
    ~BatPersonLayer() override;
    PLATFORM_CLASS_NAME("game.gameScene.battle::BatPersonLayer")

    const std::vector<platform::Ref<Fighter>>& useCards() const { return _useCards; }
    // Starts loading a side; an empty side is refused (traced, nothing loads).
    virtual void setData(const std::vector<Record>& data, int32_t round, int32_t maxNum);
    virtual void addItemData(model::BattleCardVO* vo);
    virtual void loadOverFun();
    virtual void layoutBattleCard(const std::vector<platform::Ref<Fighter>>& cards, int32_t maxNum);
    virtual void enterField() { moveCard(); }
    virtual void moveCard();
    virtual void showComplete();
    virtual void enterCenterEffect();
    virtual void onReady();
    virtual void destory();

    // Called when the last fighter of a setData has loaded.
    platform::Function loadOver;

    const std::vector<platform::Ref<Fighter>>& pool() const { return _cardItems; }
    engine::display::Sprite* personSpr() const { return _personSpr.get(); }

    void dispose() override;

private:
    void clearEntry();

    bool _hasSelf = true;
    std::vector<platform::Ref<Fighter>> _cardItems;
    std::vector<platform::Ref<Fighter>> _useCards;
    std::vector<Record> _data;
    int32_t _numLeng = 0;
    int32_t _maxNum = 0;
    int32_t _i = 0;
    int32_t _round = 0;
    platform::Ref<Fighter> _cItem;
    platform::Ref<engine::display::Sprite> _personSpr;
    std::vector<platform::Ref<motion::MotionTween>> _tws;
    uint32_t _intervalId = 0;
    bool _disp = true;
};

}  // namespace game::gameScene::battle
