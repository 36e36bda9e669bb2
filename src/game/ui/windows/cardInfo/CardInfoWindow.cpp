/*
 * Builds and refreshes the one shared window that shows a card. makeAWindow stores the record,
 * captions and callbacks, fills the card face and the buttons, then the texts, and at last hands
 * the window's content to a scrolling list as one of its rows. Child views are made on first need
 * and then reused with new values, many of them placed from views made before them, so the order
 * of the steps matters. The shared instance is given up when the window closes, is destroyed or
 * the run state is reset.
 */
#include "game/ui/windows/cardInfo/CardInfoWindow.h"

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/fillList.h"
#include "game/ui/windows/placeTwoButtons.h"
#include "game/ui/windows/windowCaption.h"
#include "platform/Array.h"
#include "platform/Convert.h"
#include "platform/DynamicObject.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::ui::windows::cardInfo {

namespace {

// The size of each of three buttons.
constexpr int32_t NARROW_WIDTH = 150;
constexpr int32_t NARROW_HEIGHT = 64;

// Sets the base font, size 25 and left alignment; the caller places the field and adds it to the
// content.
platform::Ref<engine::text::TextField> label(int32_t width, int32_t height, const std::string& text,
                                             uint32_t color, bool bold) {
    auto field = platform::make<engine::text::TextField>(width, height, text, Global::BASEFONT, 25,
                                                         color, bold);
    field->setHAlign("left");
    return field;
}

}  // namespace

CardInfoWindow::CardInfoWindow() : ReelWindow(tools::Lang::gi().getUI("cardinfo"), false) {}

CardInfoWindow::~CardInfoWindow() = default;

// Makes a window when none is held, so a caller after a close gets a fresh one, while current()
// gives null in that case.
CardInfoWindow* CardInfoWindow::gi() {
    if (!instance) instance = create<CardInfoWindow>();
    return instance.get();
}

// destory clears the instance itself and holds its own reference meanwhile, so the window survives
// until that call returns; the assignment after it then changes nothing.
const RunState::Entry CardInfoWindow::runState{RunState::Part::Screens, [] {
                                                   if (instance) instance->destory(true);
                                                   instance = nullptr;
                                               }};

// Fills the window for one opening, the first or a later one. setCardUI has to run before setInfo,
// which places the base values from the card's position.
void CardInfoWindow::makeAWindow(const platform::Ref<model::CardVo>& cvo,
                                 const std::string& leftBtnName, platform::Function leftBtnFunc,
                                 const std::string& midBtnName, platform::Function midBtnFun,
                                 const std::string& rightBtnName, platform::Function rightBtnFunc) {
    setPopUpType(tools::Lang::gi().getUI("cardinfo"), BIG);
    // A missing record is replaced by an empty one, so the steps below can read _cardVo without a
    // check.
    _cardVo = cvo ? cvo : model::CardVo::createEmptyVo();
    _cardInfoVo = platform::make<model::CardInfoVo>(_cardVo->cardId);
    // Names and callbacks are stored before setCardUI, which decides by the names which buttons
    // are shown.
    _leftBtnName = leftBtnName;
    _leftBtnFunc = std::move(leftBtnFunc);
    _midBtnName = midBtnName;
    _midBtnFun = std::move(midBtnFun);
    _rightBtnName = rightBtnName;
    _rightBtnFunc = std::move(rightBtnFunc);
    setCardUI();
    setInfo();
    // The list gets two rows. Its renderer takes the accessory from the "content" field, so the
    // second row shows the window's whole content, and the first, which has no such field, shows
    // none of it.
    auto blank = platform::make<platform::DynamicObject>();
    blank->set("icon", platform::Value(nullptr));
    auto body = platform::make<platform::DynamicObject>();
    body->set("content", platform::Value(content));
    const platform::Value rows(platform::make<platform::Array>(
        std::vector<platform::Value>{platform::Value(blank), platform::Value(body)}));
    // The list is made once and joins the popup then; a later opening only replaces its rows, as
    // making it again would lay a second list over the first.
    if (!_cardList)
        makeList(rows);
    else
        ui::fillList(*_cardList, _listConllection, rows);
}

