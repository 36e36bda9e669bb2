/*
 * Builds the one shared popup of three action buttons over a close button. openWindow stores the
 * callbacks and the kind, then lays out the controls; a tap goes through closeThen, which closes
 * the window before it runs the stored callback. Teardown clears the shared pointer.
 */
#include "game/gameScene/grudge/ControlPopUp.h"

#include <cmath>

#include "game/Global.h"
#include "game/tools/Lang.h"

namespace game::gameScene::grudge {

using tools::Lang;

ControlPopUp::ControlPopUp() : BasePopUp("", SMALL) {}

ControlPopUp* ControlPopUp::gi() {
    if (!instance) instance = create<ControlPopUp>();
    return instance.get();
}

const RunState::Entry ControlPopUp::runState{RunState::Part::Screens, [] {
                                                 if (instance) instance->destory(true);
                                                 instance = nullptr;
                                             }};

void ControlPopUp::initPopUpUI() {
    BasePopUp::initPopUpUI();
    // The title is the player's name.
    titleTf()->setFontName(Global::NAMEFONT);
    const double stageWidth = Global::stageWidth;
    // The popup's content layer stands at the window's corner: the buttons are centred in it
    // as the stage's middle column.
    const double x = (stageWidth - 200) / 2 - contentX;
    // Creates a button only when it is still missing, so a repeated layout moves the existing one
    // and adds no second child.
    auto make = [this, x](platform::Ref<ui::button::GreenBigButton>& button, const char* name,
                          const std::string& caption, void (ControlPopUp::*handler)(), double y) {
        if (!button) {
            button = platform::make<ui::button::GreenBigButton>(
                platform::Function::weak(this, handler), caption);
            button->setName(name);
            button->setBackSize(200, 0);
            _popUp->addChild(button.get());
        }
        button->setX(x);
        button->setY(y);
    };
    auto& lang = Lang::gi();
    make(_leaveBtn, "levelmessage", lang.getBtn("levelmessage"), &ControlPopUp::onLeaveClick, 140);
    make(_lineupBtn, "lineup", lang.getBtn("lineup"), &ControlPopUp::onLineupClick, 240);
    make(_deleteBtn, "deletefriend", lang.getBtn("deletefriend"), &ControlPopUp::onDeleteClick,
         340);
    // Set outside the helper because its caption counts only at creation, while the kind can
    // differ at each opening.
    _deleteBtn->setText(_type == ENE ? lang.getBtn("deleteenemies") : lang.getBtn("deletefriend"));
    _closeBtnb->setBackSize(200, 0);
    setClosePos(static_cast<int32_t>(_leaveBtn->x()), 440);
}

void ControlPopUp::openWindow(const std::string& title, platform::Function leaveFun,
                              platform::Function lineUpFun, platform::Function deleteFun,
                              int32_t type) {
    // The kind has to be stored before initPopUpUI, which reads it for the delete button's
    // caption.
    _leaveFun = std::move(leaveFun);
    _lineUpFun = std::move(lineUpFun);
    _deleteFun = std::move(deleteFun);
    _type = type;
    setPopUpType(title, SMALL);
    initPopUpUI();
}

// The reference keeps the popup alive while closing drops the shared one. Action and kind are
// copied first, since the action may open this window again and overwrite the members.
void ControlPopUp::closeThen(const platform::Function& action, bool withKind) {
    platform::Ref<ControlPopUp> self(this);
    auto fun = action;
    const int32_t kind = _type;
    onClose(false);
    if (!fun) return;
    // Only delete passes the kind, so one callback can tell a friend (1) from an enemy (2).
    if (withKind)
        fun(platform::Value(kind));
    else
        fun();
}

void ControlPopUp::onLeaveClick() {
    closeThen(_leaveFun, false);
}

void ControlPopUp::onLineupClick() {
    closeThen(_lineUpFun, false);
}

void ControlPopUp::onDeleteClick() {
    closeThen(_deleteFun, true);
}

// Ignores its argument and disposes in every case. The local reference holds the object until the
// last line, as clearing the shared pointer may release it.
void ControlPopUp::destory(bool) {
    platform::Ref<ControlPopUp> self(this);
    BasePopUp::destory(true);
    if (instance == this) instance = nullptr;
}

}  // namespace game::gameScene::grudge
