#pragma once

#include <cstdint>

#include "game/gameScene/battle/result/BattleResultUI.h"

namespace game::gameScene::activity::dash {
class DashBattleResult;
}

namespace game::gameScene::battle::result {

class DupBattleResult;

// The result screen of a battle: fills the layout, shows the panel of the mode that started the
// battle (the daily climb's for battle type 3, the stage panel for any other) and raises
// "REPEAT" and "BATTLE_CLOSE" from its two buttons, after setting the stage colour back to
// black.
//
// The battle scene makes one per visit: it listens for both events, then after each replay calls
// `setData` and `addResultPan`; on "REPEAT" it takes the screen off the window layer (kept, with
// its panel, for the next replay); when it leaves, it removes and disposes the screen.
class BattleResult : public BattleResultUI {
public:
    static constexpr const char* REPEAT = "REPEAT";
    static constexpr const char* BATTLE_CLOSE = "BATTLE_CLOSE";
    // The stage colours while the screen is shown: a dark amber and a dark grey, behind the
    // white labels and the light values (the first colours, 0xC08740 and 0x818181, carried
    // neither the white labels nor the green gains at 4.5:1).
    static constexpr uint32_t WIN_COLOR = 0x523A1C;
    static constexpr uint32_t LOSE_COLOR = 0x3A3A3A;

    BattleResult();
    ~BattleResult() override;
    // The screen with the battle scene's handlers listening for "REPEAT" and "BATTLE_CLOSE" (a
    // null handler is left out). Its pictures come from the battle atlas
    // (`BattleMainUI::getBattleTexture`) and the icon atlas.
    static platform::Ref<BattleResult> create(platform::Function onRepeat,
                                              platform::Function onClose);
    PLATFORM_CLASS_NAME("game.gameScene.battle.result::BattleResult")

    // The round count, the experience and coins won, the stars, the outcome and the bonus flag
    // (the reply's coin won differs from its "coin"), as the battle scene reads them from the
    // reply; the mode panel reads the rest from `DuplicateManager::battleData`.
    void setData(int32_t rounds, int32_t exp, int32_t coin, int32_t star, bool win, bool firstThr);
    // Adds the screen as the topmost child of the window layer.
    void addResultPan();
    void dispose() override;

    activity::dash::DashBattleResult* dashResult() const { return _dashResult.get(); }
    DupBattleResult* batResult() const { return _batResult.get(); }

protected:
    void onRepClick() override;
    void onCloseClick() override;

private:
    platform::Ref<activity::dash::DashBattleResult> _dashResult;
    platform::Ref<DupBattleResult> _batResult;
};

}  // namespace game::gameScene::battle::result