// Returns whether the button is shown, which setCardUI counts to choose the layout. The press
// handler is a member that reads the stored callback only when pressed, so a reused button needs a
// new caption but no new handler.
bool CardInfoWindow::showButton(platform::Ref<tools::BaseButton>& slot, const std::string& name,
                                void (CardInfoWindow::*press)()) {
    if (name.empty()) return false;
    if (!slot) {
        // The handler is weak because the window owns the button through its slot; a strong one
        // could keep the two alive through each other.
        slot = platform::make<tools::BaseButton>(WidgetAssets::getButtonUI("u_buttenA01").get(),
                                                 platform::Function::weak(this, press),
                                                 windowCaption(name));
        // Only y is fixed here. The x position depends on how many buttons are shown and is set in
        // setCardUI on each opening.
        slot->setY(_leftBg->height() + 50);
    } else {
        slot->setText(windowCaption(name));
    }
    // setCardUI took the existing buttons out of the content before, so a named one has to be put
    // back, not only a new one added.
    content->addChild(slot.get());
    return true;
}

void CardInfoWindow::call(const platform::Function& func) {
    // A copy: the callback may close the window or open it again.
    const platform::Function callback = func;
    // Keeps the window alive until the callback returns, even if the callback closes it and the
    // shared instance is dropped.
    platform::Ref<CardInfoWindow> self(this);
    // A button with a name but no callback is still shown; pressing it does nothing.
    if (callback) callback();
}

void CardInfoWindow::setCardUI() {
    if (!_card) {
        _card = platform::make<items::Card>(platform::Value(), nullptr, false, true, false);
        _card->setScaleX(0.7);
        _card->setScaleY(0.7);
        _card->setX(_leftBg->x() + 15);
        _card->setY(_leftBg->y() + 50);
        content->addChild(_card.get());
    }
    // The card was made without a record, so it gets its data here on the first opening as on
    // later ones.
    _card->setVo(_cardVo);
    setCloseBtnVis(false);
    // Taken out without being disposed, as the slots keep the buttons for a later opening that
    // names them again. Those still out at the end are disposed in destory.
    for (auto* button : {_leftBtn.get(), _midBtn.get(), _rightBtn.get()})
        if (button) button->removeFromParent(false);
    const bool left = showButton(_leftBtn, _leftBtnName, &CardInfoWindow::onLeftBtn);
    const bool mid = showButton(_midBtn, _midBtnName, &CardInfoWindow::onMidBtn);
    const bool right = showButton(_rightBtn, _rightBtnName, &CardInfoWindow::onRightBtn);
    const int32_t count = int32_t(left) + int32_t(mid) + int32_t(right);
    // Three of the 275-wide skins do not fit side by side in the window: three are narrowed,
    // fewer keep the skin's size.
    const auto skin = WidgetAssets::getButtonUI("u_buttenA01");
    // The size is set on each opening and not just when a button is made: one that was narrowed
    // among three gets the skin's size back when fewer are shown. A button without a parent is not
    // in view and is passed over.
    for (auto* button : {_leftBtn.get(), _midBtn.get(), _rightBtn.get()}) {
        if (!button || !button->parent()) continue;
        // Three narrowed buttons take 3 * 150 = 450 of the width, where three full skins would
        // take 3 * 275 = 825.
        if (count == 3)
            button->setBackSize(NARROW_WIDTH, NARROW_HEIGHT);
        else if (skin)
            button->setBackSize(platform::toInt32(skin->width()),
                                platform::toInt32(skin->height()));
    }
    // Comes after the sizing because the drawn widths are read here. With a content 600 wide and
    // buttons measuring 150, they start at 50, (600 - 150) / 2 = 225 and 600 - 150 - 50 = 400.
    if (count == 3) {
        _leftBtn->setX(50);
        _midBtn->setX((contentWidth - _midBtn->width()) / 2);
        _rightBtn->setX(contentWidth - _rightBtn->width() - 50);
    } else if (count == 2) {
        // The two named buttons take the places of a pair, whichever they are.
        tools::BaseButton* first = left ? _leftBtn.get() : _midBtn.get();
        // The middle button fills the side that has no button of its own: left and middle stay in
        // that order, while middle and right put the middle one first.
        tools::BaseButton* second = right ? _rightBtn.get() : _midBtn.get();
        placeTwoButtons(first, second, contentWidth);
    } else if (count == 1) {
        // Exactly one button is shown here, so when it is neither the left nor the middle one it
        // must be the right one, and the pointer is not null.
        tools::BaseButton* only = left ? _leftBtn.get() : mid ? _midBtn.get() : _rightBtn.get();
        only->setX((contentWidth - only->width()) / 2);
    }
}

