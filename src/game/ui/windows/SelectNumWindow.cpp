/*
 * Lets the player step a number up or down and hands the chosen value to a callback. An opening
 * method resets the number and limits through startNumber, switches between the buy and the spend
 * sprite, and shows the price line that both modes share. The step buttons then change _defNum,
 * and setNumText carries it to the plate and the price. The static instance holds the current
 * window until confirming or destroying lets go of it, after which gi() builds another.
 */
#include "game/ui/windows/SelectNumWindow.h"

#include <algorithm>

#include "game/Global.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"
#include "game/ui/windows/placeTwoButtons.h"

namespace game::ui::windows {

SelectNumWindow::SelectNumWindow() : BasePopUp("", SMALL) {}

SelectNumWindow* SelectNumWindow::gi() {
    if (!instance) instance = create<SelectNumWindow>();
    return instance.get();
}

void SelectNumWindow::install() {
    // Registers a function rather than a window pointer, because the window is replaced after it
    // closes; each call looks up or creates the current one.
    tools::ISelectNumWindow::gi = []() -> tools::ISelectNumWindow* { return gi(); };
}

const RunState::Entry SelectNumWindow::runState{RunState::Part::Screens, [] {
                                                    // Tearing the window down, rather than only dropping
                                                    // the reference, also clears its stored callback
                                                    // even if something else still holds the window.
                                                    if (instance) instance->destory(true);
                                                    instance = nullptr;
                                                }};

platform::Ref<engine::text::TextField> SelectNumWindow::label(int32_t width, int32_t height,
                                                              const std::string& text, int32_t size,
                                                              uint32_t color, bool bold) {
    return platform::make<engine::text::TextField>(width, height, text, Global::BASEFONT, size,
                                                   color, bold);
}

platform::Ref<tools::BaseButton> SelectNumWindow::stepButton(const char* texture,
                                                             void (SelectNumWindow::*step)(),
                                                             double x, double y) {
    // The callback is weak because the window owns the button: a strong one would make the two
    // keep each other alive.
    auto button = platform::make<tools::BaseButton>(WidgetAssets::getButtonUI(texture).get(),
                                                    platform::Function::weak(this, step));
    button->setX(x);
    button->setY(y);
    _popUp->addChild(button.get());
    return button;
}

void SelectNumWindow::initPopUpUI() {
    BasePopUp::initPopUpUI();
    _numItem = platform::make<items::TextBgItem>(
        "1", items::TextBgItem::SMALL, 30, 0xFFFFFF, true,
        UItextureAtlas ? UItextureAtlas->getTexture("pop_numbg").get() : nullptr);
    // The plate is placed first because the step buttons take their positions from it. With a
    // content width of 600 it stands at x 228, the minus buttons at 134 and 40, the plus buttons
    // at 388 and 482, all four at y 234.
    _numItem->setX(int32_t((contentWidth - 144) / 2));
    _numItem->setY(240);
    _popUp->addChild(_numItem.get());

    _cutBtn =
        stepButton("u_cutbtn", &SelectNumWindow::onCutClick, _numItem->x() - 94, _numItem->y() - 6);
    _cutcutBtn =
        stepButton("u_cutcutbtn", &SelectNumWindow::onCutTenClick, _cutBtn->x() - 94, _cutBtn->y());
    _addBtn =
        stepButton("u_addbtn", &SelectNumWindow::onAddClick, _numItem->x() + 160, _cutBtn->y());
    _addaddBtn =
        stepButton("u_addaddbtn", &SelectNumWindow::onAddTenClick, _addBtn->x() + 94, _cutBtn->y());

    _sureBtn = platform::make<button::GreenBigButton>(
        platform::Function::weak(this, &SelectNumWindow::onSureClick),
        tools::Lang::gi().getBtn("sure"));
    _popUp->addChild(_sureBtn.get());
    // Confirm at the left, the base's close button at the right, both by their drawn faces.
    _sureBtn->setY(contentHight - 130);
    _closeBtnb->setY(_sureBtn->y());
    placeTwoButtons(_sureBtn.get(), _closeBtnb.get(), contentWidth);
}

// Writes to the plate and the confirm button, so initPopUpUI must have run before an opening calls
// this.
void SelectNumWindow::startNumber(platform::Function sureFun, int32_t unitPrice, int32_t maxNum,
                                  int32_t minNum) {
    _sureFun = std::move(sureFun);
    _unitPrice = unitPrice;
    _maxNum = maxNum;
    _minNum = minNum;
    _defNum = 1;
    _numItem->setText("1");
    // Nothing can be chosen below a maximum of 1.
    _sureBtn->setEnabled(_maxNum >= 1);
}

void SelectNumWindow::openSelectBuy(const std::string& titleStr, platform::Function sureFun,
                                    const std::string& nameStr, int32_t unitPrice, int32_t maxNum,
                                    int32_t minNum, const std::string&) {
    _nameStr = nameStr;
    startNumber(std::move(sureFun), unitPrice, maxNum, minNum);
    setPopUpType(titleStr, SMALL);
    // The parts of a mode are built on its first opening and reused if the same window is filled
    // again, so both sprites can exist and the visibility of each has to be set.
    if (!_buySpr) {
        _buySpr = platform::make<engine::display::Sprite>();
        _popUp->addChild(_buySpr.get());
    }
    _buySpr->setVisible(true);
    if (_sellSpr) _sellSpr->setVisible(false);

    if (!_nameStr.empty()) {
        if (!_nameTf) {
            // On the light popup sheet the orange name and the gold price read in burnt orange.
            _nameTf =
                label(int32_t(contentWidth), 35, _nameStr, 25, WordColours::PAPER_HIGHLIGHT, true);
            _nameTf->setHAlign("center");
            _nameTf->setY(140);
            _buySpr->addChild(_nameTf.get());
        } else {
            _nameTf->setText(_nameStr);
        }
    }
    // An earlier opening's name never shows for a purchase without one.
    if (_nameTf) _nameTf->setVisible(!_nameStr.empty());
    showTotalPrice();
}

// Builds the line once; later openings only refresh its visibility and amount. The label starts at
// x 220 and the price at 320, with the icon at 275, inside the label's 100-wide field.
void SelectNumWindow::showTotalPrice() {
    if (!_priceSpr) {
        _priceSpr = platform::make<engine::display::Sprite>();
        _popUp->addChild(_priceSpr.get());
        _info = label(100, 35, tools::Lang::gi().getSentence("totalprice"), 25, 0x492100, true);
        _info->setHAlign("left");
        _info->setX(220);
        _info->setY(_numItem->y() + 80);
        _priceSpr->addChild(_info.get());
        _infoTf = label(100, 35, "", 25, WordColours::PAPER_HIGHLIGHT, false);
        _infoTf->setHAlign("left");
        _infoTf->setX(_info->x() + 100);
        _infoTf->setY(_info->y());
        _priceSpr->addChild(_infoTf.get());
        iconImg =
            platform::make<engine::display::Image>(WidgetAssets::getIconUI("u_banner01").get());
        iconImg->setX(_info->x() + 55);
        iconImg->setY(_info->y());
        _priceSpr->addChild(iconImg.get());
    }
    // A choice that costs nothing shows no price.
    _priceSpr->setVisible(_unitPrice > 0);
    // The unit price is the total here only because startNumber has just put the number back at 1.
    // At a unit price of 50 this shows 50, and a +10 step then makes the number 11 and setNumText
    // writes 550.
    _infoTf->setText(std::to_string(_unitPrice));
}

void SelectNumWindow::openSelectCost(const std::string& titleStr, const std::string& btnName,
                                     platform::Function sureFun, int32_t unitPrice, int32_t maxNum,
                                     int32_t minNum, const std::string& info) {
    _btnName = btnName;
    startNumber(std::move(sureFun), unitPrice, maxNum, minNum);
    // Switches a window last filled for buying over to spending; the price line lies outside both
    // sprites and so is not hidden with either.
    if (_buySpr) _buySpr->setVisible(false);
    if (_sellSpr) _sellSpr->setVisible(true);
    setPopUpType(titleStr, SMALL);
    if (!_sellSpr) {
        _sellSpr = platform::make<engine::display::Sprite>();
        _popUp->addChild(_sellSpr.get());
    }
    if (!_msgTf) {
        _msgTf = label(450, 140, info, 26, WordColours::PAPER_WORDS, false);
        _msgTf->setHAlign("left");
        _msgTf->setVAlign("top");
        // Centres the 450-wide message: a content width of 600 gives x 75.
        _msgTf->setX((contentWidth - 450) / 2);
        _msgTf->setY(90);
        _sellSpr->addChild(_msgTf.get());
    } else {
        _msgTf->setText(info);
    }
    _sureBtn->setText(_btnName);
    showTotalPrice();
}

void SelectNumWindow::addPopUp() {
    BasePopUp::addPopUp();
}

// A step that would pass the maximum lands on it: 995 plus 10 with a maximum of 999 gives 999. The
// sum is taken in 64 bits so that it cannot overflow before it is capped.
void SelectNumWindow::stepUp(int32_t anum) {
    if (_defNum >= _maxNum) return;
    _defNum = int32_t(std::min<int64_t>(int64_t(_defNum) + anum, _maxNum));
    setNumText();
}

// The minimum decides only whether a step may start; the result is floored at 1. With a minimum of
// 1, 12 less 10 gives 2 and 5 less 10 gives 1.
void SelectNumWindow::stepDown(int32_t cnum) {
    if (_defNum <= _minNum) return;
    _defNum = int32_t(std::max<int64_t>(int64_t(_defNum) - cnum, 1));
    setNumText();
}

void SelectNumWindow::setNumText() {
    if (_defNum < 1) _defNum = 1;
    // The upper limit is applied last, so it wins over the floor of 1 when the maximum is below 1.
    if (_defNum > _maxNum) _defNum = _maxNum;
    _numItem->setText(std::to_string(_defNum));
    // The product needs 64 bits: 3,000,000 times 999 is 2,997,000,000, beyond the int32_t range.
    // The price field is null until an opening has built the price line.
    if (_infoTf) _infoTf->setText(std::to_string(int64_t(_unitPrice) * _defNum));
}

void SelectNumWindow::onSureClick() {
    // Clearing the static reference below may drop the last one, so this one keeps the window
    // alive until the method ends.
    platform::Ref<SelectNumWindow> self(this);
    // From here on an opening gets a new window, which survives this one's closing.
    if (instance == this) instance = nullptr;
    // Works on a copy because the callback may lead to destory, which clears _sureFun while the
    // function is still running.
    const platform::Function sureFun = _sureFun;
    if (sureFun) sureFun(platform::Value(double(_defNum)));
    onClose(false);
}

void SelectNumWindow::destory(bool) {
    // The sprites are made on demand, so those of a mode that was not opened are null.
    for (auto* holder : {_sellSpr.get(), _buySpr.get(), _priceSpr.get()})
        if (holder)
            while (holder->numChildren() > 0) holder->removeChildAt(0, true);
    BasePopUp::destory(true);
    _sureFun = nullptr;
    // After a confirm the static reference may already hold a newer window, which must not be
    // forgotten here.
    if (instance == this) instance = nullptr;
}

}  // namespace game::ui::windows
