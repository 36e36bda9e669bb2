#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/textures/Texture.h"
#include "game/items/RemoteLoad.h"
#include "game/model/EquipmentVo.h"
#include "game/model/IEquipmentVo.h"
#include "game/ui/PictureLoader.h"

namespace game::items {

// An equipment icon loaded by name: "equipment_" + the record's `eqTypeId`. A picture the
// texture cache holds is shown, and "LOAD_OVER" dispatched, inside the call that sets the key;
// otherwise the widget's own loader fetches it and the event follows on the loader's event.
// Only the picture of the latest key is shown: a load that a cache hit or `dispose` overtook
// is ignored when it ends. One image is made on the first show and only re-textured later.
class Equipment : public engine::display::Sprite {
public:
    static constexpr const char* LOAD_OVER = "LOAD_OVER";

    // vo must be an equipment record (or null); with loadIconNow its picture is asked for at once.
    explicit Equipment(model::IEquipmentVo* vo, bool loadIconNow = true);
    ~Equipment() override;
    PLATFORM_CLASS_NAME("game.items::Equipment")

    // The key becomes the prefix + value, then the picture is shown or loaded.
    virtual void setImgKey(int32_t value);
    const std::string& imgKey() const { return _imgKey; }
    // Starts the picture of the record (owners that built the widget without loading).
    virtual void addCardIcon();
    // The record given at construction.
    model::IEquipmentVo* vo() const;
    void dispose() override;

    ui::PictureLoader* loader() const { return ttLoader->loader(); }
    int32_t romoteKind() const { return romoteType; }

    platform::Ref<engine::display::Image> icon;
    platform::Ref<model::EquipmentVo> evo;
    double iconWidth = -1;
    double iconHeight = -1;
    platform::Ref<engine::textures::Texture> texture;

protected:
    virtual void transformationVo();
    void addImage();
    virtual void makeLink();

    // The record as given; both record kinds are runtime objects.
    platform::Ref<platform::Object> _vo;
    std::string _imgKey;
    platform::Ref<RemoteLoad> ttLoader;
    int32_t romoteType = 0;

private:
    void loadIcon();
    void loadTextureOver(engine::textures::Texture* loaded);
    void addIcon();
};

}  // namespace game::items
