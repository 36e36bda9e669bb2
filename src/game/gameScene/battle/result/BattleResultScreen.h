#pragma once

#include "game/RunState.h"
#include "game/gameScene/battle/IBattleResultScreen.h"
#include "platform/Object.h"

namespace game::gameScene::battle::result {

class BattleResult;

// The game's result screen and award and gifts popups behind the battle scene's seam: one
// `BattleResult` per visit of the battle scene, refilled after every replay.
class BattleResultScreen : public IBattleResultScreen {
public:
    ~BattleResultScreen() override;

    void show(const Values& values, platform::Function onRepeat,
              platform::Function onClose) override;
    void takeOff() override;
    void release() override;
    void openAward(const platform::Json& entry, bool isBlock, platform::Function closeFun) override;
    void openGifts(const platform::Json& entry) override;
    void noviceCloseAward() override;

    BattleResult* screen() const { return mScreen.get(); }

    // Installs the program's one instance as the battle scene's result screen.
    static void install();
    // Put back by `resetGame()`: uninstalls it and disposes its screen.
    static const RunState::Entry runState;

private:
    platform::Ref<BattleResult> mScreen;
};

}  // namespace game::gameScene::battle::result
