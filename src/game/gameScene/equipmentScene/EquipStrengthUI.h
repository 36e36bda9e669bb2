#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/gameScene/Scene.h"
#include "game/items/Equipment.h"
#include "game/items/PropertyIcon.h"
#include "game/model/EquipmentVo.h"
#include "game/tools/ButtonGroup.h"
#include "game/tools/DrawRectangle.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Function.h"

namespace game::gameScene::equipmentScene {

// The screen of the equipment strengthening: the piece on the left (picture, rarity banner,
// name, level, the attribute it raises), on the right the preview of the next strengthening
// alone, or after a strengthening the result (before and after) above the next preview; exit,
// strengthen and quick strengthen below. The three button handlers do nothing here; the scene
// that sends the requests overrides them.
class EquipStrengthUI : public Scene {
public:
    // What one before/after block shows: its title, the attribute line, the level line, the
    // cost, the attribute icon kind, and whether the block and its cost line are shown.
    struct BlockView {
        std::string title;
        std::string attribute;
        std::string level;
        std::string cost;
        int32_t iconType = 0;
        bool visible = false;
        bool costShown = false;
    };

    EquipStrengthUI();
    ~EquipStrengthUI() override;
    PLATFORM_CLASS_NAME("game.gameScene.equipmentScene::EquipStrengthUI")

    void setEquipVO(const platform::Ref<model::EquipmentVo>& value) { _equipVO = value; }
    const platform::Ref<model::EquipmentVo>& equipVO() const { return _equipVO; }

    void initialize() override;
    void setEquipInfo();
    void updataBasePropery();
    // 1 the preview alone in the tall panel, any other value the result above the preview.
    void setStrenProType(int32_t type);
    void addStrenPro();
    void addStrenResult();
    void addButton();
    // A big button with the worded caption (looked up by the caller, by its literal key).
    platform::Ref<ui::button::GreenBigButton> getBtn(const std::string& caption,
                                                     platform::Function clickFun);
    // The property icon kind of an equipment kind: weapon attack, armour defence, adornment
    // hit points, anything else 0 (no icon).
    static int32_t getPropertyType(int32_t type);

    virtual void clickExit() {}
    virtual void clickStren() {}
    virtual void clickStrenFast() {}

    BlockView preview() const;
    BlockView result() const;
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::text::TextField* lvTf() const { return _lvTf.get(); }
    engine::text::TextField* attTxt() const { return _attTxt.get(); }
    items::PropertyIcon* iconItem() const { return _iconItem.get(); }
    items::Equipment* icon() const { return _icon.get(); }
    engine::display::Image* contBg() const { return _contBg.get(); }
    ui::button::GreenBigButton* exitBtn() const { return _exitBtn.get(); }
    ui::button::GreenBigButton* strenBtn() const { return _strenBtn.get(); }
    ui::button::GreenBigButton* strenFastBtn() const { return _strenFastBtn.get(); }
    bool singlePanel() const { return _rightBg && _rightBg->visible(); }

protected:
    class StrengthProperty;

    // The values of the preview block and of the result block (StrengthProperty::setData).
    void setPreviewData(int32_t proType, int32_t improve, int32_t nextImprove, int32_t level,
                        int32_t nextLv, int32_t price);
    void setResultData(int32_t proType, int32_t improve, int32_t nextImprove, int32_t level,
                       int32_t nextLv, int32_t price);

    // The strengthening screen's own first-build flag, apart from the scene's.
    bool _uiBuilt = false;
    platform::Ref<model::EquipmentVo> _equipVO;
    ui::windows::WindowsBgB* _winBg = nullptr;
    platform::Ref<engine::display::Image> _leftBg;
    platform::Ref<tools::DrawRectangle> _rightBg;
    platform::Ref<tools::DrawRectangle> _rightsu;
    platform::Ref<tools::DrawRectangle> _rightsd;
    platform::Ref<engine::display::Image> _contBg;
    platform::Ref<engine::display::Image> _levelBg;
    platform::Ref<items::Equipment> _icon;
    platform::Ref<engine::display::Image> _rarityIcon;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::text::TextField> _attTxt;
    platform::Ref<engine::text::TextField> _lvTf;
    platform::Ref<items::PropertyIcon> _iconItem;
    platform::Ref<StrengthProperty> _strenPro;
    platform::Ref<StrengthProperty> _strenResult;
    platform::Ref<ui::button::GreenBigButton> _exitBtn;
    platform::Ref<ui::button::GreenBigButton> _strenBtn;
    platform::Ref<ui::button::GreenBigButton> _strenFastBtn;
    platform::Ref<tools::ButtonGroup> _strenLab;

private:
    void onExit() { clickExit(); }
    void onStren() { clickStren(); }
    void onStrenFast() { clickStrenFast(); }
    static BlockView viewOf(const StrengthProperty* block);
};

}  // namespace game::gameScene::equipmentScene
