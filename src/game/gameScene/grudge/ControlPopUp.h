#pragma once

#include <cstdint>
#include <string>

#include "game/RunState.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Function.h"

namespace game::gameScene::grudge {

// The small popup opened for a friend or an enemy: leave a message, view the line-up, delete
// (the friend or the enemy, by kind). Each button calls its action, if set, then closes; every
// way out disposes the popup and forgets it, so the next opening builds a new one.
class ControlPopUp : public ui::windows::BasePopUp {
public:
    static constexpr int32_t FRI = 1;
    static constexpr int32_t ENE = 2;

    ControlPopUp();
    PLATFORM_CLASS_NAME("game.gameScene.grudge::ControlPopUp")

    static ControlPopUp* gi();
    static ControlPopUp* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    void openWindow(const std::string& title, platform::Function leaveFun,
                    platform::Function lineUpFun, platform::Function deleteFun, int32_t type);
    void onLeaveClick();
    void onLineupClick();
    void onDeleteClick();
    void destory(bool dispose = false) override;

    int32_t kind() const { return _type; }
    ui::button::GreenBigButton* leaveBtn() const { return _leaveBtn.get(); }
    ui::button::GreenBigButton* lineupBtn() const { return _lineupBtn.get(); }
    ui::button::GreenBigButton* deleteBtn() const { return _deleteBtn.get(); }

protected:
    void initPopUpUI() override;

private:
    // Runs an action after the popup has closed (the action may open another popup).
    void closeThen(const platform::Function& action, bool withKind);

    static inline platform::Ref<ControlPopUp> instance;

    platform::Function _leaveFun;
    platform::Function _lineUpFun;
    platform::Function _deleteFun;
    int32_t _type = FRI;
    platform::Ref<ui::button::GreenBigButton> _leaveBtn;
    platform::Ref<ui::button::GreenBigButton> _lineupBtn;
    platform::Ref<ui::button::GreenBigButton> _deleteBtn;
};

}  // namespace game::gameScene::grudge
