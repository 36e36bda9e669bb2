#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/gameScene/Scene.h"
#include "game/items/PropsSelectItem.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Array.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::tools {
class ButtonGroup;
}
namespace game::ui::button {
class GreenBigButton;
}

namespace game::gameScene::cardOffice {

// The base of the office list screens: the shared window frame, the records handed to the one
// shared list (CardList), the list's taps and button presses through overridable operations,
// and single and multiple choice of rows. Switched in, a screen takes the list into its
// content; switched out, it lets it go.
class PropsOfficeScene : public Scene {
public:
    PropsOfficeScene();
    ~PropsOfficeScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.cardOffice::PropsOfficeScene")

    // Sets up the window frame; subclasses call it first and signal readiness themselves.
    void initialize() override;
    void switchOut() override;
    void switchIn() override;
    void disposeScene() override {}

    // Fills the shared list with _itemData (kind type, row look stype, ctype the content of a
    // card list) and points its taps and buttons at this scene.
    void initListData(int32_t type, int32_t stype, bool forcRefresh = false, int32_t ctype = 0);
    virtual void onListItemClick(int32_t index);
    virtual void clickButtonFun(const platform::Value& vo, int32_t index);
    virtual void clickLeftButtonFun(const platform::Value& vo, int32_t index);
    // One row marked at a time; the marked row tapped again is unmarked, and marked again.
    virtual void singleSelected(int32_t index);
    // Toggles a row; selected/unselected hear of it before the mark changes.
    virtual void muchSelected(int32_t index);
    virtual void selected(int32_t index);
    virtual void unselected(int32_t index);

    const platform::Ref<platform::Array>& listData() const { return _listData; }
    items::PropsSelectItem* tempItem() const { return _tempItem.get(); }

protected:
    // The row widget of the list entry at index, or null.
    items::PropsSelectItem* rowOf(int32_t index) const;
    // The scene's one tab, `name`, on the window's line and selected; added to the scene.
    platform::Ref<tools::ButtonGroup> addSingleTab(const std::string& name);
    // The sure button at the top right above the window, calling onSure; added to the scene.
    platform::Ref<ui::button::GreenBigButton> addSureButton(platform::Function onSure);

    int32_t _bgType = 1;
    int32_t _sindex = -1;
    ui::windows::WindowsBgB* _winBg = nullptr;
    std::vector<platform::Value> _itemData;
    platform::Ref<platform::Array> _listData;
    platform::Ref<items::PropsSelectItem> _tempItem;
};

}  // namespace game::gameScene::cardOffice
