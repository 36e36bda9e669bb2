#pragma once

#include <array>
#include <cstdint>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "game/items/TextBgItem.h"
#include "platform/Value.h"

namespace game::gameScene::cardInfo {

// A card's four fighting values (blood, attack, defense, resolve), one cell each: a plate with
// the value's icon and, in named mode, the value's name with the number in gold beside it; in
// plain mode the plate shows the number itself. Four layouts place the cells. Cells and number
// texts are made once and then only moved and re-texted.
class CardBaseInfo : public engine::display::Sprite {
public:
    static constexpr int32_t BASE_INFO = 1;
    static constexpr int32_t COMB_INFO = 2;
    static constexpr int32_t ONEROW = 1;
    static constexpr int32_t TWOROW = 2;
    static constexpr int32_t FOURROW = 3;
    static constexpr int32_t STWOROW = 4;

    // Only BASE_INFO builds the cells; the atlas is not read.
    explicit CardBaseInfo(int32_t type = BASE_INFO, int32_t bType = ONEROW, int32_t spacing = 150,
                          bool hasBg = false, engine::textures::TextureAtlas* atlas = nullptr);
    PLATFORM_CLASS_NAME("game.gameScene.cardInfo::CardBaseInfo")

    // Builds the cells once, then places them.
    void setTopInfo(int32_t type);
    // Places the cells; a layout outside 2 to 4 is the one-row placement.
    void setArr(int32_t type);
    // cardVO is a model::CardVo or a plain record (JSON) with the base fields "baseHp",
    // "baseAtk", "baseDef", "baseWis". A missing or non-numeric value shows 0.
    void setBaseDate(const platform::Value& cardVO, int32_t type = ONEROW, bool hasName = false,
                     uint32_t fontColor = 0xFFFFFF, int32_t voffset = -48, bool isBase = false);
    static platform::Ref<engine::display::Image> getImage(engine::textures::Texture* tu);

    // Cells in the order blood, attack, defense, resolve.
    engine::display::Sprite* cell(int i) const { return _cells[i].get(); }
    items::TextBgItem* plate(int i) const { return _plates[i].get(); }
    engine::text::TextField* number(int i) const { return _numbers[i].get(); }
    engine::display::Sprite* topInfo() const { return _topInfo.get(); }
    int32_t voffset() const { return _voffset; }

private:
    // Where the drawn name of cell i ends, in the cell.
    double nameRight(int i) const;

    int32_t _hoffset = 150;
    int32_t _voffset = 0;
    bool _hasBg = false;
    platform::Ref<engine::display::Sprite> _topInfo;
    // _xspr, _gspr, _fspr, _yspr
    std::array<platform::Ref<engine::display::Sprite>, 4> _cells;
    // _bTxt, _aTxt, _dTxt, _rTxt
    std::array<platform::Ref<items::TextBgItem>, 4> _plates;
    // _blTxt, _attTxt, _defTxt, _resTxt
    std::array<platform::Ref<engine::text::TextField>, 4> _numbers;
};

}  // namespace game::gameScene::cardInfo
