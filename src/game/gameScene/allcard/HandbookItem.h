#pragma once

#include <cstdint>
#include <utility>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/tools/DrawRectangle.h"

namespace game::gameScene::allcard {

// What an entry of the handbook adds to the icon it is: its name below it, the half-black square
// over an item no longer held and the camp's placeholder picture of one never held, each made
// once.
template <class Icon>
class HandbookItem : public Icon {
public:
    void addMask() {
        if (_mask) return;
        _mask = platform::make<tools::DrawRectangle>(104, 104, 0, 0.5, 1, 0);
        this->addChild(_mask.get());
    }
    void addDefIcon(engine::textures::Texture* iconTex) {
        if (_iconImg) return;
        _iconImg = items::ItemArt::image(platform::Ref<engine::textures::Texture>(iconTex),
                                         "camp placeholder");
        _iconImg->setWidth(80);
        _iconImg->setHeight(80);
        _iconImg->setX(12);
        _iconImg->setY(12);
        this->addChild(_iconImg.get());
    }

    tools::DrawRectangle* mask() const { return _mask.get(); }
    engine::display::Image* iconImg() const { return _iconImg.get(); }

protected:
    template <class... Args>
    explicit HandbookItem(Args&&... args) : Icon(std::forward<Args>(args)...) {}

    // The name's line, `width` wide, centred under the icon at `y`.
    void addName(int32_t width, double y) {
        _nameTf = platform::make<engine::text::TextField>(width, 35, "", Global::BASEFONT, 23,
                                                          0xFFFFFF, true);
        _nameTf->setHAlign("center");
        _nameTf->setX(-10);
        _nameTf->setY(y);
        this->addChild(_nameTf.get());
    }

    platform::Ref<engine::text::TextField> _nameTf;

private:
    platform::Ref<tools::DrawRectangle> _mask;
    platform::Ref<engine::display::Image> _iconImg;
};

}  // namespace game::gameScene::allcard
