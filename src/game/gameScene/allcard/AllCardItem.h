#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "game/items/CardHeadIcon.h"
#include "game/tools/DrawRectangle.h"

namespace game::gameScene::allcard {

// A card of the handbook: its head and name, dimmed by a half-black square when the player no
// longer holds it, or the camp's placeholder picture without a name when it was never held.
class AllCardItem : public items::CardHeadIcon {
public:
    AllCardItem();
    PLATFORM_CLASS_NAME("game.gameScene.allcard::AllCardItem")

    // The head of the template, its name and the frame of its rarity.
    void setCardId(int32_t value) override;
    void addMask();
    void addDefIcon(engine::textures::Texture* iconTex);

    // The half-black square over an item no longer held, and the placeholder picture of one
    // never held, each made once; shared with the handbook's equipment and skills.
    static void maskOver(engine::display::Sprite& item, platform::Ref<tools::DrawRectangle>& mask);
    static void placeholderOn(engine::display::Sprite& item,
                              platform::Ref<engine::display::Image>& image,
                              engine::textures::Texture* iconTex);

    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    tools::DrawRectangle* mask() const { return _mask.get(); }
    engine::display::Image* iconImg() const { return _iconImg.get(); }

private:
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<tools::DrawRectangle> _mask;
    platform::Ref<engine::display::Image> _iconImg;
};

}  // namespace game::gameScene::allcard
