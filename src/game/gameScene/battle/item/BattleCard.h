#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "game/items/CardItem.h"
#include "platform/Function.h"

namespace game::gameScene::battle::item {

// A fighter's card frame with its card picture. The frame background of each side is built once
// and kept in the image cache; later frames are drawn copies. A picture that cannot be loaded
// still reports the card as shown (the frame without a picture), so the line-up that loads its
// fighters one after another never stops at it.
class BattleCard : public engine::display::Sprite {
public:
    static constexpr int32_t BG_HEIGHT = 96;

    explicit BattleCard(bool hasSelf = true);
    ~BattleCard() override;
    PLATFORM_CLASS_NAME("game.gameScene.battle.item::BattleCard")

    // Shows the picture of the card; onLoaded runs once it is shown or has failed to load.
    void setData(int32_t cardId, platform::Function onLoaded);
    void loadOver();
    engine::textures::Texture* texture() const;
    int32_t bgHight() const { return BG_HEIGHT; }

    engine::display::Image* cBg() const { return _cBg.get(); }
    items::CardItem* cardItem() const { return _cardItem.get(); }

    void dispose() override;

private:
    void loadFault(engine::events::Event* e);

    platform::Ref<engine::display::Image> _cBg;
    platform::Ref<engine::display::Sprite> _cardSprite;
    platform::Ref<items::CardItem> _cardItem;
    platform::Function _loadOverFun;
    // The loader whose fault is listened to, and whether this card's end was reported.
    platform::Ref<engine::events::EventDispatcher> _faultSource;
    bool _reported = true;
};

}  // namespace game::gameScene::battle::item
