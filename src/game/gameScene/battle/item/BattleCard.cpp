/*
 * Shows a card picture over a side's frame and reports the end of its loading. setData arms the
 * callback and passes the card id to the card item; success arrives in loadOver directly, a fault
 * through loadFault, which ends in loadOver too. `_reported` lets only the first ending after each
 * setData through.
 */
#include "game/gameScene/battle/item/BattleCard.h"

#include <string>

#include "game/tools/ImageCache.h"
#include "game/ui/PictureLoader.h"
#include "game/ui/WidgetAssets.h"
#include "platform/Trace.h"

namespace game::gameScene::battle::item {

BattleCard::BattleCard(bool hasSelf) {
    const std::string name = hasSelf ? "b_bgr01" : "b_bgb01";
    if (tools::ImageCache::hasImage(name)) {
        _cBg = tools::ImageCache::getImage(name);
    } else if (auto bg = ui::WidgetAssets::getBgUI(name)) {
        _cBg = platform::make<engine::display::Image>(bg.get());
        _cBg->setScaleX(0.85);
        _cBg->setScaleY(0.85);
        // Cached with its scale already set; the branch that takes a cached image sets none.
        tools::ImageCache::cacheImage(name, _cBg.get());
    } else {
        platform::trace("BattleCard: no frame background \"" + name + "\"");
    }
    if (_cBg) addChild(_cBg.get());
    _cardSprite = platform::make<engine::display::Sprite>();
    addChild(_cardSprite.get());
    _cardItem = platform::make<items::CardItem>(0, nullptr, true, nullptr);
    _cardItem->setX(-20);
    _cardItem->setY(-28);
    _cardItem->setScaleX(0.3);
    _cardItem->setScaleY(0.3);
    _cardSprite->addChild(_cardItem.get());
}

BattleCard::~BattleCard() = default;

void BattleCard::setData(int32_t cardId, platform::Function onLoaded) {
    // The callback and the flag are set before setCardId, so an ending reported during that call
    // already reaches the new callback.
    _loadOverFun = std::move(onLoaded);
    _reported = false;
    _cardItem->loadOverFun = platform::Function::weak(this, &BattleCard::loadOver);
    _cardItem->setCardId(cardId);
    auto* loader = _cardItem->loader();
    // The loader is asked for after setCardId. The fault listener moves only when the loader has
    // changed, so a reused one does not get it added again.
    if (loader && loader != _faultSource.get()) {
        if (_faultSource)
            _faultSource->removeEventListener(
                ui::PictureLoader::LOADFAULT,
                platform::Function::weak(this, &BattleCard::loadFault));
        _faultSource = loader;
        loader->addEventListener(ui::PictureLoader::LOADFAULT,
                                 platform::Function::weak(this, &BattleCard::loadFault));
    }
}

void BattleCard::loadOver() {
    // A later ending for the same card is dropped here, as is one before the first setData, since
    // the flag starts as true.
    if (_reported) return;
    _reported = true;
    if (_loadOverFun) _loadOverFun.call({});
}

void BattleCard::loadFault(engine::events::Event*) {
    if (_reported) return;
    platform::trace("BattleCard: card picture not loaded: card_" +
                    std::to_string(_cardItem->cardId()));
    loadOver();
}

engine::textures::Texture* BattleCard::texture() const {
    return _cardItem->cardTexture.get();
}

void BattleCard::dispose() {
    // The listener and the callback go before the base class disposes, so a load that ends later
    // reports to nobody.
    if (_faultSource)
        _faultSource->removeEventListener(ui::PictureLoader::LOADFAULT,
                                          platform::Function::weak(this, &BattleCard::loadFault));
    _faultSource = nullptr;
    _loadOverFun = nullptr;
    Sprite::dispose();
}

}  // namespace game::gameScene::battle::item
