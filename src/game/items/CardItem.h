#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/textures/Texture.h"
#include "game/items/RemoteLoad.h"
#include "game/ui/PictureLoader.h"
#include "platform/Function.h"

namespace game::items {

// A card's full art loaded by name: "card_" + the template number. A cached picture is shown
// at (0, 18) at its own size and `loadOverFun` called inside the call that sets the card; a
// loaded one is shown, the callback called, and then sized to the texture and given the stored
// offsets and scale. Only the picture of the latest card is shown, and none after `dispose`.
class CardItem : public engine::display::Sprite {
public:
    static constexpr double PICTURE_Y = 18;

    explicit CardItem(int32_t cId = 0, engine::textures::Texture* t = nullptr,
                      bool loadIconNow = true, platform::Function loadOver = nullptr);
    ~CardItem() override;
    PLATFORM_CLASS_NAME("game.items::CardItem")

    void setCardId(int32_t value);
    int32_t cardId() const { return _cardId; }
    // Stores the art's offsets and scale and applies each that is not 0 to an existing art.
    void setCardPos(int32_t offsetX = 0, int32_t offsetY = 0, double scale = 0);
    void loadTexture();
    void dispose() override;

    const std::string& link() const { return mLink; }
    ui::PictureLoader* loader() const { return ttLoader->loader(); }

    platform::Ref<engine::display::Image> cardImg;
    platform::Function loadOverFun;
    platform::Ref<engine::textures::Texture> cardTexture;

private:
    void addCard();
    // The stored offsets and scale, each that is not 0, on the art.
    void applyPos();
    void loadTextureOver(engine::textures::Texture* loaded);

    int32_t _cardId = 0;
    platform::Ref<engine::textures::Texture> _ctexture;
    int32_t _offsetX = 0;
    int32_t _offsetY = 0;
    double _scale = 0;
    platform::Ref<RemoteLoad> ttLoader;
    std::string mLink;
};

}  // namespace game::items
