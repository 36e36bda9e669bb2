#pragma once

#include <cstdint>
#include <vector>

#include "game/gameScene/Scene.h"
#include "game/tools/BaseButton.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::setting {

// The settings screen: a tab title and a list of rows worded by the texts table's "setting"
// list. Rows 1 and 2 switch the music and the sound effects; the others open the activity list,
// the help screen, the about screen and the store's user centre by their row code (position + 1).
// The switches show the sound manager's state when the screen is first built and last as long
// as the screen; it sends no request and has no back button of its own.
class SettingScene : public Scene {
public:
    SettingScene();
    ~SettingScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.setting::SettingScene")

    // Registers the settings, help and about screens as their slots' factories.
    static void registerScenes();

    void initialize() override;
    void setSettingUI();
    void setRoll();
    // Performs a row's code; state is the switches' new state.
    void clickFun(int32_t code, bool state);
    // The list's tap on row index: rows past the two switches perform their code.
    void onListItemClick(int32_t index);
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    tileListItemRendererFactory();

    toolkit::controls::List* cardList() const { return _cardList.get(); }
    tools::ButtonGroup* laber() const { return _laber.get(); }
    // The switch button of row code 1 or 2 (null for other rows or before the list exists).
    tools::BaseButton* switchButton(int32_t code) const;
    size_t rowCount() const { return _items.size(); }

private:
    ui::windows::WindowsBgB* _winBg = nullptr;
    platform::Ref<tools::ButtonGroup> _laber;
    std::vector<platform::Value> _items;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::layout::VerticalLayout> _layout;
    platform::Ref<toolkit::data::ListCollection> iconListConllection;
};

}  // namespace game::gameScene::setting
