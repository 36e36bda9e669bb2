/*
 * Shows one shared popup in which the player writes a message and sends it. A tap on the field
 * opens a text dialog, whose result is kept and displayed; the send button calls the function
 * given to openWindow. Further send taps are then ignored until the caller reports the outcome
 * through sendDone: success closes the panel, failure leaves it open with its text.
 */
#include "game/gameScene/grudge/LeaveMsgPan.h"

#include "game/Global.h"
#include "game/managers/TouchObject.h"
#include "game/tools/Lang.h"
#include "game/tools/MessageAlert.h"
#include "game/ui/WidgetAssets.h"

namespace game::gameScene::grudge {

using tools::Lang;

LeaveMsgPan::LeaveMsgPan() : BasePopUp("", SMALL) {}

// Built on first use, and built anew after destory has cleared the instance.
LeaveMsgPan* LeaveMsgPan::gi() {
    if (!instance) instance = create<LeaveMsgPan>();
    return instance.get();
}

const RunState::Entry LeaveMsgPan::runState{RunState::Part::Screens, [] {
                                                if (instance) instance->destory(true);
                                                instance = nullptr;
                                            }};

void LeaveMsgPan::initPopUpUI() {
    BasePopUp::initPopUpUI();
    const double width = contentWidth - 100;
    if (auto textures = ui::WidgetAssets::getScale9BgUI("u_icobg03")) {
        _msgBg = platform::make<toolkit::display::Scale9Image>(textures.get(), 1.0);
        _msgBg->setWidth(width);
        _msgBg->setHeight(300);
        _msgBg->setX(50);
        _msgBg->setY(90);
        _popUp->addChild(_msgBg.get());
    }
    // Inside the field's fixed corners (its nine-slice grid): their ornaments and the lit line
    // along the border would run through the first line.
    constexpr double inset = 20;
    // The inset is taken off on both sides: a contentWidth of 600 gives a background of 500 by 300
    // and a text field of 460 by 260.
    _message = platform::make<engine::text::TextField>(static_cast<int32_t>(width - 2 * inset),
                                                       static_cast<int32_t>(300 - 2 * inset), "",
                                                       Global::NAMEFONT, 20, 0xFFFFFF, true);
    _message->setName("message");
    _message->setHAlign("left");
    _message->setVAlign("top");
    _message->setX(50 + inset);
    _message->setY(90 + inset);
    _popUp->addChild(_message.get());
    auto to = platform::make<managers::TouchObject>(_message.get());
    to->click = platform::Function::weak(this, &LeaveMsgPan::onBgClick);
    _tm = platform::make<managers::TouchManager>();
    _tm->add(to.get());

    _sendBtn = platform::make<ui::button::GreenBigButton>(
        platform::Function::weak(this, &LeaveMsgPan::onSendClick), Lang::gi().getBtn("sendmsg"));
    _sendBtn->setName("send");
    _popUp->addChild(_sendBtn.get());
    setClosePos(100, 450);
    _sendBtn->setX(contentWidth - 216);
    // Takes its height from the close button, so setClosePos has to come first.
    _sendBtn->setY(_closeBtnb->y());
}

void LeaveMsgPan::openWindow(platform::Function sendFun) {
    _sendFun = std::move(sendFun);
    setPopUpType(Lang::gi().getBtn("levelmessage"), SMALL);
}

void LeaveMsgPan::onBgClick() {
    tools::MessageAlert::gi()->openTextInputDialog(
        Lang::gi().getBtn("levelmessage"),
        platform::Function::weak(this, &LeaveMsgPan::sureCallBack), MAX_CHARS);
}

void LeaveMsgPan::sureCallBack(const std::string& text) {
    _text = text;
    _message->setText(text);
}

const std::string& LeaveMsgPan::message() const {
    return _text;
}

void LeaveMsgPan::onSendClick() {
    if (_sending) return;
    if (!_sendFun) {
        onClose(false);
        return;
    }
    platform::Ref<LeaveMsgPan> self(this);
    // Set before the call, so that a sendDone arriving during it can clear the flag again. The
    // panel is held and the function copied because the call may close the panel or replace
    // _sendFun.
    _sending = true;
    auto fun = _sendFun;
    fun();
}

void LeaveMsgPan::sendDone(bool sent) {
    _sending = false;
    if (sent) onClose(false);
}

// The local reference keeps the panel alive to the end, as clearing the instance may drop the last
// other one. The argument is ignored.
void LeaveMsgPan::destory(bool) {
    platform::Ref<LeaveMsgPan> self(this);
    if (_tm) _tm->dispose();
    _tm = nullptr;
    BasePopUp::destory(true);
    // Compared first, so that destroying an older panel does not clear a newer one.
    if (instance == this) instance = nullptr;
}

}  // namespace game::gameScene::grudge