// Works down the right column from description to price, then sets the base values and the
// combinations. In the column each part takes its y from the one above it, so a part that is moved
// or resized shifts those below it, but only when they are first made.
void CardInfoWindow::setInfo() {
    auto& lang = tools::Lang::gi();
    const double rightX = _rightBg->x();
    if (!_discription) {
        _discription = label(100, 35, lang.getSentence("discription"), 0xFFFFFF, true);
        _discription->setX(rightX + 6);
        _discription->setY(_rightBg->y());
        content->addChild(_discription.get());
    }
    // The comment is optional; without one the empty text also clears what an earlier card left.
    const std::string comment = _cardInfoVo->comment.value_or("");
    if (!_discripCont) {
        _discripCont =
            label(platform::toInt32(_rightBg->width() - 20), 160, comment, 0xEBD5A3, true);
        _discripCont->setVAlign("top");
        _discripCont->setX(rightX + 10);
        _discripCont->setY(_discription->y() + 35);
        content->addChild(_discripCont.get());
    } else {
        _discripCont->setText(comment);
    }
    if (!_skillTxt) {
        _skillTxt = label(150, 35, lang.getSentence("inbornskill"), 0xFFFFFF, true);
        _skillTxt->setX(_discription->x());
        // The description starts 35 below its heading and is made 160 high, so this heading stands
        // 35 + 160 = 195 below the panel's top.
        _skillTxt->setY(_discripCont->y() + _discripCont->height());
        content->addChild(_skillTxt.get());
    }
    if (!_skillPropsPan) {
        // The cell's own name plate is switched off, as _nItem below shows the skill's name in its
        // place.
        _skillPropsPan = platform::make<PropsPan>(PropsPan::SKILL1, false);
        _skillPropsPan->setX(rightX + (_rightBg->width() - _skillPropsPan->width()) / 2);
        _skillPropsPan->setY(_skillTxt->y() + 40);
        content->addChild(_skillPropsPan.get());
    }
    // Type -1 keeps the cell a SKILL1 slot, and without a record it looks the skill up by id. For
    // an id below 1 the cell leaves svo untouched, which is why hasEquip is asked before the name
    // is read.
    _skillPropsPan->setData(_cardVo->skillId, -1, nullptr);
    // Must follow setData, which writes the level of the record it found; the card's own skill
    // level then takes its place when it is above 0.
    _skillPropsPan->setPropsLevel(_cardVo->skillLevel);
    // No inborn skill: no name, never the name of a skill shown before.
    const std::string skillName = _skillPropsPan->hasEquip && _skillPropsPan->svo
                                      ? _skillPropsPan->svo->name.value_or("")
                                      : std::string();
    if (!_nItem) {
        _nItem = platform::make<items::TextBgItem>(skillName, items::TextBgItem::MIDDLE, 20,
                                                   0xFFFFFF, true);
        _nItem->setBgSize(130);
        _nItem->setX(_skillPropsPan->x() - 8);
        _nItem->setY(_skillPropsPan->y() + 108);
        content->addChild(_nItem.get());
    } else {
        _nItem->setText(skillName);
    }
    if (!_priceTxt) {
        _priceTxt = label(100, 35, lang.getSentence("slefprice"), 0xFFFFFF, true);
        _priceTxt->setX(_discription->x());
        _priceTxt->setY(_nItem->y() + _nItem->height() + 8);
        content->addChild(_priceTxt.get());
        // Caption and image are made together, so once _priceTxt is set _silver is too, and the
        // price below can be placed from it.
        _silver = items::ItemArt::image(WidgetAssets::getIconUI("u_banner01"), "u_banner01");
        _silver->setX(_priceTxt->x() + 58);
        _silver->setY(_priceTxt->y());
        content->addChild(_silver.get());
    }
    const std::string price = std::to_string(_cardVo->money);
    if (!_priceCont) {
        _priceCont = label(200, 35, price, 0xFFFF00, false);
        // The number starts 58 + 40 = 98 from the caption's left.
        _priceCont->setX(_silver->x() + 40);
        _priceCont->setY(_priceTxt->y());
        content->addChild(_priceCont.get());
    } else {
        _priceCont->setText(price);
    }
    if (!_baseInfo) {
        _baseInfo =
            platform::make<gameUI::CardBaseProperty>(gameUI::CardBaseProperty::TWOH, 5, 2, true);
        _baseInfo->setFontColor(0xFFFF00);
        _baseInfo->setScale(0.8);
        _baseInfo->setX(_card->x() + 40);
        _baseInfo->setY(_leftBg->height() - 80);
        content->addChild(_baseInfo.get());
    }
    // Needs a record that is not null, which makeAWindow has seen to.
    _baseInfo->setBaseData(*_cardVo);
    if (!_combInfo) {
        _combInfo = platform::make<CardComb>();
        // The buttons start 50 below the left panel's height, so the further 100 puts the
        // combinations 100 under the buttons' top edge.
        _combInfo->setX(60);
        // Below the buttons' line, named or not.
        _combInfo->setY(_leftBg->height() + 50 + 100);
        content->addChild(_combInfo.get());
    }
    _combInfo->setCombData(_cardVo->cardId);
}

