/*
 * Builds one item row for the shop, gift and bag modes and refills it in place when it is given
 * another record. The widgets are made once, in the constructor; setItemData then resets the parts
 * that depend on the mode, writes texts and prices, and decides whether the second button is
 * offered. Both buttons end in the same callback, which receives the current record, the row's
 * index and a count. The index is not set here, so the owner has to assign it whenever it refills
 * the row.
 */
#include "game/gameScene/store/StorePropsItem.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "game/Const.h"
#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/VipManager.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"

namespace game::gameScene::store {
namespace {

using tools::Lang;

// The fixed height of 40 is what the info line relies on: placed 40 below the name, it starts
// where the name field ends.
platform::Ref<engine::text::TextField> rowField(int32_t width, const std::string& text,
                                                uint32_t color, bool bold = true) {
    auto field = platform::make<engine::text::TextField>(width, 40, text, Global::BASEFONT, 25,
                                                         color, bold);
    field->setHAlign("left");
    return field;
}

// The buttons sit at the row's right edge: 170 (the row's place) + 310 + 130 stays on a
// 640-wide stage.
constexpr int32_t kButtonWidth = 130;
constexpr int32_t kButtonHeight = 60;

}  // namespace

// The widgets are built here, so setItemData can use them without null checks.
StorePropsItem::StorePropsItem(CallFun callFun, platform::Function loadOverFun)
    : _callFun(std::move(callFun)), _loadOverFun(std::move(loadOverFun)) {
    setItemUI();
}

void StorePropsItem::setItemUI() {
    _inner = platform::make<engine::display::Sprite>();
    addChild(_inner.get());
    _nameTf = rowField(200, "", 0xF8CE2C);
    _inner->addChild(_nameTf.get());
    _infoTf = rowField(350, "", 0xFFFFFF);
    _infoTf->setY(_nameTf->y() + 40);
    _inner->addChild(_infoTf.get());
    _priceInfo = rowField(100, Lang::gi().getSentence("price"), 0xFFFFFF);
    _priceInfo->setX(_nameTf->x() - 20);
    _priceInfo->setY(120);
    _inner->addChild(_priceInfo.get());
    _priceTf = rowField(100, "", 0xF8CE2C);
    _priceTf->setX(_priceInfo->x() + 95);
    _priceTf->setY(_priceInfo->y());
    _inner->addChild(_priceTf.get());
    _moneyImg = items::ItemArt::image(ui::WidgetAssets::getIconUI("u_banner01"), "u_banner01");
    _moneyImg->setX(_priceInfo->x() + 54);
    _moneyImg->setY(_priceInfo->y() + 5);
    _moneyImg->setVisible(false);
    _inner->addChild(_moneyImg.get());

    // The special price has its own sprite so that its label, number and picture are shown and
    // hidden together. Inside it the picture and number keep the regular price's offsets, 54 and
    // 95 from the label.
    _giftSpr = platform::make<engine::display::Sprite>();
    _giftSpr->setVisible(false);
    _inner->addChild(_giftSpr.get());
    auto spInfo = rowField(100, Lang::gi().getSentence("speprice"), 0xFFFFFF);
    spInfo->setX(150);
    spInfo->setY(_priceInfo->y());
    _giftSpr->addChild(spInfo.get());
    _spTf = rowField(100, "", 0xF8CE2C, false);
    _spTf->setX(spInfo->x() + 95);
    _spTf->setY(spInfo->y());
    _giftSpr->addChild(_spTf.get());
    auto spMoney = items::ItemArt::image(ui::WidgetAssets::getIconUI("u_banner01"), "u_banner01");
    spMoney->setX(spInfo->x() + 54);
    spMoney->setY(spInfo->y() + 5);
    _giftSpr->addChild(spMoney.get());

    _buyBtn = platform::make<ui::button::GreenButton>(
        platform::Function::weak(this, &StorePropsItem::onByClick), Lang::gi().getBtn("buy"));
    _buyBtn->setBackSize(kButtonWidth, kButtonHeight);
    _buyBtn->setX(310);
    _buyBtn->setY(90);
    _inner->addChild(_buyBtn.get());
    _openBtn = platform::make<ui::button::GreenButton>(
        platform::Function::weak(this, &StorePropsItem::onOpenClick),
        Lang::gi().getSentence("use"));
    _openBtn->setBackSize(kButtonWidth, kButtonHeight);
    _openBtn->setX(_buyBtn->x());
    // With a height of 60 this button ends at 80, leaving 10 above the main button at 90.
    _openBtn->setY(20);
    _openBtn->setVisible(false);
    _inner->addChild(_openBtn.get());
    // Texts let taps through to the row.
    using Part = engine::display::DisplayObject*;
    for (Part part : std::initializer_list<Part>{_nameTf.get(), _infoTf.get(), _priceInfo.get(),
                                                 _priceTf.get(), _moneyImg.get(), _giftSpr.get()})
        part->setTouchable(false);
}

void StorePropsItem::setItemData(const platform::Ref<model::ItemVo>& vo, int32_t type) {
    _itemVO = vo;
    _type = type;
    // A reused row may still show these parts from its last record, so they are hidden first and
    // the branches below turn on what the new mode and record need.
    _openBtn->setVisible(false);
    _giftSpr->setVisible(false);
    _moneyImg->setVisible(false);
    if (type == BAG) {
        _priceInfo->setText(Lang::gi().getSentence("num"));
        _buyBtn->setText(Lang::gi().getBtn("use"));
        // The bag shows no money picture, so the number moves left from offset 95 to 56, close to
        // the 54 where the picture stands in the other modes.
        _priceTf->setX(_priceInfo->x() + 56);
    } else {
        _priceInfo->setText(Lang::gi().getSentence("price"));
        _moneyImg->setVisible(true);
        _priceTf->setX(_priceInfo->x() + 95);
        _buyBtn->setText(Lang::gi().getBtn("buy"));
    }
    _spTf->setText("");
    // Labels and button text are already set for the mode; a null record just clears the texts.
    // Returning here also leaves the special price and the multi-open button hidden.
    if (!vo) {
        _nameTf->setText("");
        _infoTf->setText("");
        _priceTf->setText("");
        return;
    }
    // In this mode money is the special price, and the main price line is relabelled to carry the
    // original one.
    if (type == GIFT) {
        _priceInfo->setText(Lang::gi().getSentence("originalprice"));
        _giftSpr->setVisible(true);
        _spTf->setText(std::to_string(vo->money));
    }
    if (vo->type == managers::ItemManager::EQUIPMAP) {
        // A map whose equipment has no record shows the map's own name and description.
        auto equip = managers::EquipmentManager::gi().getConfigEqVOById(vo->equipId);
        if (equip && equip->name) {
            _nameTf->setText(*equip->name + Lang::gi().getActivity("forgemap"));
            _infoTf->setText(Lang::gi().getActivity(
                "forgebaginfo1",
                {platform::Value(equip->rarity.value_or("")), platform::Value(*equip->name)}));
        } else {
            _nameTf->setText(vo->name);
            _infoTf->setText(vo->comment);
        }
        _priceTf->setText(std::to_string(vo->num));
        // Writes into the shared record, not a copy. StoreList reads itemId after this call when
        // it sorts rows into link groups, so it sees this value.
        vo->itemId = Const::equipMap;
    } else {
        _nameTf->setText(vo->name);
        _infoTf->setText(vo->comment);
        if (type == STORE) {
            _priceTf->setText(std::to_string(vo->money));
            setItemNum(vo->id);
        } else if (type == BAG) {
            _priceTf->setText(std::to_string(vo->num));
        } else if (type == GIFT) {
            // A pack without its regular price shows its special price in both places.
            const platform::Json* price = vo->obj.is_object() && vo->obj.contains("price")
                                              ? &vo->obj["price"]
                                              : nullptr;
            // A price stored as anything but a JSON number counts as absent: the text "30" falls
            // back to money, while the number 30 is shown.
            _priceTf->setText(price && price->is_number()
                                  ? std::to_string(price->get<int64_t>())
                                  : std::to_string(vo->money));
        }
    }
    // Boxes and their openers are used up in pairs, so the bag offers to open several at once,
    // limited by both sides.
    if (type == BAG && (vo->type == managers::ItemManager::TREASURE ||
                        vo->type == managers::ItemManager::LOCK_OPNER)) {
        _buyBtn->setText(Lang::gi().getBtn("open"));
        _openNum = managers::VipManager::getOpenBoxNumByVip(vo->num);
        const int32_t linkId = managers::ItemManager::getLinkBoxId(vo->id);
        auto link = managers::ItemManager::gi().getAItemVo(linkId);
        // The smaller side wins: if the VIP rule allows 10 and the linked item's record has 4, the
        // number is 4. With no linked record it is 0. The second button appears from MULTI_OPEN
        // upwards, and its label shows the same number that a tap sends.
        _openNum = std::min(_openNum, link ? link->num : 0);
        if (_openNum >= MULTI_OPEN) {
            _openBtn->setText(Lang::gi().getSentence("openge", {platform::Value(_openNum)}));
            _openBtn->setVisible(true);
        }
    }
}

// Keeps the item manager's record for the id, or null. The price text is replaced by the held
// number outside STORE mode only, so the call from setItemData, made in STORE mode, leaves the
// money price in place. _type must be set before this runs.
void StorePropsItem::setItemNum(int32_t id) {
    _tvo = managers::ItemManager::gi().getAItemVo(id);
    if (_tvo && _type != STORE) _priceTf->setText(std::to_string(_tvo->num));
}

// setItemData does not touch this flag, so a hidden button stays hidden when the row is refilled,
// until it is switched back here.
void StorePropsItem::setBuyBtnVisible(bool value) {
    _buyBtn->setVisible(value);
}

// Sends a count of 1 in every mode; the receiver decides whether that means buying, using or
// opening.
void StorePropsItem::onByClick() {
    if (_callFun) _callFun(_itemVO, index, 1);
}

// Sends the number worked out by the last setItemData that offered this button. Other records hide
// the button, so a number left over from an earlier one is not sent by a tap.
void StorePropsItem::onOpenClick() {
    if (_callFun) _callFun(_itemVO, index, _openNum);
}

// Does nothing when no callback was given, as with the rows StoreList makes, which pass null and
// track their icons separately.
void StorePropsItem::loadOver() {
    if (_loadOverFun) _loadOverFun();
}

}  // namespace game::gameScene::store
