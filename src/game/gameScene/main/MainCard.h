#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "game/items/CardItem.h"
#include "game/model/CardVo.h"
#include "game/tools/DrawRectangle.h"

namespace game::gameScene::main {

// One slot of the home line-up row, 142 x 267: an invisible body that gives it its size and
// touch area, the card's art when it shows a card, and on top the frame of a rarity and the
// "add" or lock sign, all from the main-page atlas.
class MainCard : public engine::display::Sprite {
public:
    static constexpr int32_t CWIDTH = 142;
    static constexpr int32_t CHIGHT = 267;

    explicit MainCard(const platform::Ref<model::CardVo>& cvo = nullptr);
    PLATFORM_CLASS_NAME("game.gameScene.main::MainCard")

    // Shows the card's art (made once, re-keyed afterwards); null changes nothing on screen.
    void setCardVO(const platform::Ref<model::CardVo>& value);
    model::CardVo* cardVO() const { return _cardVO.get(); }
    int32_t type() const { return _type; }
    void setType(int32_t value) { _type = value; }

    // The frame "u_mainbox" + rarity on top; the old one leaves the slot. A rarity the atlas has
    // no frame for shows none.
    void setCardBox(const std::string& rarity);
    // The lock sign on top.
    void setCardLock();
    // The "add" sign on top.
    void setCardAdd();

    items::CardItem* cardItem() const { return _cardItem.get(); }
    tools::DrawRectangle* rect() const { return _rect.get(); }
    engine::display::Image* boxImg() const { return _boxImg.get(); }
    engine::display::Image* lockImg() const { return _lock.get(); }
    engine::display::Image* addImg() const { return _addImg.get(); }

private:
    // The atlas picture on top at (x, y), replacing the one kept in slot.
    void putSign(platform::Ref<engine::display::Image>& slot, const std::string& name, double x,
                 double y);

    platform::Ref<items::CardItem> _cardItem;
    platform::Ref<tools::DrawRectangle> _rect;
    platform::Ref<model::CardVo> _cardVO;
    int32_t _type = 0;
    platform::Ref<engine::display::Image> _boxImg;
    platform::Ref<engine::display::Image> _lock;
    platform::Ref<engine::display::Image> _addImg;
};

}  // namespace game::gameScene::main
