#pragma once

#include <cstdint>
#include <vector>

#include "game/gameScene/cardOffice/PropsOfficeScene.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/button/GreenButton.h"
#include "platform/Value.h"

namespace game::gameScene::skillScene {

// The skill for one of a card's two skill slots (SkillInfoWindow::SKILL_TYPE 1 or 2, its
// current skill in SELECT_PROPSVO, the card in CardInfoScene::DEFAULT_CVO): every skill of a
// kind the card does not carry yet (CardEquipment::SKILLS), also one another card wears. OK
// saves the card's slots with "/card/save" and shows the card detail again with its skills
// redrawn; OK with no row marked goes back unchanged. The order button reverses the list.
class SkillExchangeScene : public cardOffice::PropsOfficeScene {
public:
    SkillExchangeScene();
    ~SkillExchangeScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.skillScene::SkillExchangeScene")

    // Registers the scene for the controller's "skillExchange" slot.
    static void registerScene();

    void initialize() override;
    void addListData();
    void onListItemClick(int32_t index) override;
    void onRankClick();
    void onSureClick();
    void changeCardSkill(int32_t skillId);
    void onChangeSucc();

    bool upRank() const { return _upRank; }
    const std::vector<platform::Value>& itemData() const { return _itemData; }
    tools::ButtonGroup* labBtn() const { return _labBtn.get(); }
    ui::button::GreenBigButton* rightBtn() const { return _rightBtn.get(); }
    ui::button::GreenButton* rankBtn() const { return _rankBtn.get(); }

private:
    bool _upRank = true;
    // The skill the save in flight puts into the slot.
    int32_t _changeId = 0;
    platform::Ref<tools::ButtonGroup> _labBtn;
    platform::Ref<ui::button::GreenBigButton> _rightBtn;
    platform::Ref<ui::button::GreenButton> _rankBtn;
    std::vector<platform::Value> _cardArr;
};

}  // namespace game::gameScene::skillScene
