/*
 * Builds one fighter on top of CardEffect. The card, number, plate and banner all go into the
 * base's `_content`, so a knock-back moves them together. setCardInfo fills in the record's values
 * and then starts the picture; once that has ended, loadOver shows the number and runs
 * loadOverFun. setBlood extends the base version by reporting defeats to the battle manager.
 */
#include "game/gameScene/battle/item/BattleCardItem.h"

#include <string>

#include "game/Global.h"
#include "game/managers/BattleManager.h"
#include "game/managers/CardManager.h"
#include "game/ui/WidgetAssets.h"
#include "platform/Trace.h"

namespace game::gameScene::battle::item {

namespace {

// Gives null for a missing texture, after tracing it, so users of the plates and the banner check
// before touching them.
platform::Ref<engine::display::Image> imageOf(platform::Ref<engine::textures::Texture> texture,
                                              const std::string& name) {
    if (!texture) {
        platform::trace("BattleCardItem: no picture \"" + name + "\"");
        return nullptr;
    }
    return platform::make<engine::display::Image>(texture.get());
}

}  // namespace

BattleCardItem::BattleCardItem(bool hasSelf) : CardEffect(hasSelf) {
    using engine::text::TextField;
    _battleCard = platform::make<BattleCard>(hasSelf);
    _content->addChild(_battleCard.get());

    // The order number lies on the portrait's bright halo: a dark plate under it keeps the white
    // digit readable whatever the halo's colour.
    _numBg = imageOf(ui::WidgetAssets::getIconUI("icon_numbg"), "icon_numbg");
    if (_numBg) {
        _numBg->setX(-6);
        _numBg->setY(4);
        _numBg->setWidth(28);
        _numBg->setHeight(28);
        // Hidden until setIndex has a digit to put on it.
        _numBg->setVisible(false);
        _content->addChild(_numBg.get());
    }
    _numTf = platform::make<TextField>(100, 40, "", Global::NUMBER, 30, 0xffffff, true);
    _numTf->setHAlign("left");
    _numTf->setX(-5);
    _numTf->setY(-4);
    _content->addChild(_numTf.get());

    const double plateX = -15;
    // 96 - 15 = 81. The plate, the count and the banner share this corner and are drawn in the
    // order they are added.
    const double plateY = _battleCard->bgHight() - 15;
    _hpBg = imageOf(ui::WidgetAssets::getBgUI("b_bgr02"), "b_bgr02");
    if (_hpBg) {
        _content->addChild(_hpBg.get());
        if (!hasSelf) {
            // Without the rival's texture the plate keeps the one it was made with.
            if (auto rival = ui::WidgetAssets::getBgUI("b_bgb02")) _hpBg->setTexture(rival.get());
        }
        _hpBg->setX(plateX);
        _hpBg->setY(plateY);
    }

    _hpTxt = platform::make<TextField>(118, 54, "", Global::BASEFONT, 25, 0xffffff, false);
    _hpTxt->setHAlign("center");
    // A long count shrinks to the plate rather than run under the fighter beside it.
    _hpTxt->setAutoScale(true);
    _hpTxt->setX(plateX);
    _hpTxt->setY(plateY);
    _content->addChild(_hpTxt.get());

    _qualityIcon = imageOf(ui::WidgetAssets::getIconUI("u_scbannerD"), "u_scbannerD");
    if (_qualityIcon) {
        _qualityIcon->setX(plateX);
        _qualityIcon->setY(plateY);
        _content->addChild(_qualityIcon.get());
    }

    // Not added to `_content` here: cutHpEffect adds it for each loss and takes it off when the
    // float ends.
    _cutHpTf = platform::make<TextField>(200, 50, "", Global::BASEFONT, 40, 0xff0000, true);
    _cutHpTf->setHAlign("left");
    _cutHpTf->setX(30);
}

BattleCardItem::~BattleCardItem() = default;

void BattleCardItem::setCardInfo(model::BattleCardVO* vo, int32_t) {
    // Bound before setBlood, which needs the record to report a fighter that starts at 0. With a
    // null record the count is 0, nothing is reported and card id 0 is loaded.
    _bcardVO = vo;
    setBlood(vo ? vo->hp : 0);
    // Follows setBlood, which puts the defeat mark on at 0, so a newly bound card starts without
    // the mark.
    setFail(false);
    const int32_t rarity = vo ? vo->rarity : 0;
    const std::string letter = managers::CardManager::getRarityByCode(rarity, 1);
    // A rarity without a letter names no banner: the banner keeps the texture it has.
    if (!letter.empty() && _qualityIcon) {
        if (auto banner = ui::WidgetAssets::getIconUI("u_scbanner" + letter))
            _qualityIcon->setTexture(banner.get());
    }
    _battleCard->setData(vo ? vo->cardId : 0,
                         platform::Function::weak(this, &BattleCardItem::loadOver));
}

void BattleCardItem::loadOver() {
    // Keeps the fighter alive while loadOverFun runs, as that callback may release it.
    platform::Ref<BattleCardItem> self(this);
    if (_bcardVO) setIndex(_bcardVO->index);
    if (loadOverFun) loadOverFun.call({});
}

int32_t BattleCardItem::index() const {
    return _bcardVO ? _bcardVO->index : -1;
}

void BattleCardItem::setIndex(int32_t value) {
    if (!_bcardVO) return;
    // Written into the bound record, so its other users see the change. Indexes count from 0 and
    // the display from 1: index 0 shows "1".
    _bcardVO->index = value;
    _numTf->setText(std::to_string(value + 1));
    if (_numBg) _numBg->setVisible(true);
}

void BattleCardItem::setBlood(int32_t value) {
    // Taken before the base call changes `_blood`. Going from 30 to -5, the base stores 0 and
    // `standing` is true, so the fall is traced; a further call at 0 is not traced. The base's
    // cutHpEffect comes through this override too, so damage is reported the same way.
    const bool standing = _blood > 0;
    CardEffect::setBlood(value);
    if (_blood == 0 && _bcardVO) {
        if (standing)
            platform::testTrace(std::string("replay: down ") + (_hasSelf ? "self " : "rival ") +
                                std::to_string(index()));
        managers::BattleManager::saveFailCardIdx(index(), _hasSelf);
    }
}

}  // namespace game::gameScene::battle::item
