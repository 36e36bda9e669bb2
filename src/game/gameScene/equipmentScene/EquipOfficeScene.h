#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextField.h"
#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/cardOffice/PropsOfficeScene.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/button/GreenButton.h"
#include "platform/Value.h"

namespace game::gameScene::equipmentScene {

// The equipment office of the controller's "equipOffice" slot: the player's equipment in the
// shared list, filtered by kind (all, weapon, armour, adornment), each row's button opening the
// strengthening. Selling mode lists the pieces no card wears, "D" first; rows are marked by
// taps or all "C" and "D" rows with the one-key button (a second press unmarks all), and the
// confirm sends one "/equipment/sale" for the marked pieces. Every visit opens browsing on the
// tab chosen last.
class EquipOfficeScene : public cardOffice::PropsOfficeScene, public ISceneHandOver {
public:
    static constexpr int32_t BROWSING = 1;
    static constexpr int32_t SELLING = 2;

    EquipOfficeScene();
    ~EquipOfficeScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.equipmentScene::EquipOfficeScene")

    // Registers the scene for the controller's "equipOffice" slot.
    static void registerScene();

    void initialize() override;
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override;
    void onListItemClick(int32_t index) override;
    void selected(int32_t index) override;
    void unselected(int32_t index) override;
    void clickButtonFun(const platform::Value& vo, int32_t index) override;
    void switchOut() override;
    void switchIn() override;

    void addListData(int32_t equipType = 0, bool hasSell = false);
    void onRightClick();
    void onSelectClick();
    void onSellEquip();
    // Applies a sale's reply to the pieces sent with that sale.
    void onSellSucc(const platform::Json& result, const std::vector<int32_t>& sold);
    void revertUI();

    int32_t selectIdx() const { return _selectIdx; }
    int32_t type() const { return _type; }
    bool keySel() const { return _keySel; }
    const std::vector<int32_t>& selectArr() const { return _selectArr; }
    const std::vector<int32_t>& sellEquips() const { return _sellEquips; }
    tools::ButtonGroup* btnGroup() const { return _btnGroup.get(); }
    tools::ButtonGroup* laber() const { return _laber.get(); }
    ui::button::GreenBigButton* rightBtn() const { return _rightBtn.get(); }
    ui::button::GreenButton* keyBtn() const { return _keyBtn.get(); }
    engine::text::TextField* infoTf() const { return _infoTf.get(); }

private:
    void onBtnGroupClick(engine::events::Event* e);

    int32_t _selectIdx = 0;
    int32_t _proIdx = -1;
    bool _saveSell = false;
    int32_t _type = BROWSING;
    bool _keySel = false;
    platform::Ref<tools::ButtonGroup> _btnGroup;
    platform::Ref<tools::ButtonGroup> _laber;
    platform::Ref<ui::button::GreenBigButton> _rightBtn;
    platform::Ref<ui::button::GreenButton> _keyBtn;
    platform::Ref<engine::text::TextField> _infoTf;
    std::vector<int32_t> _selectArr;
    std::vector<int32_t> _sellEquips;
};

}  // namespace game::gameScene::equipmentScene
