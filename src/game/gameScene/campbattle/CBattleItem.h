#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/TextureAtlas.h"
#include "game/items/TextBgItem.h"
#include "platform/Value.h"

namespace game::gameScene::campbattle {

// One row of the tourney's top list: rank, name, score and camp logo. The first three ranks
// have their own background and a cup; later ranks show their number on a plate. The battle
// panel always gives a row the same index, so a row keeps its look for its whole life.
class CBattleItem : public engine::display::Sprite {
public:
    explicit CBattleItem(engine::textures::TextureAtlas* ta);
    PLATFORM_CLASS_NAME("game.gameScene.campbattle::CBattleItem")

    void setData(const platform::Json& data, int32_t index);
    void dispose() override;

    engine::display::Image* bgImg() const { return _bgImg.get(); }
    engine::display::Image* cupImg() const { return _cupImg.get(); }
    engine::display::Image* numBg() const { return _numBg.get(); }
    engine::text::TextField* numTf() const { return _numTf.get(); }
    items::TextBgItem* nameItem() const { return _nameItem.get(); }
    engine::text::TextField* scoInf() const { return _scoInf.get(); }
    items::TextBgItem* scoItem() const { return _scoItem.get(); }
    engine::display::Image* logoImg() const { return _logoImg.get(); }
    // The names of the pictures shown now (for tests and the trace).
    const std::string& bgName() const { return _bgName; }
    const std::string& cupName() const { return _cupName; }
    const std::string& logoName() const { return _logoName; }

private:
    void setUI();
    platform::Ref<engine::textures::Texture> campTexture(const std::string& name) const;

    platform::Ref<engine::textures::TextureAtlas> _ta;
    platform::Ref<engine::display::Image> _bgImg;
    platform::Ref<engine::display::Image> _cupImg;
    platform::Ref<items::TextBgItem> _nameItem;
    platform::Ref<engine::text::TextField> _scoInf;
    platform::Ref<items::TextBgItem> _scoItem;
    platform::Ref<engine::display::Image> _numBg;
    platform::Ref<engine::text::TextField> _numTf;
    platform::Ref<engine::display::Image> _logoImg;
    std::string _bgName;
    std::string _cupName;
    std::string _logoName;
};

}  // namespace game::gameScene::campbattle
