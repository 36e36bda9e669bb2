#pragma once

#include <string>

#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/managers/TouchManager.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Function.h"
#include "toolkit/display/Scale9Image.h"

namespace game::gameScene::grudge {

// The small popup in which the player writes a message to another player: a tap on the text
// opens the native text input (at most 100 characters), the send button calls the opener's send
// action. The panel stays open with its text while the message is under way: the opener closes
// it with sendDone(true) once the server took the message, and sendDone(false) keeps the text
// for another try. Closing disposes the panel and forgets it.
class LeaveMsgPan : public ui::windows::BasePopUp {
public:
    static constexpr int32_t MAX_CHARS = 100;

    LeaveMsgPan();
    PLATFORM_CLASS_NAME("game.gameScene.grudge::LeaveMsgPan")

    static LeaveMsgPan* gi();
    static LeaveMsgPan* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    void openWindow(platform::Function sendFun);
    void onBgClick();
    void sureCallBack(const std::string& text);
    void onSendClick();
    // The send's outcome: success closes the panel, failure keeps it and its text.
    void sendDone(bool sent);
    const std::string& message() const;
    bool sending() const { return _sending; }
    void destory(bool dispose = false) override;

    engine::text::TextField* messageTf() const { return _message.get(); }
    ui::button::GreenBigButton* sendBtn() const { return _sendBtn.get(); }

protected:
    void initPopUpUI() override;

private:
    static inline platform::Ref<LeaveMsgPan> instance;

    platform::Ref<toolkit::display::Scale9Image> _msgBg;
    platform::Ref<engine::text::TextField> _message;
    platform::Ref<ui::button::GreenBigButton> _sendBtn;
    platform::Ref<managers::TouchManager> _tm;
    platform::Function _sendFun;
    std::string _text;
    bool _sending = false;
};

}  // namespace game::gameScene::grudge
