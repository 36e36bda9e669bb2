#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Image.h"
#include "game/gameScene/cardInfo/ui/RoleUI.h"
#include "game/model/CardVo.h"
#include "platform/Function.h"

namespace game::gameScene::cardInfo {

// The line-up head strip: the heads between two arrow pictures, optionally on a frame, with a
// selection box on the selected head. A tap moves the box, then tells the owner the position;
// the owner can select a head from outside, with or without scrolling the strip to it.
class RolePan : public ui::RoleUI {
public:
    // clickCallBack takes the tapped position; it may be null.
    explicit RolePan(platform::Function clickCallBack = nullptr, bool showBg = true);
    PLATFORM_CLASS_NAME("game.gameScene.cardInfo::RolePan")

    void addHeadData();
    void onListItemClick(int32_t index) override;
    // A position without a head changes nothing.
    void selectRole(int32_t index = 0, bool isScroll = true);
    // Scrolls the head into view over one second.
    void setListPos(int32_t idx);
    // A position without a head changes nothing.
    void changeCardHead(const platform::Ref<model::CardVo>& cvo, int32_t index);
    // Fills the strip from card template ids (another player's line-up), heads at full scale,
    // reusing the heads of earlier calls.
    void addViewData(const std::vector<int32_t>& headData);

    engine::display::Image* framePicture() const { return _rolePan.get(); }
    engine::display::Image* leftImg() const { return _leftImg.get(); }
    engine::display::Image* rightImg() const { return _rightImg.get(); }
    items::CardHeadIcon* tempHead() const { return _tempHead; }
    const std::vector<platform::Value>& hArr() const { return _hArr; }

private:
    platform::Ref<engine::display::Image> _rolePan;
    platform::Ref<engine::display::Image> _leftImg;
    platform::Ref<engine::display::Image> _rightImg;
    platform::Function _clickCallBack;
    // The head with the box; one of the strip's own heads.
    items::CardHeadIcon* _tempHead = nullptr;
    std::vector<platform::Value> _hArr;
};

}  // namespace game::gameScene::cardInfo
