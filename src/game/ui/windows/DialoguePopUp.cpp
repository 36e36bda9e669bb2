/*
 * Runs the question window: gi() gives the current dialogue or builds one, and openPopUp fills it
 * and lays it out for the chosen size. The window is built small, so each opening first switches
 * the background and then recomputes the positions that depend on its width and height. A button
 * click goes through onButton, which gives up the current-dialogue slot, runs the caller's
 * callback and closes the window.
 */
#include "game/ui/windows/DialoguePopUp.h"

#include <algorithm>

#include "game/Global.h"
#include "game/ui/WordColours.h"
#include "game/ui/windows/placeTwoButtons.h"

namespace game::ui::windows {

DialoguePopUp::DialoguePopUp() : BasePopUp("", SMALL) {}

DialoguePopUp* DialoguePopUp::gi() {
    if (!instance) instance = create<DialoguePopUp>();
    return instance.get();
}

void DialoguePopUp::initPopUpUI() {
    BasePopUp::initPopUpUI();
    // On the light popup sheet: the message in its dark words' colour.
    _msgTf = platform::make<engine::text::TextField>(int32_t(MSG_WIDTH), 200, "", Global::BASEFONT,
                                                     30, WordColours::PAPER_WORDS, false);
    _msgTf->setHAlign("left");
    _msgTf->setVAlign("top");
    _msgTf->setX((contentWidth - _msgTf->width()) / 2);
    _msgTf->setY(90);
    _popUp->addChild(_msgTf.get());

    _leftBtn = platform::make<button::GreenBigButton>(
        platform::Function::weak(this, &DialoguePopUp::onLeftClick));
    _leftBtn->setX(100);
    _leftBtn->setY(contentHight - _leftBtn->height() - 50);
    _popUp->addChild(_leftBtn.get());

    _rightBtn = platform::make<button::GreenBigButton>(
        platform::Function::weak(this, &DialoguePopUp::onRightClick));
    _rightBtn->setX(contentWidth - _rightBtn->width() - 100);
    _rightBtn->setY(0);
    _popUp->addChild(_rightBtn.get());

    setCloseBtnVis(false);
}

void DialoguePopUp::openPopUp(const std::string& title, const std::string& msg,
                              const std::string& leftName, const std::string& rightName,
                              engine::display::DisplayObject* display, int32_t type) {
    _msg = msg;
    _leftName = leftName;
    _rightName = rightName;
    // Type 0 stands for the small size. This field is the dialogue's own; the base keeps another,
    // set through setBgType, and addPopUp passes that one to the background.
    _type = type == 0 ? SMALL : type;
    setTitleName(title);
    setBgType(_type);
    // Must follow setBgType, which refreshes contentWidth and contentHight.
    layOutForSize();

    if (_rightName.empty()) {
        _rightBtn->setVisible(false);
    } else {
        _rightBtn->setText(_rightName);
        _rightBtn->setVisible(true);
        _rightBtn->setY(contentHight - _rightBtn->height() - 30);
    }
    if (_leftName.empty()) {
        _leftBtn->setVisible(false);
    } else {
        _leftBtn->setText(_leftName);
        _leftBtn->setVisible(true);
        _leftBtn->setY(_rightBtn->y());
    }
    if (_leftBtn->visible() && _rightBtn->visible())
        placeTwoButtons(_leftBtn.get(), _rightBtn.get(), contentWidth);
    if (!_msg.empty()) {
        _msgTf->setText(_msg);
        _msgTf->setVisible(true);
    } else {
        _msgTf->setVisible(false);
    }
    // The display of an earlier call is detached without being disposed.
    if (_befDsip) _befDsip->removeFromParent(false);
    if (display) {
        display->setX((contentWidth - display->width()) / 2);
        display->setY(_msg.empty() ? 100 : 160);
        _popUp->addChild(display);
        _befDsip = display;
    }
}

void DialoguePopUp::layOutForSize() {
    // The window is built at the small size: the title, the cross and the message follow the
    // size shown, the message keeping a margin inside a narrower background.
    titleTf()->setWidth(contentWidth);
    closeBtn()->setX(contentWidth - 66);
    // A 480 wide background gives min(450, 480 - 40) = 440, placed at x 20; from 490 up the full
    // 450 is used. The lower bound of 1 keeps the width positive on a very narrow background.
    _msgTf->setWidth(std::max(1.0, std::min(MSG_WIDTH, contentWidth - 2 * MSG_MARGIN)));
    _msgTf->setX((contentWidth - _msgTf->width()) / 2);
}

// Centres the left button for a dialogue with one answer. Call it after openPopUp, which sets that
// button's y from the right button's and would overwrite this position.
void DialoguePopUp::aloneSureBtn() {
    _leftBtn->setX((contentWidth - _leftBtn->width()) / 2);
    _leftBtn->setY(contentHight - 120);
}

void DialoguePopUp::onLeftClick() {
    onButton(leftFun);
}

void DialoguePopUp::onRightClick() {
    onButton(rightFun);
}

void DialoguePopUp::onButton(const platform::Function& fun) {
    platform::Ref<DialoguePopUp> self(this);
    // From here on a new question gets a new window.
    if (instance == this) instance = nullptr;
    // The copy keeps the callable alive while it runs, even if the callback assigns leftFun or
    // rightFun anew.
    const platform::Function callback = fun;
    if (callback) callback();
    onClose(false);
}

// The argument is ignored: a dialogue is disposed on every close, together with a caller's display
// still inside it. The instance check leaves a newer dialogue, opened by a callback, in place.
void DialoguePopUp::destory(bool) {
    BasePopUp::destory(true);
    _befDsip = nullptr;
    if (instance == this) instance = nullptr;
}

const RunState::Entry DialoguePopUp::runState{RunState::Part::Screens, [] { instance = nullptr; }};

}  // namespace game::ui::windows
