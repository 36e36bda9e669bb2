#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "game/gameScene/battle/BattleGeneration.h"
#include "game/gameScene/battle/item/BattleCardItem.h"
#include "game/gameScene/battle/result/ResultDuiAnim.h"

namespace game::gameScene::battle {

class LastScrollBar;

// The finale after the third round marker: the survivors of both sides stand in rows of four,
// two balls clash, and each side's hit-point bar and then its will bar drain while its fighters
// fall one after another. The side whose survivors hold the larger sum of hit points and will
// takes 10 seconds, the other (the player on equal sums) 5; the first will bar to empty ends the
// finale with "BATTLE_END", once, and stops every bar, timer and clip of it.
//
// A side without survivors is done at once: it gets no fall timer, and the other side's falls
// stop at the start.
//
// The falls follow the finale's own schedule, not the order in which the timers and the bars'
// tweens arrive: a side's k-th tick is due k periods after the start, and each timer runs every
// tick due by then (a side's stop before a fall due at the same moment, the player's tick before
// the rival's). The end runs whatever is still due by the moment the first will bar empties, so
// one finale of the same survivors falls the same whichever of the end and the last ticks comes
// first.
class BattleLast : public engine::display::Sprite {
public:
    using Fighter = item::BattleCardItem;
    using Fighters = std::vector<platform::Ref<Fighter>>;

    static constexpr const char* BATTLE_END = "BATTLE_END";
    static constexpr int32_t LONG_SECONDS = 10;
    static constexpr int32_t SHORT_SECONDS = 5;

    // One fighter as the finale counts it.
    struct Standing {
        int64_t hp = 0;
        int64_t will = 0;
    };
    // The finale's rule, which the server's battles keep too: a side's sum is its survivors'
    // hit points plus will (a fighter at 0 counts nothing), in 64 bits (eight fighters at
    // 2^31 - 1 overflow 32), and the player is ahead only with the strictly larger sum.
    static int64_t standingSum(const std::vector<Standing>& side);
    static int64_t standingSum(const Fighters& side);
    static bool selfAhead(int64_t selfSum, int64_t rivalSum) { return selfSum > rivalSum; }

    BattleLast();
    ~BattleLast() override;
    PLATFORM_CLASS_NAME("game.gameScene.battle::BattleLast")

    int32_t hpWidth = 240;

    virtual void setLastUI();
    virtual void onSelfBloodComp();
    virtual void onRivalBloodComp();
    virtual void onSelfFail();
    virtual void onRivalFail();
    virtual void duiOver() {}
    virtual void addLastCard(const Fighters& self, const Fighters& rival, bool win);
    virtual void duiCallFun();
    virtual void showSelfFail();
    virtual void showRivalFail();
    virtual void layCardList(const Fighters& list, bool isSelf);
    // Stops the clash.
    virtual void destory();
    // Ends a running finale without "BATTLE_END" (a skip).
    void stop();
    void dispose() override;

    int32_t selfTime() const { return _selfTime; }
    int32_t rivalTime() const { return _rivalTime; }
    int64_t selfSum() const { return _selfSum; }
    int64_t rivalSum() const { return _rivalSum; }
    bool running() const { return _running; }
    // Fall periods in ms, 0 for a side done at once.
    double selfPeriod() const { return _selfPeriod; }
    double rivalPeriod() const { return _rivalPeriod; }
    result::ResultDuiAnim* duiAnim() const { return _duiAnim.get(); }
    enum Bar { SELF_HP, SELF_WILL, RIVAL_HP, RIVAL_WILL };
    // How far the bar's strip has slid out of its window (0 full, 240 empty).
    double drained(Bar which) const;

    // Where the finale stands a survivor (in its field layer's coordinates) and at what size:
    // each side's survivors share a block between the bars and the player's name plate on their
    // half of the stage, in the columns that let them stand largest (two at full size side by
    // side, four at 0.92 in two columns, six at 0.74 and nine at 0.59 in three), so that no two
    // frames or hit-point plates touch and none leaves the stage or covers a name plate.
    struct Place {
        double x = 0, y = 0, scale = 1;
    };
    static Place finalePlace(size_t index, size_t count, bool isSelf);

private:
    void clearFalls();
    void endStep();
    // Runs the fall ticks due by ms after the start, in the schedule's order.
    void fallsUpTo(double ms);

    platform::Ref<engine::display::Sprite> _spr;
    platform::Ref<engine::display::Image> _selfBg;
    platform::Ref<engine::display::Sprite> _rivalBgHolder;
    platform::Ref<engine::display::Image> _rivalBg;
    platform::Ref<engine::display::Image> _vsIcon;
    platform::Ref<engine::display::Sprite> _shpSpr, _swillSpr, _rhpSpr, _rwillSpr;
    platform::Ref<LastScrollBar> _shpBar, _swillBar, _rhpBar, _rwillBar;
    platform::Ref<result::ResultDuiAnim> _duiAnim;
    Fighters _selfItems;
    Fighters _rivalItems;
    int32_t _smax = 0;
    int32_t _rmax = 0;
    int32_t _sindex = 0;
    int32_t _rindex = 0;
    int64_t _selfSum = 0;
    int64_t _rivalSum = 0;
    int32_t _selfTime = SHORT_SECONDS;
    int32_t _rivalTime = SHORT_SECONDS;
    double _selfPeriod = 0;
    double _rivalPeriod = 0;
    uint32_t _sInter = 0;
    uint32_t _rInter = 0;
    // The loop's time at the start of the falls, and whether they still run.
    double _fallStart = 0;
    bool _falling = false;
    bool _hasWin = false;
    bool _running = false;
    BattleGeneration _generation;
};

}  // namespace game::gameScene::battle
