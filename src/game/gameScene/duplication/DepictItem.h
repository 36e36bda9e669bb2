#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/gameScene/duplication/DupItem.h"
#include "game/items/PropsItem.h"
#include "game/ui/button/GreenBigButton.h"
#include "platform/Function.h"

namespace game::gameScene::duplication {

// The stages list's rows that are not missions: the area description (kind DEPICT) and the area
// meal (kind ADDPH: the meal item, a text and the "eat" button). Other kinds build nothing.
class DepictItem : public DupItem {
public:
    static constexpr int32_t DEPICT = 1;
    static constexpr int32_t ADDPH = 2;
    static constexpr int32_t PLOT = 3;
    static constexpr int32_t NEXT = 4;

    explicit DepictItem(int32_t type, platform::Function clickEatFun = nullptr);
    PLATFORM_CLASS_NAME("game.gameScene.duplication::DepictItem")

    void setDepictInfo(const std::string& depict) override;

    engine::text::TextField* infoTf() const { return _infoTf.get(); }
    ui::button::GreenBigButton* eatBtn() const { return _eatBtn.get(); }

private:
    platform::Ref<engine::display::Image> _infoImg;
    platform::Ref<engine::text::TextField> _infoTf;
    platform::Ref<items::PropsItem> _props;
    platform::Ref<ui::button::GreenBigButton> _eatBtn;
};

}  // namespace game::gameScene::duplication
