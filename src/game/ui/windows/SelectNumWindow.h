#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/items/TextBgItem.h"
#include "game/tools/BaseButton.h"
#include "game/tools/ISelectNumWindow.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Function.h"

namespace game::ui::windows {

// The quantity chooser: a number plate between -10/-1 and +1/+10 buttons and a confirm button.
// In buy mode it names what is bought; in spend mode it shows a message and the caller's caption
// on the confirm button. Both show the total price in silver, unless the unit price is 0. The
// number starts at 1 and stays between 1 and the maximum; the minus buttons step only while it is
// above the minimum. Confirming calls the caller's function with the number and closes the window;
// closing it otherwise calls nothing. Closing disposes the window and forgets it, so each opening
// gets a new one; a function that opens the chooser again while it runs gets a new window too.
class SelectNumWindow : public BasePopUp, public tools::ISelectNumWindow {
public:
    SelectNumWindow();
    PLATFORM_CLASS_NAME("game.ui.windows::SelectNumWindow")

    static SelectNumWindow* gi();
    // The window now open or filled, or null.
    static SelectNumWindow* current() { return instance.get(); }
    // Makes this the alert manager's chooser (`tools::ISelectNumWindow::gi`).
    static void install();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    void openSelectBuy(const std::string& titleStr, platform::Function sureFun,
                       const std::string& nameStr, int32_t unitPrice, int32_t maxNum = 999,
                       int32_t minNum = 1, const std::string& info = "") override;
    void openSelectCost(const std::string& titleStr, const std::string& btnName,
                        platform::Function sureFun, int32_t unitPrice, int32_t maxNum = 999,
                        int32_t minNum = 1, const std::string& info = "") override;
    void addPopUp() override;
    void destory(bool dispose = false) override;

    int32_t number() const { return _defNum; }
    int32_t maxNumber() const { return _maxNum; }
    items::TextBgItem* numItem() const { return _numItem.get(); }
    tools::BaseButton* addBtn() const { return _addBtn.get(); }
    tools::BaseButton* cutBtn() const { return _cutBtn.get(); }
    tools::BaseButton* addaddBtn() const { return _addaddBtn.get(); }
    tools::BaseButton* cutcutBtn() const { return _cutcutBtn.get(); }
    button::GreenBigButton* sureBtn() const { return _sureBtn.get(); }
    engine::display::Sprite* buySpr() const { return _buySpr.get(); }
    engine::display::Sprite* sellSpr() const { return _sellSpr.get(); }
    engine::display::Sprite* priceSpr() const { return _priceSpr.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::text::TextField* infoTf() const { return _infoTf.get(); }
    engine::text::TextField* msgTf() const { return _msgTf.get(); }

protected:
    void initPopUpUI() override;

private:
    // The step buttons call without arguments.
    void onAddClick() { stepUp(1); }
    void onCutClick() { stepDown(1); }
    void onAddTenClick() { stepUp(10); }
    void onCutTenClick() { stepDown(10); }
    void stepUp(int32_t anum);
    void stepDown(int32_t cnum);
    void setNumText();
    void showTotalPrice();
    void onSureClick();
    // What every opening shares: the number back at 1, the limits and the confirm state.
    void startNumber(platform::Function sureFun, int32_t unitPrice, int32_t maxNum, int32_t minNum);
    platform::Ref<tools::BaseButton> stepButton(const char* texture, void (SelectNumWindow::*)(),
                                                double x, double y);
    static platform::Ref<engine::text::TextField> label(int32_t width, int32_t height,
                                                        const std::string& text, int32_t size,
                                                        uint32_t color, bool bold);

    static inline platform::Ref<SelectNumWindow> instance;

    platform::Function _sureFun;
    std::string _nameStr;
    std::string _btnName;
    int32_t _unitPrice = 0;
    int32_t _maxNum = 999;
    int32_t _minNum = 1;
    int32_t _defNum = 1;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::text::TextField> _info;
    platform::Ref<engine::text::TextField> _infoTf;
    platform::Ref<engine::display::Sprite> _buySpr;
    // The total price's line: its label, the price and the silver icon.
    platform::Ref<engine::display::Sprite> _priceSpr;
    platform::Ref<engine::display::Image> iconImg;
    platform::Ref<engine::display::Sprite> _sellSpr;
    platform::Ref<engine::text::TextField> _msgTf;
    platform::Ref<tools::BaseButton> _addBtn;
    platform::Ref<tools::BaseButton> _cutBtn;
    platform::Ref<tools::BaseButton> _addaddBtn;
    platform::Ref<tools::BaseButton> _cutcutBtn;
    platform::Ref<button::GreenBigButton> _sureBtn;
    platform::Ref<items::TextBgItem> _numItem;
};

}  // namespace game::ui::windows
