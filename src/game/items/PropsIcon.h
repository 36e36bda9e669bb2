#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/textures/Texture.h"
#include "game/items/RemoteLoad.h"
#include "game/ui/PictureLoader.h"

namespace game::items {

// An item icon loaded by name: "props_" + the item number, at (0, 0). A cached picture shows,
// and "LOAD_OVER" is dispatched, inside the call that sets the key; a miss completes on the
// loader's event. Only the picture of the latest key is shown, and none after `dispose`.
class PropsIcon : public engine::display::Sprite {
public:
    static constexpr const char* LOAD_OVER = "LOAD_OVER";

    explicit PropsIcon(int32_t itemId, bool loadIconNow = true);
    ~PropsIcon() override;
    PLATFORM_CLASS_NAME("game.items::PropsIcon")

    void setImgKey(int32_t value);
    const std::string& imgKey() const { return _imgKey; }
    // Keeps the number only; nothing is loaded.
    void setItemId(int32_t value) { _itemId = value; }
    int32_t itemId() const { return _itemId; }
    // Shows the picture of the kept item number.
    void addCardIcon();
    void dispose() override;

    ui::PictureLoader* loader() const { return ttLoader->loader(); }
    engine::textures::Texture* texture() const { return _texture.get(); }

    platform::Ref<engine::display::Image> icon;
    double iconWidth = -1;
    double iconHeight = -1;

private:
    void loadIcon();
    void loadTextureOver(engine::textures::Texture* loaded);
    void addIcon();

    int32_t _itemId = 0;
    std::string _imgKey;
    platform::Ref<engine::textures::Texture> _texture;
    platform::Ref<RemoteLoad> ttLoader;
};

}  // namespace game::items
