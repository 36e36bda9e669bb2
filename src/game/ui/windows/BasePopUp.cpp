/*
 * Builds the frame shared by the popup windows and carries a window from construction to closing.
 * The constructor gets the popup atlas ready, initPopUpUI picks the shared background and places
 * the title and close buttons by its size, and addPopUp joins the pieces and puts them on the
 * window layer. Sizes flow one way: updataPopUp copies them from the current background picture
 * into the content fields, which the layout reads. Closing runs through onClose, which calls
 * destory and then sends POPUP_CLOSE.
 */
#include "game/ui/windows/BasePopUp.h"

#include "game/Global.h"
#include "game/managers/NAssetManager.h"
#include "game/tools/Lang.h"
#include "game/ui/WordColours.h"
#include "platform/Trace.h"

namespace game::ui::windows {

BasePopUp::BasePopUp(const std::string& titleName, int32_t type)
    : _titleName(titleName), _type(type) {
    if (!isUIinit) {
        isUIinit = true;
        UItextureAtlas =
            managers::NAssetManager::makeTextureAtlasFromCTF("popUpUI_ctf", "popUpUI_xml");
    }
}

// The atlas and its flag are reset together: the constructor tests the flag alone, so with the
// flag left set the atlas would stay null and the next PopUpBg would read its big picture through
// it.
const RunState::Entry BasePopUp::runState{RunState::Part::Services, [] {
                                              UItextureAtlas = nullptr;
                                              isUIinit = false;
                                          }};

void BasePopUp::setPopUpType(const std::string& tName, int32_t type) {
    setTitleName(tName);
    setBgType(type);
}

void BasePopUp::setTitleName(const std::string& value) {
    _titleName = value;
    if (_titleTf) _titleTf->setText(_titleName);
}

// The picture is switched first because updataPopUp measures it. The title and buttons are not
// moved here, so a subclass that changes size lays them out again.
void BasePopUp::setBgType(int32_t value) {
    _type = value;
    _popBg->setBgType(_type);
    updataPopUp();
}

void BasePopUp::initPopUpUI() {
    _popBg = PopUpBg::gi();
    _popBg->setBgType(_type);
    if (!_popUp) _popUp = platform::make<engine::display::Sprite>();
    updataPopUp();
    if (!_titleTf) {
        // The popups' sheets are light: the title takes their dark words' colour.
        _titleTf = platform::make<engine::text::TextField>(int32_t(contentWidth), 50, _titleName,
                                                           Global::BASEFONT, 30,
                                                           WordColours::PAPER_WORDS, true);
        _titleTf->setHAlign("center");
        _titleTf->setY(8);
    }
    if (!_closeBtn) {
        _closeBtn = platform::make<button::CloseButton>(
            platform::Function::weak(this, &BasePopUp::onClose));
        _closeBtn->setX(contentWidth - 66);
        _closeBtn->setY(8);
    }
    if (!_closeBtnb) {
        _closeBtnb = platform::make<button::GreenBigButton>(
            platform::Function::weak(this, &BasePopUp::onClose),
            tools::Lang::gi().getBtn("onclose"));
        // At the default width of 480 the cross stands at 414 and this button at (480 - 130) / 2 =
        // 175.
        _closeBtnb->setX((contentWidth - 130) / 2);
        _closeBtnb->setY(_type == SMALL || _type == LITTLE ? 300 : 700);
    }
}

void BasePopUp::updataPopUp() {
    if (auto* bg = _popBg->Bg()) {
        contentWidth = _popBg->bgWidth();
        contentHight = _popBg->bgHight();
        contentX = _popBg->bgX();
        contentY = _popBg->bgY();
        contentBg = bg;
    } else {
        // No size has been shown yet: the default window, centred on the stage.
        contentX = int32_t((Global::stageWidth - contentWidth) / 2);
        contentY = int32_t((Global::stageHeight - contentHight) / 2);
    }
    _popUp->setX(contentX);
    _popUp->setY(contentY);
}

void BasePopUp::setCloseBtnVis(bool value) {
    _closeBtnb->setVisible(value);
}

void BasePopUp::setClosePos(int32_t px, int32_t py) {
    _closeBtnb->setX(px);
    _closeBtnb->setY(py);
}

void BasePopUp::addPopUp() {
    _popBg->takeInto(this, _type);
    addChild(_popUp.get());
    _popUp->addChild(_titleTf.get());
    _popUp->addChild(_closeBtn.get());
    _popUp->addChild(_closeBtnb.get());
    if (!Global::windowLayer) {
        platform::trace("BasePopUp: no window layer to show the window on (Global::windowLayer)");
        return;
    }
    Global::windowLayer->addChild(this);
}

void BasePopUp::addStage(engine::display::DisplayObject* child) {
    _popUp->addChild(child);
}

void BasePopUp::closePopUp(bool dispose) {
    onClose(dispose);
}

void BasePopUp::onClose(bool dispose) {
    // Leaving the parent may drop the last other reference, and the event is still to be sent from
    // this object.
    platform::Ref<BasePopUp> self(this);
    destory(dispose);
    dispatchEventWith(POPUP_CLOSE);
}

// The background is handed back before the loops run, since it is a child of the window that shows
// it and would otherwise be removed and disposed with the rest.
void BasePopUp::destory(bool dispose) {
    // The shared background leaves only a window that holds it: a window closed below another
    // must not take the shade and background from the window shown above it, and a window
    // closed above another hands them back to it.
    _popBg->handBack(this);
    if (dispose) {
        while (_popUp->numChildren() > 0) _popUp->removeChildAt(0, true);
        while (numChildren() > 0) removeChildAt(0, true);
    }
    removeFromParent(dispose);
}

}  // namespace game::ui::windows
