#pragma once

#include <cstdint>
#include <vector>

#include "game/gameScene/Scene.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/data/ListCollection.h"

namespace game::tools {
class BaseButton;
}
namespace game::ui::button {
class GreenBigButton;
}
namespace game::ui::windows {
class WindowsBgB;
}

namespace game::gameScene::activity::forge {

// The forge map chooser (slot "equipMap"): every forge map of the bag as a row; one row or none
// is selected, and OK hands the choice to the forge panel and goes back to the hub. The scene
// lives once; the map chosen last is selected again on the next visit while the bag holds it.
class ForgeEMapScene : public Scene {
public:
    ForgeEMapScene();
    ~ForgeEMapScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.forge::ForgeEMapScene")

    // Registers the scene for the slot "equipMap" (the wiring calls it).
    static void install();

    void initialize() override;
    void setMapData();
    void makeList();
    void onListItemClick(int32_t index);
    void onOKClick();
    void onBtnClick() {}

    int32_t itemIdx() const { return _itemIdx; }
    size_t rowCount() const { return _contentArr.size(); }
    // The map item id and the equipment id of row i, and whether it is selected.
    int32_t rowItemId(size_t i) const;
    int32_t rowEquipId(size_t i) const;
    bool rowSelected(size_t i) const;
    engine::display::DisplayObject* row(size_t i) const;
    toolkit::controls::List* cardList() const { return _cardList.get(); }
    ui::button::GreenBigButton* okBtn() const { return _okBtn.get(); }

private:
    class EquipMapItem;

    int32_t _itemIdx = -1;
    int32_t _index = -1;
    // The item id of the map selected last: the row that shows it is selected again.
    int32_t _chosenItemId = -1;
    platform::Ref<ui::button::GreenBigButton> _okBtn;
    platform::Ref<tools::BaseButton> _tab;
    ui::windows::WindowsBgB* _winBg = nullptr;
    std::vector<platform::Value> _listArr;
    std::vector<platform::Ref<EquipMapItem>> _contentArr;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;
    platform::Ref<EquipMapItem> _tempItem;
};

}  // namespace game::gameScene::activity::forge
