/*
 * Hangs a tall sheet and a dark panel in one content sprite the first time the popup's parts are
 * set up, and empties that sprite again before the base tears the window down.
 */
#include "game/ui/windows/ReelWindow.h"

namespace game::ui::windows {

ReelWindow::ReelWindow(const std::string& titleName, bool hasAdd)
    : BasePopUp(titleName, BIG), _hasAdd(hasAdd) {}

void ReelWindow::initPopUpUI() {
    BasePopUp::initPopUpUI();
    if (!content) {
        content = platform::make<engine::display::Sprite>();
        if (_hasAdd) _popUp->addChild(content.get());
    }
    if (!_leftBg) {
        _leftBg = platform::make<engine::display::Image>(
            UItextureAtlas->getTexture("pop_contentbg1").get());
        content->addChild(_leftBg.get());
        _leftBg->setHeight(420);
        _leftBg->setX(30);
        if (_hasAdd) _leftBg->setY(110);
    }
    if (!_rightBg) {
        // The panel copies the sheet's height and y, so the sheet has to be sized and placed
        // first. Its x of contentWidth - 230 with a width of 200 leaves 30 at the right, like the
        // sheet's 30 at the left.
        _rightBg = platform::make<tools::DrawRectangle>(200, int32_t(_leftBg->height()), 0x000000,
                                                        0.7, tools::DrawRectangle::ROUNDRECT);
        content->addChild(_rightBg.get());
        _rightBg->setX(contentWidth - 230);
        if (_hasAdd) _rightBg->setY(_leftBg->y());
    }
}

void ReelWindow::closeWindow() {
    onClose(false);
}

void ReelWindow::destory(bool) {
    while (content->numChildren() > 0) content->removeChildAt(0, true);
    BasePopUp::destory(true);
}

}  // namespace game::ui::windows
