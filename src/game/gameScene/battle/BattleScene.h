#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/battle/BattleGeneration.h"
#include "game/gameScene/battle/BattleMainUI.h"
#include "game/gameScene/battle/IBattleResultScreen.h"
#include "game/gameScene/battle/item/BattleCardItem.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene::battle {

// The screen on which a battle the server has decided is replayed: it books the reply's
// rewards, lays out both line-ups, lets the replay control play the rounds (each after the round
// banner), hands the survivors to the finale at the third round marker, and shows the result
// screen; from there the player replays the same record (nothing is booked again) or closes
// (the award and gifts popups, then back to the scene the battle came from).
//
// The battle begins when both sides have loaded. Everything a battle leaves running (layer
// loads and entries, the banner, the replay, the finale) carries the scene's battle generation:
// a skip or a new replay moves it on, so nothing of the battle before reaches the next one, and
// one battle shows one result.
class BattleScene : public BattleMainUI, public ISceneHandOver {
public:
    using Fighter = item::BattleCardItem;
    using Fighters = std::vector<platform::Ref<Fighter>>;
    static constexpr const char* BATTLE_OVER = "BATTLE_OVER";

    enum class Phase { Idle, Loading, Entering, Banner, Playing, Finale, Result };

    explicit BattleScene(platform::Function loadOverFun = nullptr);
    ~BattleScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.battle::BattleScene")

    // Registers the scene for the controller's slot "battle".
    static void registerScene();

    void initialize() override;
    void switchOut() override;
    void switchIn() override {}
    void disposeScene() override {}
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override;

    virtual void onBgClick();
    virtual void setBattleData();
    virtual void battleData();
    virtual void firstBattleData();
    virtual void setLayerData(int32_t round);
    // The fighters whose line-up index is not in `failed`, in order; the others are hidden.
    static Fighters removeFailCard(const Fighters& cards, const std::vector<int32_t>& failed);
    virtual void roundEnterFun();
    virtual void onRepeatClick();
    virtual void onCloseClick();
    virtual void addAward();
    virtual void addGifts();
    virtual void onCloseAward();
    virtual void noviceBattle(int32_t type);

    void setBattleUI() override;
    void onJumpClick() override;
    void beginBattle() override;
    void onReadyBattle() override;
    void onNextRound(engine::events::Event* e) override;
    void onBattleResult() override;
    void setBattleResult() override;

    Phase phase() const { return _phase; }
    int32_t round() const { return _round; }
    int32_t maxNum() const { return _maxNum; }
    bool hasJump() const { return _hasJump; }
    bool hasClick() const { return _hasClick; }
    const IBattleResultScreen::Values& resultValues() const { return _values; }
    const platform::Json& record() const { return _record; }

private:
    void sideLoaded();
    void onTouch(engine::events::Event* e);
    // Ends whatever of the battle still runs: the replay, the banner, the finale, the effects.
    void stopEverything();

    platform::Json _battleData = platform::Json::object();
    platform::Json _record = platform::Json::object();
    platform::Json _award;
    platform::Json _gifts;
    // Whether the battle shown books its rewards (not for a development replay).
    bool _books = true;
    bool _hasWin = false;
    int32_t _starNum = 0;
    int32_t _hasExp = 0;
    int32_t _hasCoin = 0;
    bool _firstThr = false;
    int32_t _hasRound = 0;
    int32_t _round = 1;
    int32_t _maxNum = 0;
    bool _hasClick = false;
    bool _hasJump = false;
    bool _hasAward = false;
    platform::Function _loadOverFun;
    // Where the finger went down on the scene, for telling a tap from a drag.
    double _touchX = 0;
    double _touchY = 0;

    IBattleResultScreen::Values _values;
    Phase _phase = Phase::Idle;
    BattleGeneration _generation;
    int32_t _sidesLoaded = 0;
};

}  // namespace game::gameScene::battle
