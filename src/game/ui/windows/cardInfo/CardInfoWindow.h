#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/items/Card.h"
#include "game/items/TextBgItem.h"
#include "game/model/CardInfoVo.h"
#include "game/model/CardVo.h"
#include "game/tools/BaseButton.h"
#include "game/ui/gameUI/CardBaseProperty.h"
#include "game/ui/windows/ReelWindow.h"
#include "game/ui/windows/cardInfo/CardComb.h"
#include "game/ui/windows/cardInfo/PropsPan.h"
#include "platform/Function.h"
#include "toolkit/controls/List.h"
#include "toolkit/data/ListCollection.h"

namespace game::ui::windows::cardInfo {

// The detail window of one card: the reduced card face with its four values, the description,
// the inborn skill, the sale price, the partner combinations and up to three buttons whose
// captions and callbacks the opener chooses; the whole view scrolls in a list. Three buttons
// stand at the left, middle and right; two at the places of a pair; one in the middle.
// Opening again while open refreshes it in place; buttons no longer named leave the view.
// Closing calls `onCloseFun`, disposes the window and forgets it (a close callback that opens
// the window again gets a new one).
class CardInfoWindow : public ReelWindow {
public:
    CardInfoWindow();
    ~CardInfoWindow() override;
    PLATFORM_CLASS_NAME("game.ui.windows.cardInfo::CardInfoWindow")

    static CardInfoWindow* gi();
    static CardInfoWindow* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    void makeAWindow(const platform::Ref<model::CardVo>& cvo, const std::string& leftBtnName = "",
                     platform::Function leftBtnFunc = nullptr, const std::string& midBtnName = "",
                     platform::Function midBtnFun = nullptr, const std::string& rightBtnName = "",
                     platform::Function rightBtnFunc = nullptr);
    void destory(bool dispose = false) override;

    // Called without arguments when the window closes.
    platform::Function onCloseFun;

    model::CardVo* cardVo() const { return _cardVo.get(); }
    items::Card* card() const { return _card.get(); }
    tools::BaseButton* leftBtn() const { return _leftBtn.get(); }
    tools::BaseButton* midBtn() const { return _midBtn.get(); }
    tools::BaseButton* rightBtn() const { return _rightBtn.get(); }
    engine::text::TextField* discripCont() const { return _discripCont.get(); }
    engine::text::TextField* priceCont() const { return _priceCont.get(); }
    PropsPan* skillPropsPan() const { return _skillPropsPan.get(); }
    items::TextBgItem* nItem() const { return _nItem.get(); }
    gameUI::CardBaseProperty* baseInfo() const { return _baseInfo.get(); }
    CardComb* combInfo() const { return _combInfo.get(); }
    toolkit::controls::List* cardList() const { return _cardList.get(); }

protected:
    void onClose(bool dispose = false) override;

private:
    void setCardUI();
    void setInfo();
    void makeList(const platform::Value& txtArr);
    // Shows the button when it is named, made on first need; it calls the callback of the
    // opening it shows.
    bool showButton(platform::Ref<tools::BaseButton>& slot, const std::string& name,
                    void (CardInfoWindow::*press)());
    void onLeftBtn() { call(_leftBtnFunc); }
    void onMidBtn() { call(_midBtnFun); }
    void onRightBtn() { call(_rightBtnFunc); }
    void call(const platform::Function& func);

    static inline platform::Ref<CardInfoWindow> instance;

    platform::Ref<items::Card> _card;
    platform::Ref<model::CardVo> _cardVo;
    platform::Ref<model::CardInfoVo> _cardInfoVo;
    std::string _leftBtnName;
    platform::Function _leftBtnFunc;
    std::string _midBtnName;
    platform::Function _midBtnFun;
    std::string _rightBtnName;
    platform::Function _rightBtnFunc;
    platform::Ref<tools::BaseButton> _leftBtn;
    platform::Ref<tools::BaseButton> _midBtn;
    platform::Ref<tools::BaseButton> _rightBtn;
    platform::Ref<engine::text::TextField> _discription;
    platform::Ref<engine::text::TextField> _discripCont;
    platform::Ref<engine::text::TextField> _skillTxt;
    platform::Ref<engine::text::TextField> _priceTxt;
    platform::Ref<engine::display::Image> _silver;
    platform::Ref<engine::text::TextField> _priceCont;
    platform::Ref<PropsPan> _skillPropsPan;
    platform::Ref<items::TextBgItem> _nItem;
    platform::Ref<gameUI::CardBaseProperty> _baseInfo;
    platform::Ref<CardComb> _combInfo;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;
};

}  // namespace game::ui::windows::cardInfo
