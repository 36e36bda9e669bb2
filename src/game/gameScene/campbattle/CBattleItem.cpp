/*
 * Builds a ranking row in two stages: the constructor lays out the parts common to all ranks, then
 * setData fills them from a JSON record and picks the look by rank. The row's own pictures come
 * from the atlas handed to the constructor, through campTexture, while the camp logo comes from
 * the widget icons. The names of the background, cup and logo are stored as their textures are
 * chosen.
 */
#include "game/gameScene/campbattle/CBattleItem.h"

#include "engine/filters/BlurFilter.h"
#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/TextureCache.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"

namespace game::gameScene::campbattle {

using platform::Json;
using platform::make;
using tools::Record;

// setUI looks up textures through _ta, so the atlas has to be stored before the body runs.
CBattleItem::CBattleItem(engine::textures::TextureAtlas* ta) : _ta(ta) {
    setUI();
}

platform::Ref<engine::textures::Texture> CBattleItem::campTexture(const std::string& name) const {
    return tools::TextureCache::gi()->fromAtlas(_ta.get(), name);
}

// Later parts take their positions from earlier ones, so the order matters: the name plate at x
// 150 puts the score label at 320 and the score plate at 376. The background is added first and so
// lies beneath the rest.
void CBattleItem::setUI() {
    if (!_bgImg) {
        _bgName = "camp_linebg4";
        _bgImg = items::ItemArt::image(campTexture(_bgName), _bgName);
        addChild(_bgImg.get());
    }
    if (!_numBg) {
        _numBg = items::ItemArt::image(campTexture("camp_numbg"), "camp_numbg");
        _numBg->setX(35);
        _numBg->setY(20);
        _numBg->setVisible(false);
        addChild(_numBg.get());
    }
    if (!_numTf) {
        _numTf = make<engine::text::TextField>(60, 72, "", Global::BASEFONT, 30, 0xFFFF00, false);
        _numTf->setHAlign("center");
        _numTf->setX(_numBg->x());
        _numTf->setY(_numBg->y() - 6);
        _numTf->setFilter(engine::filters::BlurFilter::createGlow(0, 1.0, 0, 0.5).get());
        addChild(_numTf.get());
    }
    if (!_nameItem) {
        _nameItem = make<items::TextBgItem>("", items::TextBgItem::MIDDLE, 20, 0xFFFFFF, true);
        _nameItem->setFontName(Global::NAMEFONT);
        _nameItem->setX(150);
        _nameItem->setY(35);
        _nameItem->setBgSize(160);
        addChild(_nameItem.get());
    }
    if (!_scoInf) {
        // The rank rows are dark: the score's label reads in the screens' cream.
        _scoInf = make<engine::text::TextField>(
            100, static_cast<int32_t>(_nameItem->height()), tools::Lang::gi().getSentence("score"),
            Global::BASEFONT, 25, ui::WordColours::DARK_WORDS, true);
        _scoInf->setHAlign("left");
        _scoInf->setX(_nameItem->x() + 170);
        _scoInf->setY(_nameItem->y());
        addChild(_scoInf.get());
    }
    if (!_scoItem) {
        _scoItem = make<items::TextBgItem>("", items::TextBgItem::SMALL, 25, 0xFFFFFF, true);
        // Clear of the label's two characters at 25 (bold, 50 wide).
        _scoItem->setX(_scoInf->x() + 56);
        _scoItem->setY(_scoInf->y());
        addChild(_scoItem.get());
    }
    if (!_logoImg) {
        _logoName = "camp_haizai";
        _logoImg = items::ItemArt::image(ui::WidgetAssets::getIconUI(_logoName), _logoName);
        _logoImg->setX(528);
        _logoImg->setY(26);
        addChild(_logoImg.get());
    }
}

void CBattleItem::setData(const platform::Json& data, int32_t index) {
    const int32_t rank = index + 1;
    // Index 2 is rank 3 and takes camp_linebg3 and camp_cup3; index 3 is rank 4, shows the number
    // 4 and keeps the camp_linebg4 set in setUI. The index must not be negative, as it goes
    // straight into the texture names.
    if (index > 2) {
        _numTf->setText(std::to_string(rank));
        _numBg->setVisible(true);
    } else {
        _bgName = "camp_linebg" + std::to_string(rank);
        items::ItemArt::retexture(*_bgImg, campTexture(_bgName), _bgName);
        // Made once and not retextured later, unlike the background, so the cup stays that of the
        // first index given.
        if (!_cupImg) {
            _cupName = "camp_cup" + std::to_string(rank);
            _cupImg = items::ItemArt::image(campTexture(_cupName), _cupName);
            _cupImg->setX(15);
            _cupImg->setY(10);
            addChild(_cupImg.get());
        }
    }
    // A missing name or score leaves its plate empty.
    _nameItem->setText(Record::textField(data, "name").value_or(""));
    _scoItem->setText(Record::textField(data, "score").value_or(""));
    const Json* camp = Record::member(data, "camp");
    // Camp 2 takes camp_haizai; another value, or a record without camp, takes camp_renzhe. Either
    // way this replaces the logo setUI started with.
    _logoName = camp && Record::looseEquals(*camp, Json(2)) ? "camp_haizai" : "camp_renzhe";
    items::ItemArt::retexture(*_logoImg, ui::WidgetAssets::getIconUI(_logoName), _logoName);
}

void CBattleItem::dispose() {
    while (numChildren() > 0) removeChildAt(0, true);
    Sprite::dispose();
}

}  // namespace game::gameScene::campbattle
