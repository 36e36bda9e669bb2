/*
 * Shows one mission and can be refilled with another. The name and the battle button are made once
 * in the constructor; background, lock, mark and stars are made when first needed, then kept and
 * attached or detached on each fill. Being a child of the row is what counts as shown: usedUp,
 * lockShown and starsShown test the parent, not whether the image exists. The battle tap takes its
 * state from the same test, so it agrees with what the player sees.
 */
#include "game/gameScene/duplication/DuplicateItem.h"

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"

namespace game::gameScene::duplication {

using model::DuplicateVO;

DuplicateItem::DuplicateItem(platform::Function clickBattleFun, platform::Function clickContinueFun,
                             platform::Function loadOver)
    : _clickBattleFun(std::move(clickBattleFun)),
      _clickContinueFun(std::move(clickContinueFun)),
      _loadOver(std::move(loadOver)) {
    _itemName =
        platform::make<engine::text::TextField>(200, 50, "", Global::BASEFONT, 35, 0xFFFFFF, true);
    _itemName->setHAlign("left");
    _itemName->setX(160);
    _itemName->setY(20);
    addChild(_itemName.get());

    _batBtn = platform::make<tools::BaseButton>(
        ui::WidgetAssets::getButtonUI("u_jhbutten02").get(),
        platform::Function::weak(this, &DuplicateItem::onBattleClick));
    _batBtn->grayedBtn = ui::WidgetAssets::getButtonUI("u_jhbuttenhei");
    _batBtn->setName("battle");
    _batBtn->setX(420);
    _batBtn->setY(70);
    addChild(_batBtn.get());
}

std::string DuplicateItem::missionName() const {
    return _dupVO ? _dupVO->name : std::string();
}

// Returns the slot itself, so setDupData can create the image in place. A k other than 1 or 2
// gives the third slot.
platform::Ref<engine::display::Image>& DuplicateItem::starImg(int32_t k) {
    return k == 1 ? _starImg1 : (k == 2 ? _starImg2 : _starImg3);
}

void DuplicateItem::setDupData(const platform::Ref<DuplicateVO>& dupVO, int32_t index) {
    // Without a mission the row keeps its previous contents.
    if (!dupVO) return;
    _dupVO = dupVO;
    _index = index;
    _itemName->setText(dupVO->name);

    // Detached first, because a type without a background below would otherwise leave the previous
    // mission's picture standing.
    if (_commBg && _commBg->parent() == this) removeChild(_commBg.get());
    const char* bgName = dupVO->type == DuplicateVO::COMMON  ? "u_contenA01"
                         : dupVO->type == DuplicateVO::AWARD ? "u_contenB01"
                         : dupVO->type == DuplicateVO::FINAL ? "u_contenB02"
                                                             : nullptr;
    if (bgName) {
        auto texture = ui::WidgetAssets::getBgUI(bgName);
        if (!_commBg)
            _commBg = items::ItemArt::image(texture, bgName);
        else
            items::ItemArt::retexture(*_commBg, texture, bgName);
        // The row's size, whatever the picture's: the whole row answers taps.
        _commBg->setWidth(ROW_WIDTH);
        _commBg->setHeight(ROW_HEIGHT);
        // Index 0 puts the background under the name, the button and the head, which were added
        // earlier.
        addChildAt(_commBg.get(), 0);
    }

    // Passed and current missions get the button, SHOW gets the lock, and another status gets
    // neither.
    const bool open = dupVO->status == DuplicateVO::BOVER || dupVO->status == DuplicateVO::CURR;
    _batBtn->setVisible(open);
    if (_lockImg && _lockImg->parent() == this) removeChild(_lockImg.get());
    if (dupVO->status == DuplicateVO::SHOW) {
        if (!_lockImg) {
            _lockImg = items::ItemArt::image(ui::MainPage::getMainTexture("u_lock"), "u_lock");
            _lockImg->setName("locked");
            _lockImg->setTouchable(false);
        }
        // Centred on the battle button's place, inside the row.
        _lockImg->setX(_batBtn->x() + (_batBtn->width() - _lockImg->width()) / 2);
        _lockImg->setY((ROW_HEIGHT - _lockImg->height()) / 2);
        addChild(_lockImg.get());
    }
    // Reads _dupVO and places the mark by the battle button, so it has to follow the assignment
    // above.
    addMoneyIcon();

    // The three are taken off before new ones go on, since the previous mission may have had more
    // stars.
    for (int32_t k = 1; k <= 3; ++k) {
        auto& star = starImg(k);
        if (star && star->parent() == this) removeChild(star.get());
    }
    for (int32_t k = 1; k <= 3; ++k) {
        // Star k needs a count of at least k, so 2 stars attach the first two. With the button at
        // x 420 they stand at 380 and 426, and a third would stand at 472.
        if (dupVO->star < k) continue;
        if (!_starTex) _starTex = ui::WidgetAssets::getIconUI("u_star");
        auto& star = starImg(k);
        if (!star) {
            star = items::ItemArt::image(_starTex, "u_star");
            star->setName("star" + std::to_string(k));
        }
        // A row of three above the battle button, clear of its face.
        star->setX(_batBtn->x() - 40 + 46 * (k - 1));
        star->setY(_batBtn->y() - 15 - star->height());
        addChild(star.get());
    }
}

// Shows the mark when a passed mission's times equal its limit: 3 of 3 shows it, 2 of 3 does not.
// The old mark comes off first, so leaving early means no mark.
void DuplicateItem::addMoneyIcon() {
    if (_zshi && _zshi->parent() == this) removeChild(_zshi.get());
    if (!_dupVO || _dupVO->status != DuplicateVO::BOVER || _dupVO->limit_time != _dupVO->times)
        return;
    if (!_zshi) {
        _zshi = items::ItemArt::image(ui::WidgetAssets::getIconUI("u_banner01"), "u_banner01");
        _zshi->setName("usedUp");
    }
    // Beside the battle button, so that the button's face stays free for taps.
    _zshi->setX(_batBtn->x() - _zshi->width() - 10);
    _zshi->setY(_batBtn->y() + 15);
    addChild(_zshi.get());
}

// Hands the row itself to the listener; DupList passes none and listens to the head instead.
void DuplicateItem::onLoadOver() {
    if (_loadOver) _loadOver(platform::Value(platform::Ref<platform::Object>(this)));
}

void DuplicateItem::setBattleEnable(bool value) {
    _batBtn->setEnabled(value);
}

void DuplicateItem::onBattleClick() {
    if (!_clickBattleFun) return;
    // Holds the row until the handler returns, as the handler may cause the row's other references
    // to be dropped.
    platform::Ref<DuplicateItem> self(this);
    _clickBattleFun(platform::Value(platform::Ref<platform::Object>(_dupVO)), _index,
                    usedUp() ? 2 : 1);
}

// Counts attached stars; images kept from an earlier mission but detached now are left out.
int32_t DuplicateItem::starsShown() const {
    int32_t n = 0;
    for (const auto* star : {&_starImg1, &_starImg2, &_starImg3})
        if (*star && (*star)->parent() == this) ++n;
    return n;
}

}  // namespace game::gameScene::duplication
