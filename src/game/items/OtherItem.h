#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "game/items/RemoteLoad.h"
#include "platform/Function.h"

namespace game::items {

// The square icon of one reward or item: a picture by name (90 x 90 at (7, 7)) over a rarity
// frame, an optional count in the corner (on a plate when asked), an optional name underneath and
// an optional tap callback that gets (imgId, index). A cached picture is placed inside the call
// that names it; a loaded one when it arrives; each placing calls `loadOverFun`, and a failed
// load of the picture wanted now calls `loadFaultFun`.
class OtherItem : public engine::display::Sprite {
public:
    explicit OtherItem(platform::Function clickCallBack = nullptr, int32_t type = 0);
    ~OtherItem() override;
    PLATFORM_CLASS_NAME("game.items::OtherItem")

    // With number control a tap is passed on only while the count is 0 or less.
    void beNumControl(bool value = false) { _numCon = value; }
    int32_t itemType() const { return _type; }
    void setItemType(int32_t value) { _type = value; }
    void setImgKey(const std::string& value);
    const std::string& imgKey() const { return _imgKey; }
    int32_t imgId() const { return _imgId; }
    void setImgId(int32_t value) { _imgId = value; }
    // A count of 0 or less shows only with showZore (as "0"); without it a shown count and its
    // plate are hidden.
    void setNum(int32_t num, bool isBg = false, bool showZore = false);
    int32_t num() const { return _num; }
    void setRarity(const std::string& value);
    void addName(const std::string& name);
    void dispose() override;

    engine::display::Image* pan() const { return _pan.get(); }
    engine::display::Image* icon() const { return _icon.get(); }
    engine::display::Image* numBg() const { return _numBg.get(); }
    engine::text::TextField* numTf() const { return _numTf.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    int32_t romoteKind() const { return romoteType; }
    ui::PictureLoader* loader() const { return ttLoader->loader(); }

    int32_t index = 0;
    platform::Function loadOverFun;
    platform::Function loadFaultFun;

protected:
    void onClick(engine::events::Event* evt);

private:
    void loadIcon();
    void loadTextureOver(engine::textures::Texture* texture);
    void loadFault();
    void addIcon();

    platform::Ref<engine::display::Image> _pan;
    platform::Ref<engine::text::TextField> _numTf;
    platform::Ref<engine::display::Sprite> _spr;
    platform::Function _clickCallBack;
    int32_t _type = 0;
    bool _numCon = false;
    std::string _imgKey;
    platform::Ref<RemoteLoad> ttLoader;
    int32_t _imgId = 0;
    int32_t _num = 0;
    platform::Ref<engine::display::Image> _numBg;
    platform::Ref<engine::text::TextField> _nameTf;
    int32_t romoteType = 0;
    platform::Ref<engine::textures::Texture> _texture;
    platform::Ref<engine::display::Image> _icon;
};

}  // namespace game::items
