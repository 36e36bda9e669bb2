#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/events/EventDispatcher.h"
#include "game/gameScene/battle/BattleGeneration.h"
#include "game/gameScene/battle/item/BattleCardItem.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene::battle::manager {

// Plays a battle record's actions on the field, one after another: reads each with
// `BattleAction`, finds the acting and the defending fighter, plays the effect of its kind
// and goes on when the effect is over (at once after a normal or critical hit, after a 500 ms
// pause after a skill). A round marker pauses it ("ROUND_OVER" with the new round); the end of
// the list ends it ("BATTLE_OVER").
//
// An action that shows nothing (no fighter at its index, an unknown kind or skill type) is
// traced and stepped over at once, so a damaged record never stalls the replay. `stopBattle`
// moves the control's generation on: no effect end, pause or pass of the stopped replay runs
// after it.
class BattleControl : public engine::events::EventDispatcher {
public:
    using Fighter = item::BattleCardItem;
    using Fighters = std::vector<platform::Ref<Fighter>>;

    static constexpr const char* SKILL_ATTACK = "SKILL_ATTACK";
    static constexpr const char* ROUND_OVER = "ROUND_OVER";
    static constexpr const char* BATTLE_OVER = "BATTLE_OVER";
    static constexpr int32_t NORMAL = 0;
    static constexpr int32_t CRIT = 1;
    static constexpr int32_t SKILL = 2;
    static constexpr int32_t ACTION = 0;
    static constexpr int32_t ROUND = 1;
    static constexpr double PAUSE_MS = 500;

    explicit BattleControl(engine::display::Sprite* mainSpr);
    ~BattleControl() override;
    PLATFORM_CLASS_NAME("game.gameScene.battle.manager::BattleControl")

    virtual void setBattleData(const Fighters& self, const Fighters& rival);
    virtual void startBattle(const platform::Json& actions);
    virtual void startAttack();
    // Shows the current action; false when it shows nothing.
    virtual bool showAttact();
    virtual void layOverFun();
    virtual void skillEffEnd();
    virtual void delayTime();
    virtual void roundFun();
    virtual void roundEndFun();
    virtual void nextRound();
    virtual void showResult();
    // The living fighters of the list, in order; the fallen ones are hidden.
    virtual Fighters getGroupAtt(const Fighters& list);
    // Every fighter of the list takes `show`, except `fighter`, which stays visible.
    virtual void setOthCardVis(const Fighters& list, Fighter* fighter, bool show);
    virtual void checkPassive(const Fighters& list, platform::Function done);
    virtual void beginPassive();
    virtual void onNextItem();
    virtual Fighter* getCurrentCard(const Fighters& list);
    virtual void stopBattle();

    const std::string& skillName() const { return _skillName; }
    bool pausing() const { return _intervalId != 0; }

private:
    void userEnd();
    void rivalEnd();
    // Reads the next element; true when its action is to be shown now.
    bool readStep();
    // Shows the current action, or steps over it (and the next ones that show nothing).
    void showOrStepOn();
    platform::Function guarded(void (BattleControl::*method)());

    platform::Ref<engine::display::Sprite> _mainSpr;
    Fighters _userTeam;
    Fighters _enemyTeam;
    Fighters _attackItems;
    Fighters _defenseItems;
    platform::Ref<Fighter> _attackCard;
    platform::Ref<Fighter> _defenseCard;
    int32_t _actLeng = 0;
    std::string _skillName;
    uint32_t _intervalId = 0;
    Fighters _cardTeam;
    int32_t _pidx = 0;
    int32_t _plen = 0;
    platform::Function _checkOver;

    BattleGeneration _generation;
    // A step is running; a passive pass that ends inside it shows its action after it.
    bool _inStep = false;
    bool _showAfterStep = false;
    bool _showOnce = false;
    // A round marker was reported during the current read.
    bool _roundReported = false;
};

}  // namespace game::gameScene::battle::manager