// Runs once for a window, from its first makeAWindow; the collection it fills is the one later
// openings refill.
void CardInfoWindow::makeList(const platform::Value& txtArr) {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, _listConllection, txtArr);
    auto layout = ui::stackRows(*_cardList, {.top = 10, .bottom = 10});
    layout->setHorizontalAlign(toolkit::layout::VerticalLayout::HORIZONTAL_ALIGN_JUSTIFY);
    // The blank row and the row with the whole content differ in height, so the layout may not
    // take one row's height for both.
    layout->setHasVariableItemDimensions(true);
    // The content keeps the window's own coordinates: its row places it by hand, as far from
    // the list's left (the stage's) as the window's content stands, not by its drawn width.
    const double shift = contentX;
    // The shift is captured by value, so the factory does not depend on the window when the list
    // asks for a renderer later.
    _cardList->setItemRendererFactory([shift] {
        using Renderer = toolkit::controls::renderers::DefaultListItemRenderer;
        auto renderer = platform::make<Renderer>();
        renderer->setAccessoryField("content");
        renderer->setAccessoryPosition(Renderer::ACCESSORY_POSITION_MANUAL);
        renderer->setPaddingLeft(0);
        renderer->setAccessoryOffsetX(shift);
        return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
            renderer.get());
    });
    _cardList->setSnapToPages(false);
    // Stage-wide from the stage's left edge, so that it stays on the stage.
    _cardList->setWidth(Global::stageWidth);
    _cardList->setHeight(660);
    _cardList->setY(90);
    // The renderer's offset undoes this shift: with contentX at 40 the list starts at -40 in the
    // popup and its row moves the content by 40, back to 0.
    _cardList->setX(-contentX);
    _popUp->addChild(_cardList.get());
}

void CardInfoWindow::onClose(bool) {
    // The shared instance may be the last other holder of the window, so this reference carries it
    // through the rest of the close.
    platform::Ref<CardInfoWindow> self(this);
    // Forgotten first: a close callback that opens the window again gets a new one.
    if (instance.get() == this) instance = nullptr;
    if (onCloseFun) {
        // A copy, since the callback may set onCloseFun anew while it runs.
        const platform::Function callback = onCloseFun;
        callback();
    }
    ReelWindow::onClose(false);
}

void CardInfoWindow::destory(bool) {
    platform::Ref<CardInfoWindow> self(this);
    // Buttons out of view are not in the content: they go with the window too.
    for (auto* button : {_leftBtn.get(), _midBtn.get(), _rightBtn.get()})
        if (button && !button->parent()) button->dispose();
    ReelWindow::destory(true);
    // The comparison spares a newer window: if a close callback has opened one, the instance is no
    // longer this window and stays.
    if (instance.get() == this) instance = nullptr;
}

}  // namespace game::ui::windows::cardInfo
