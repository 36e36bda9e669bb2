#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/cardOffice/PropsOfficeScene.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/button/GreenButton.h"
#include "platform/Value.h"

namespace game::gameScene::equipmentScene {

// The equipment choice for a card's slot, of the controller's "equipExchange" slot: every piece
// of the slot's kind ("equipTy"), the worn ones first, one chosen at a time. The confirm saves
// the chosen piece into the slot of the card the card detail shows ("/card/save") and goes back
// to the card detail, which redraws its slots; with nothing chosen it goes back without a save.
class EquipExchangeScene : public cardOffice::PropsOfficeScene, public ISceneHandOver {
public:
    EquipExchangeScene();
    ~EquipExchangeScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.equipmentScene::EquipExchangeScene")

    // Registers the scene for the controller's "equipExchange" slot.
    static void registerScene();

    void setEquipTy(int32_t value) { _equipTy = value; }
    int32_t equipTy() const { return _equipTy; }

    void initialize() override;
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override;
    void onListItemClick(int32_t index) override;
    void addListData(int32_t equipType = 0);
    void onRankClick();
    void onRightClick();
    void changeEquipURL(int32_t equipId);
    void onChangeSucc();
    void noviceEquip(int32_t type);

    bool upRank() const { return _upRank; }
    tools::ButtonGroup* labBtn() const { return _labBtn.get(); }
    ui::button::GreenBigButton* rightBtn() const { return _rightBtn.get(); }
    ui::button::GreenButton* rankBtn() const { return _rankBtn.get(); }

private:
    int32_t _equipTy = 0;
    bool _upRank = true;
    platform::Ref<tools::ButtonGroup> _labBtn;
    platform::Ref<ui::button::GreenBigButton> _rightBtn;
    platform::Ref<ui::button::GreenButton> _rankBtn;
};

}  // namespace game::gameScene::equipmentScene
