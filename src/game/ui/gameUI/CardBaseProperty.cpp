/*
 * Shows four card values on icon plates and arranges them once, at construction. The three
 * setBaseData overloads meet in the one taking CardFigures, where the owned flag decides which set
 * of numbers is written. The card record overloads therefore only fill the half of the figures
 * that their flag selects. Colour and scale are applied to the four plates alike.
 */
#include "game/ui/gameUI/CardBaseProperty.h"

#include <cmath>

#include "game/tools/Lang.h"
#include "platform/Convert.h"

namespace game::ui::gameUI {

namespace {

using items::TextBgItem;

// The label comes from the language table under `key`. A background type of 0 stands for a plate
// without one, and the negative offsets passed by the constructor shift the icon to the left.
platform::Ref<TextBgItem> plate(const char* key, int32_t icon, int32_t offsetX, bool hasBg) {
    auto item = platform::make<TextBgItem>(tools::Lang::gi().getSentence(key),
                                           hasBg ? TextBgItem::SMALL : 0, 25, 0xffffff, true);
    item->addIcon(icon, offsetX, 0);
    item->setHAlign("left");
    return item;
}

}  // namespace

CardBaseProperty::CardBaseProperty(int32_t hType, int32_t hgap, int32_t vgap, bool hasBg) {
    mBTxt = plate("blood", TextBgItem::ITHP, -25, hasBg);
    mATxt = plate("attack", TextBgItem::ITATK, -30, hasBg);
    mDTxt = plate("defense", TextBgItem::ITDEF, -30, hasBg);
    mRTxt = plate("resolve", TextBgItem::ITWIS, -30, hasBg);
    for (auto* item : {mBTxt.get(), mATxt.get(), mDTxt.get(), mRTxt.get()}) addChild(item);
    // Whole numbers keep the plates on whole coordinates. The first plate stays at (0, 0) and the
    // others are placed from its size, so equal steps result even if another label is wider.
    const double w = std::trunc(mBTxt->width());
    const double h = std::trunc(mBTxt->height());
    // A 120.6 wide plate counts as 120; with hgap 10 the plates stand at x = 0, 130, 260 and 390.
    if (hType == ONEH) {
        mATxt->setX(w + hgap);
        mDTxt->setX(mATxt->x() + w + hgap);
        mRTxt->setX(mDTxt->x() + w + hgap);
    } else if (hType == TWOH) {
        // Attack goes right of hit points, defense below them, and resolve takes its x from attack
        // and its y from defense, so both must be placed first.
        mATxt->setX(w + hgap);
        mDTxt->setY(h + vgap);
        mRTxt->setX(mATxt->x());
        mRTxt->setY(mDTxt->y());
    }
}

void CardBaseProperty::setBaseData(const CardFigures& cardVO) {
    const auto text = [](int32_t v) { return platform::numberToString(v); };
    mBTxt->setText(text(cardVO.owned ? cardVO.hp : cardVO.baseHp));
    mATxt->setText(text(cardVO.owned ? cardVO.atk : cardVO.baseAtk));
    mDTxt->setText(text(cardVO.owned ? cardVO.def : cardVO.baseDef));
    mRTxt->setText(text(cardVO.owned ? cardVO.wis : cardVO.baseWis));
}

// The base values stay 0 here, which does no harm because the owned flag keeps them from being
// read.
void CardBaseProperty::setBaseData(const model::CardVo& cardVO) {
    CardFigures figures;
    figures.owned = true;
    figures.cardId = cardVO.cardId;
    figures.hp = cardVO.hp;
    figures.atk = cardVO.atk;
    figures.def = cardVO.def;
    figures.wis = cardVO.wis;
    setBaseData(figures);
}

// The owned flag keeps its default of false, so the base values filled in below are the ones
// shown.
void CardBaseProperty::setBaseData(const model::CardInfoVo& cardVO) {
    CardFigures figures;
    figures.cardId = cardVO.cardId;
    figures.baseHp = cardVO.baseHp;
    figures.baseAtk = cardVO.baseAtk;
    figures.baseDef = cardVO.baseDef;
    figures.baseWis = cardVO.baseWis;
    setBaseData(figures);
}

void CardBaseProperty::setFontColor(uint32_t value) {
    for (auto* item : {mBTxt.get(), mATxt.get(), mDTxt.get(), mRTxt.get()}) item->setColor(value);
}

void CardBaseProperty::setScale(double value) {
    for (auto* item : {mBTxt.get(), mATxt.get(), mDTxt.get(), mRTxt.get()}) {
        item->setScaleX(value);
        item->setScaleY(value);
    }
}

// Removing a child moves the rest down one index, so index 0 is taken until none is left. Each
// child is disposed as it is removed.
void CardBaseProperty::dispose() {
    while (numChildren() > 0) removeChildAt(0, true);
    Sprite::dispose();
}

}  // namespace game::ui::gameUI
