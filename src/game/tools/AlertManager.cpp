/*
 * Shows the player short texts, questions and windows through one manager created on first use.
 * The dialogue, quantity and reward calls fill a window obtained through its gi and then add it to
 * the screen, while flying texts reuse one strip that the manager builds once. A flying text runs
 * as a chain: alertFlySentence starts the rise, whose end calls onRisen to start the fade, whose
 * end calls onFaded. The running step is held in _tw, so a new text or a reset can stop the chain
 * at either step.
 */
#include "game/tools/AlertManager.h"

#include "game/Global.h"
#include "game/tools/IReceiveAwardPopUp.h"
#include "game/tools/ISelectNumWindow.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "platform/Trace.h"

namespace game::tools {
namespace {

platform::Ref<AlertManager>& alertManagerInstance() {
    static platform::Ref<AlertManager> manager;
    return manager;
}

using ui::windows::DialoguePopUp;

}  // namespace

AlertManager* AlertManager::gi() {
    if (!alertManagerInstance()) {
        alertManagerInstance() = platform::make<AlertManager>();
        IAlertManager::install(alertManagerInstance().get());
    }
    return alertManagerInstance().get();
}

const RunState::Entry AlertManager::runState{
    RunState::Part::Services, [] {
        // The running tween is stopped first, since it works on the strip that goes away with the
        // manager.
        if (alertManagerInstance() && alertManagerInstance()->_tw)
            alertManagerInstance()->_tw->kill();
        // install received a bare pointer, so it is withdrawn before the reference that keeps the
        // manager alive is dropped.
        if (alertManagerInstance()) IAlertManager::install(nullptr);
        alertManagerInstance() = nullptr;
    }};

void AlertManager::dialogue(const std::string& title, const std::string& msg,
                            const std::string& leftName, platform::Function leftFun,
                            const std::string& rightName, platform::Function rightFun,
                            bool aloneSure, engine::display::DisplayObject* display, int32_t type) {
    auto* popUp = DialoguePopUp::gi();
    popUp->openPopUp(title, msg, leftName, rightName, display, type);
    popUp->leftFun = std::move(leftFun);
    popUp->rightFun = std::move(rightFun);
    if (aloneSure) popUp->aloneSureBtn();
    popUp->addPopUp();
}

void AlertManager::closeDialogue() {
    DialoguePopUp::gi()->closePopUp();
}

void AlertManager::alertFlySentence(const std::string& lang) {
    if (!Global::windowLayer) {
        platform::trace("alertFlySentence (no window layer yet): " + lang);
        return;
    }
    // The line shows for two seconds; the trace keeps it for whoever reads the output later.
    platform::testTrace("alertFlySentence: " + lang);
    if (!_langSpr) {
        _langSpr = platform::make<engine::display::Sprite>();
        // A notice flying over the screen: taps go through to what lies below it.
        _langSpr->setTouchable(false);
    }
    // Centres the 420 wide strip: a stage 960 wide gives x 270. The value is applied only when the
    // plate and the text field are created.
    const double plateX = (Global::stageWidth - 420) / 2;
    if (!_langBg) {
        _langBg = platform::make<DrawRectangle>(420, 40, 0x000000, 0.6, DrawRectangle::RDLINERECT,
                                                0xFFFFFF);
        _langSpr->addChild(_langBg.get());
        _langBg->setX(plateX);
    }
    if (!_langTf) {
        _langTf = platform::make<engine::text::TextField>(420, 40, lang, Global::BASEFONT, 30,
                                                          0xFFFF00, true);
        _langTf->setHAlign("center");
        _langTf->setX(plateX);
        _langSpr->addChild(_langTf.get());
    } else {
        _langTf->setText(lang);
    }
    // The reused strip may have been left at y 200 with alpha 0 by the previous text, so both are
    // put back before it rises again.
    _langSpr->setY(240);
    _langSpr->setAlpha(1);
    // Without this the previous text's tween would go on moving or fading the strip, and its end
    // would take the new text off the layer.
    if (_tw) _tw->kill();
    // Taking the strip off and adding it again puts it above windows opened since the last text.
    _langSpr->removeFromParent();
    Global::windowLayer->addChild(_langSpr.get());
    _tw = motion::MotionTween::to(
        _langSpr.get(), 0.3,
        motion::MotionTween::Vars::of(
            {{"y", 200}, {"onComplete", platform::Function::weak(this, &AlertManager::onRisen)}}));
}

void AlertManager::onRisen() {
    // The fade takes the place of the finished rise in _tw, so that the next text stops the fade
    // instead.
    _tw = motion::MotionTween::to(
        _langSpr.get(), 1,
        motion::MotionTween::Vars::of(
            {{"alpha", 0},
             {"delay", 1},
             {"onComplete", platform::Function::weak(this, &AlertManager::onFaded)}}));
}

void AlertManager::onFaded() {
    // The strip only leaves the layer; _langSpr still holds it for the next text.
    _langSpr->removeFromParent();
}

void AlertManager::alertSelectNumWindow(const std::string& title, platform::Function onSureFun,
                                        const std::string& nameStr, int32_t unitPrice, int32_t type,
                                        int32_t maxNum, const std::string& info) {
    // gi is itself tested before it is called, because it may be unset.
    if (!ISelectNumWindow::gi) {
        platform::trace("alertSelectNumWindow: no quantity chooser is built in (" + title + ")");
        return;
    }
    ISelectNumWindow* window = ISelectNumWindow::gi();
    // Type 1 buys and type 2 spends; the two open calls take the name and the function in opposite
    // order.
    if (type == 1) {
        window->openSelectBuy(title, std::move(onSureFun), nameStr, unitPrice, maxNum, 1, info);
    } else if (type == 2) {
        window->openSelectCost(title, nameStr, std::move(onSureFun), unitPrice, maxNum, 1, info);
    }
    window->addPopUp();
}

void AlertManager::alertReceiveWindow(const std::vector<platform::Value>& items,
                                      const std::string& name, const std::string& info) {
    if (!IReceiveAwardPopUp::gi) {
        platform::trace("alertReceiveWindow: no reward list is built in (" +
                        std::to_string(items.size()) + " rewards)");
        return;
    }
    IReceiveAwardPopUp* window = IReceiveAwardPopUp::gi();
    window->openWindow(items, name, info);
    window->addPopUp();
}

void AlertManager::alertWindow(engine::display::DisplayObject* window) {
    if (!window) return;
    // Holds the window through the move, since leaving its parent could otherwise release the last
    // reference before it is added again.
    const platform::Ref<engine::display::DisplayObject> keep(window);
    if (Global::windowLayer->contains(window)) {
        window->removeFromParent(false);
    } else {
        centerWindow(window);
    }
    Global::windowLayer->addChild(window);
}

void AlertManager::centerWindow(engine::display::DisplayObject* window) {
    // A 400 wide window on a 960 wide stage gets x 280; one wider than the stage gets a negative x
    // and overhangs both sides equally.
    window->setX((Global::stageWidth - window->width()) / 2);
    window->setY((Global::stageHeight - window->height()) / 2);
}

}  // namespace game::tools
