#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/TextureAtlas.h"
#include "game/items/CardHeadIcon.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene::store::recruit {

// The gift roulette of a paid draw: a ring of six card heads around which a highlight moves
// every 50 ms, three full rounds and then on to the gift's card; ten ticks later the ring gives
// way to a plate with the gift card's head, name, rarity and amount, and `roundOver` is called.
// Fewer than six card ids repeat to fill the ring; a gift card absent from the ring is landed on
// at cell 0, so the run always ends.
class RecruitShadowGifts : public engine::display::Sprite {
public:
    static constexpr int32_t CELLS = 6;
    static constexpr int32_t ROUNDS = 3;
    static constexpr int32_t HOLD_TICKS = 10;

    RecruitShadowGifts(engine::textures::TextureAtlas* texAtl, platform::Function roundOver);
    ~RecruitShadowGifts() override;
    PLATFORM_CLASS_NAME("game.gameScene.store.recruit::RecruitShadowGifts")

    // ids: the ring's card ids; cardId and amount: the gift.
    void setData(const std::vector<int32_t>& ids, int32_t cardId, int32_t amount);
    void startRound();
    static platform::Ref<engine::textures::Texture> getRarity(const std::string& rarity);
    void onStart();
    void showResult();
    void dispose() override;

    int32_t selectIdx() const { return _selectIdx; }
    bool running() const { return _interval != 0; }
    const std::vector<platform::Ref<items::CardHeadIcon>>& cards() const { return _cards; }
    items::CardHeadIcon* highlighted() const { return _cardHead.get(); }
    engine::display::Sprite* ring() const { return _cdSpr.get(); }
    engine::display::Sprite* plate() const { return _shSpr.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::text::TextField* numTf() const { return _numTf.get(); }

private:
    void stop();

    platform::Ref<engine::display::Sprite> _shSpr;
    platform::Ref<engine::display::Sprite> _cdSpr;
    platform::Ref<engine::display::Image> _bgImg;
    platform::Ref<items::CardHeadIcon> _head;
    platform::Ref<engine::text::TextField> _info;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::display::Image> _rarity;
    platform::Ref<engine::text::TextField> _numTf;
    uint32_t _interval = 0;
    std::vector<platform::Ref<items::CardHeadIcon>> _cards;
    int32_t _selectIdx = 0;
    int32_t _delay = 50;
    platform::Function _roundOver;
    platform::Ref<items::CardHeadIcon> _cardHead;
    platform::Ref<items::CardHeadIcon> _temCard;
    int32_t _index = 0;
    int32_t _rd = 0;
    // "_res" is a macro of the C library's resolver header.
    bool _resDone = false;
    bool _dela = false;
};

}  // namespace game::gameScene::store::recruit
