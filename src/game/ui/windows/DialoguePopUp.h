#pragma once

#include <cstdint>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Function.h"

namespace game::ui::windows {

// The question and confirmation window: title, message, an optional display object of the
// caller and up to two big buttons with their callbacks. One dialogue at a time; closing it
// disposes it and forgets it, so every question starts from a new window. A button's callback
// runs while the dialogue is still shown, but the dialogue is no longer the current one then:
// a question the callback opens gets a new window, which survives the closing of this one.
class DialoguePopUp : public BasePopUp {
public:
    // The message's box: this wide where the background leaves the margin on both sides.
    static constexpr double MSG_WIDTH = 450;
    static constexpr double MSG_MARGIN = 20;

    DialoguePopUp();
    PLATFORM_CLASS_NAME("game.ui.windows::DialoguePopUp")

    static DialoguePopUp* gi();
    // The current dialogue, or null.
    static DialoguePopUp* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    void openPopUp(const std::string& title, const std::string& msg, const std::string& leftName,
                   const std::string& rightName, engine::display::DisplayObject* display = nullptr,
                   int32_t type = 0);
    void aloneSureBtn();
    void destory(bool dispose = false) override;

    platform::Function leftFun;
    platform::Function rightFun;

    button::GreenBigButton* leftBtn() const { return _leftBtn.get(); }
    button::GreenBigButton* rightBtn() const { return _rightBtn.get(); }
    engine::text::TextField* msgTf() const { return _msgTf.get(); }

protected:
    void initPopUpUI() override;

private:
    void onLeftClick();
    void onRightClick();
    void onButton(const platform::Function& fun);
    void layOutForSize();

    static inline platform::Ref<DialoguePopUp> instance;

    std::string _msg;
    std::string _leftName;
    std::string _rightName;
    int32_t _type = 0;
    platform::Ref<engine::text::TextField> _msgTf;
    platform::Ref<button::GreenBigButton> _leftBtn;
    platform::Ref<button::GreenBigButton> _rightBtn;
    platform::Ref<engine::display::DisplayObject> _befDsip;
};

}  // namespace game::ui::windows
