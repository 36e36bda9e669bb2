/*
 * Hands out the pick-a-card label as a fresh panel and text field on each call, through one lazily
 * made instance that the reset entry drops.
 */
#include "game/gameScene/cardInfo/CardExpandInfo.h"

#include "game/tools/DrawRectangle.h"
#include "game/tools/Lang.h"

namespace game::gameScene::cardInfo {

namespace {

platform::Ref<CardExpandInfo>& cardExpandInfoInstance() {
    // The holder is allocated once and never deleted, so no destructor touches display objects
    // while the program exits.
    static auto* single = new platform::Ref<CardExpandInfo>;
    return *single;
}

}  // namespace

CardExpandInfo* CardExpandInfo::gi() {
    auto& single = cardExpandInfoInstance();
    if (!single) single = platform::make<CardExpandInfo>();
    return single.get();
}

// Only the reference is cleared. The next gi() makes a new instance, so a raw pointer from gi()
// must not be kept across a reset.
const RunState::Entry CardExpandInfo::runState{RunState::Part::Screens,
                                               [] { cardExpandInfoInstance() = nullptr; }};

platform::Ref<engine::display::Sprite> CardExpandInfo::getClickLineUpInfo(
    engine::textures::TextureAtlas*) {
    _msgCard = platform::make<tools::DrawRectangle>(365, 380, 0x000000, 0.0,
                                                    tools::DrawRectangle::RECT, 0);
    _ttTxt = platform::make<engine::text::TextField>(
        365, 60, tools::Lang::gi().getSentence("selectlineupcard"), "", 30, 0xFFFF00, true);
    _ttTxt->setHAlign("center");
    _ttTxt->setY(80);
    _msgCard->addChild(_ttTxt.get());
    return _msgCard;
}

}  // namespace game::gameScene::cardInfo
