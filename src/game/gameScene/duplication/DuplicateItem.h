#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "game/gameScene/duplication/DupItem.h"
#include "game/tools/BaseButton.h"
#include "platform/Function.h"

namespace game::gameScene::duplication {

// One mission row of the stages list: the mission's name on the background of its kind, up to
// three stars, the battle button (not for a mission only shown) and the mark that today's
// battles of a passed mission are used up. A battle tap reports the mission, its index and the
// row state: 2 while the used-up mark shows, else 1. A mission not yet open shows a lock where
// the battle button stands on the open ones, so that a player sees why it has none. Rows are
// reused: every fill rebuilds what depends on the mission.
class DuplicateItem : public DupItem {
public:
    static constexpr double ROW_WIDTH = 600;
    static constexpr double ROW_HEIGHT = 140;

    DuplicateItem(platform::Function clickBattleFun, platform::Function clickContinueFun,
                  platform::Function loadOver);
    PLATFORM_CLASS_NAME("game.gameScene.duplication::DuplicateItem")

    std::string missionName() const;
    void setDupData(const platform::Ref<model::DuplicateVO>& dupVO, int32_t index = 0) override;
    void addMoneyIcon();
    void onLoadOver();
    model::DuplicateVO* dupVO() const { return _dupVO.get(); }
    void setBattleEnable(bool value);
    int32_t indx() const { return _index; }
    void onBattleClick();

    // What the row shows (tests).
    tools::BaseButton* batBtn() const { return _batBtn.get(); }
    engine::text::TextField* itemName() const { return _itemName.get(); }
    engine::display::Image* commBg() const { return _commBg.get(); }
    bool usedUp() const { return _zshi && _zshi->parent() == this; }
    bool lockShown() const { return _lockImg && _lockImg->parent() == this; }
    int32_t starsShown() const;

private:
    platform::Ref<engine::display::Image>& starImg(int32_t k);

    platform::Function _clickBattleFun;
    platform::Function _clickContinueFun;
    platform::Function _loadOver;
    int32_t _index = 0;
    platform::Ref<model::DuplicateVO> _dupVO;
    platform::Ref<engine::text::TextField> _itemName;
    platform::Ref<engine::display::Image> _zshi;
    platform::Ref<engine::display::Image> _lockImg;
    platform::Ref<engine::display::Image> _commBg;
    platform::Ref<tools::BaseButton> _batBtn;
    platform::Ref<engine::display::Image> _starImg1, _starImg2, _starImg3;
    platform::Ref<engine::textures::Texture> _starTex;
};

}  // namespace game::gameScene::duplication
