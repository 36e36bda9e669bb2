#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/textures/Texture.h"
#include "game/items/RemoteLoad.h"
#include "game/model/CardVo.h"
#include "game/ui/PictureLoader.h"

namespace game::items {

// A card's head portrait loaded by name: "cardHead_" + the card's template number, at (0, 0).
// Setting the card only keeps it; `loadIcon(true)` shows the picture: at once, with
// "LOADER_OVER", when the texture cache holds it, otherwise on the loader's event. Only the
// picture of the latest key is shown, and none after `dispose`; a picture that fails to load
// still ends with "LOADER_OVER", with no face shown (not the one of the card before). Not
// touchable: a tap goes to whatever holds it.
class CardHead : public engine::display::Sprite {
public:
    static constexpr const char* LOADER_OVER = "LOADER_OVER";

    CardHead();
    ~CardHead() override;
    PLATFORM_CLASS_NAME("game.items::CardHead")

    // Keeps the number only.
    void setCardId(int32_t value) { _cardId = value; }
    int32_t cardId() const { return _cardId; }
    // Keeps the record and its template number (a null record is ignored).
    void setVo(const platform::Ref<model::CardVo>& value);
    model::CardVo* vo() const { return _vo.get(); }
    // Builds the key; only when forced does it show or load the picture.
    void loadIcon(bool isForced = false);
    void dispose() override;

    const std::string& iconLink() const { return mIconLink; }
    ui::PictureLoader* loader() const { return ttLoader->loader(); }

    double iconWidth = -1;
    double iconHeight = -1;
    platform::Ref<engine::textures::Texture> _texture;
    platform::Ref<engine::display::Image> icon;

protected:
    virtual void makeLink();

    int32_t romoteType = 0;

private:
    void loadTextureOver(engine::textures::Texture* loaded);
    void addIcon();
    void loadFault();

    int32_t _cardId = 0;
    platform::Ref<model::CardVo> _vo;
    std::string mIconLink;
    platform::Ref<RemoteLoad> ttLoader;
};

}  // namespace game::items
