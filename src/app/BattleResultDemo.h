#pragma once

#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Sprite.h"
#include "game/gameScene/battle/result/BattleResult.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace app {

// The popup demo's battle column: buttons that show the result screen of a won story stage and
// of a lost daily climb, the award popups (an equipment, then a skill, then an equipment
// fragment, each opened as the one before closes) and the gifts popups (a chapter piece, then
// card fragments), filled from an example reply on the game's tables. While the result screen
// shows, the rest of the demo is hidden (the screen has no background of its own). Every step
// writes a trace line.
class BattleResultDemo : public engine::display::Sprite {
public:
    BattleResultDemo();
    PLATFORM_CLASS_NAME("app::BattleResultDemo")

    // The example replies: a won story stage with its award and a chapter piece, and a lost
    // daily climb; both for the line-up the demo gives the player.
    static platform::Json stageVictory();
    static platform::Json climbDefeat();

private:
    void addButton(const std::string& label, platform::Function action);
    void showResult(const platform::Json& reply, int32_t type, const std::string& name);
    void onRepeat();
    void onClose();
    void hidePage(bool hidden);
    void openAward(size_t step);
    void openGifts(size_t step);
    void watchGifts();

    platform::Ref<game::gameScene::battle::result::BattleResult> mResult;
    std::string mShown;
    size_t mGiftsStep = 0;
    std::string mGiftsName;
    std::vector<platform::Ref<engine::display::Button>> mButtons;
    std::vector<platform::WeakRef<engine::display::DisplayObject>> mHidden;
};

}  // namespace app
