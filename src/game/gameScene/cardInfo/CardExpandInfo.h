#pragma once

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/TextureAtlas.h"
#include "game/RunState.h"

namespace game::gameScene::cardInfo {

// The pieces the card detail screen lays over card faces. For now the label of an open but empty
// line-up position: a transparent panel of the face's size (365 x 380) with a yellow line
// inviting the player to pick a card. Each call builds a new label for its caller; the instance
// remembers only the last one.
class CardExpandInfo : public engine::display::Sprite {
public:
    static CardExpandInfo* gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;
    PLATFORM_CLASS_NAME("game.gameScene.cardInfo::CardExpandInfo")

    // The atlas is not read; callers pass null.
    platform::Ref<engine::display::Sprite> getClickLineUpInfo(
        engine::textures::TextureAtlas* ta = nullptr);

    engine::display::Sprite* msgCard() const { return _msgCard.get(); }
    engine::text::TextField* ttTxt() const { return _ttTxt.get(); }

private:
    platform::Ref<engine::display::Sprite> _msgCard;
    platform::Ref<engine::text::TextField> _ttTxt;
};

}  // namespace game::gameScene::cardInfo
