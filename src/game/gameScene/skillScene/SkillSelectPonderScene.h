#pragma once

#include <cstdint>
#include <vector>

#include "engine/text/TextField.h"
#include "game/gameScene/cardOffice/PropsOfficeScene.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/button/GreenBigButton.h"

namespace game::gameScene::skillScene {

// The sacrifice chooser of skill strengthening: the skills that may be fed to the target (every
// unworn skill but the target, "D" first), up to five marked, handed back in marking order with
// OK. Every entry reads the list anew and marks the rows of the strengthening scene's current
// choice (by skill id, in that order), so the chooser never shows or hands back rows another
// screen left in the shared list.
class SkillSelectPonderScene : public cardOffice::PropsOfficeScene {
public:
    static constexpr size_t MAX_SELECT = 5;
    // Set when the strengthening scene shows no choice, when a reply consumed the choice and
    // when the chooser is left; cleared by the next entry.
    static inline bool hasUpdata = true;

    SkillSelectPonderScene();
    ~SkillSelectPonderScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.skillScene::SkillSelectPonderScene")

    // Registers the scene for the controller's "skillSelectPonder" slot.
    static void registerScene();

    void initialize() override;
    void addListData();
    void onListItemClick(int32_t index) override;
    void onSureClick();
    void switchOut() override;

    const std::vector<int32_t>& selectSkills() const { return _selectSkills; }
    tools::ButtonGroup* labBtn() const { return _labBtn.get(); }
    ui::button::GreenBigButton* rightBtn() const { return _rightBtn.get(); }
    engine::text::TextField* skinfoTf() const { return _skinfoTf.get(); }
    engine::text::TextField* selskNumTf() const { return _selskNumTf.get(); }

private:
    void markChoice();
    void showCount();

    std::vector<int32_t> _selectSkills;
    platform::Ref<tools::ButtonGroup> _labBtn;
    platform::Ref<ui::button::GreenBigButton> _rightBtn;
    platform::Ref<engine::text::TextField> _skinfoTf;
    platform::Ref<engine::text::TextField> _selskNumTf;
};

}  // namespace game::gameScene::skillScene
