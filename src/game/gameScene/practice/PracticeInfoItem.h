#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/items/PropertyIcon.h"
#include "game/items/TextBgItem.h"
#include "game/ui/button/GreenButton.h"
#include "platform/Value.h"

namespace game::gameScene::practice {

// One practice attribute as a row: an open one shows its name, value, level, experience and
// an upgrade button; a locked one the level at which it opens. A row keeps the form it was
// built with.
class PracticeInfoItem : public engine::display::Sprite {
public:
    using ClickFun = std::function<void(const platform::Json& data, int32_t type)>;

    static constexpr double ROW_WIDTH = 636;
    static constexpr double ROW_HEIGHT = 216;

    PracticeInfoItem(const platform::Json& data, const platform::Json& config, int32_t type,
                     ClickFun clickFun);
    ~PracticeInfoItem() override;
    PLATFORM_CLASS_NAME("game.gameScene.practice::PracticeInfoItem")

    // Takes a new attribute record (null keeps the current one) and refreshes the texts.
    void updataItem(const platform::Json& data = nullptr);
    platform::Ref<engine::display::Image> getItemIcon() const;
    // The type's name, "" for any other type.
    static std::string getItemName(int32_t type);
    void onUpgradeClick();

    const platform::Json& data() const { return _data; }
    int32_t type() const { return _type; }
    bool hasOpen() const { return _hasOpen; }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::text::TextField* soulTf() const { return _soulTf.get(); }
    engine::text::TextField* lvTf() const { return _lvTf.get(); }
    engine::text::TextField* lvInfo() const { return _lvInfo.get(); }
    engine::display::Image* stillImg() const { return _stillImg.get(); }
    items::TextBgItem* numItem() const { return _numItem.get(); }
    items::TextBgItem* levelItem() const { return _levelItem.get(); }
    ui::button::GreenButton* upBtn() const { return _upBtn.get(); }

private:
    void initItemUI();
    void setNoOpen();

    platform::Json _data;
    platform::Json _config;
    int32_t _type;
    bool _hasOpen;
    ClickFun _clickFun;
    platform::Ref<engine::display::DisplayObject> _itemBg;
    platform::Ref<engine::display::Image> _logoImg;
    platform::Ref<items::PropertyIcon> _iconSpr;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::text::TextField> _currInfo;
    platform::Ref<items::TextBgItem> _numItem;
    platform::Ref<items::TextBgItem> _levelItem;
    platform::Ref<engine::text::TextField> _soulInfo;
    platform::Ref<engine::text::TextField> _soulTf;
    platform::Ref<ui::button::GreenButton> _upBtn;
    platform::Ref<engine::text::TextField> _lvTf;
    platform::Ref<engine::text::TextField> _lvInfo;
    platform::Ref<engine::display::Image> _stillImg;
};

}  // namespace game::gameScene::practice
