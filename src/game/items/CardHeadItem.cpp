/*
 * Dresses a card head with a rarity banner, a count plate and a name, making each child on the
 * first record and only updating it for later ones. setVo works out the count and passes it to
 * setCardNum, the one place that clamps it, fits the plate and switches between coloured and grey.
 * totalNum is the baseline that cutNum and resetNum measure against.
 */
#include "game/items/CardHeadItem.h"

#include <algorithm>

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/ui/WidgetAssets.h"

namespace game::items {

using platform::make;

CardHeadItem::CardHeadItem(int32_t type) : _headKind(type) {
    _grayscaleFilter = make<engine::filters::ColorMatrixFilter>();
    _grayscaleFilter->adjustSaturation(-1);
}

CardHeadItem::~CardHeadItem() = default;

void CardHeadItem::setVo(const platform::Ref<model::CardVo>& value) {
    CardHeadIcon::setVo(value);
    // A null record stops here, so banner, name and counts keep their last values.
    if (!value) return;
    _cif = make<model::CardInfoVo>(value->cardId);
    const std::string rarity = ItemArt::rarity(_cif->rarity);
    if (!_qualityIcon) {
        _qualityIcon = ItemArt::image(ItemArt::banner(rarity), ItemArt::bannerName(rarity));
        _qualityIcon->setX(-12);
        _qualityIcon->setY(65);
        addChild(_qualityIcon.get());
    } else {
        ItemArt::retexture(*_qualityIcon, ItemArt::banner(rarity), ItemArt::bannerName(rarity));
    }
    if (!_numBg) {
        _numBg = ItemArt::image(ui::WidgetAssets::getIconUI("icon_numbg"), "icon_numbg");
        _numBg->setX(75);
        _numBg->setY(-13);
        addChild(_numBg.get());
    }
    if (!_numTf) {
        _numTf = make<engine::text::TextField>(46, 46, "", Global::BASEFONT, 26, 0xFFFFFF, false);
        addChild(_numTf.get());
    }
    const std::string name = _cif->name.value_or("");
    if (!_nameTf) {
        _nameTf =
            make<engine::text::TextField>(160, 40, name, Global::BASEFONT, 25, 0x482300, true);
        _nameTf->setX(-30);
        _nameTf->setY(100);
        addChild(_nameTf.get());
    } else {
        _nameTf->setText(name);
    }
    // Runs after plate and text exist, since setCardNum skips whichever is missing. With an amount
    // of 30, a CARD shows 1 and a SHADOW 30.
    setCardNum(_headKind == CARD ? 1 : value->amount);
    // Taken from the clamped count: an amount of -2 gives a total of 0.
    totalNum = _cardNum;
}

void CardHeadItem::setCardNum(int32_t value) {
    _cardNum = std::max(value, 0);
    if (_numTf) _numTf->setText(std::to_string(_cardNum));
    // The plate is sized from the measured text, so the text must be set first.
    if (_numTf && _numBg) ItemArt::fitCountPlate(*_numBg, *_numTf);
    const bool shown = _cardNum != 0;
    if (_numBg) _numBg->setVisible(shown);
    if (_numTf) _numTf->setVisible(shown);
    setFilter(shown ? nullptr : _grayscaleFilter.get());
}

void CardHeadItem::dispose() {
    // The filter is the item's own: the display object must not dispose it twice.
    setFilter(nullptr);
    CardHeadIcon::dispose();
    _grayscaleFilter->dispose();
}

}  // namespace game::items
