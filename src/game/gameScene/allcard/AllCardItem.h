#pragma once

#include <cstdint>

#include "engine/text/TextField.h"
#include "game/gameScene/allcard/HandbookItem.h"
#include "game/items/CardHeadIcon.h"

namespace game::gameScene::allcard {

// A card of the handbook: its head and name, dimmed by a half-black square when the player no
// longer holds it, or the camp's placeholder picture without a name when it was never held.
class AllCardItem : public HandbookItem<items::CardHeadIcon> {
public:
    AllCardItem();
    PLATFORM_CLASS_NAME("game.gameScene.allcard::AllCardItem")

    // The head of the template, its name and the frame of its rarity.
    void setCardId(int32_t value) override;

    engine::text::TextField* nameTf() const { return _nameTf.get(); }
};

}  // namespace game::gameScene::allcard
