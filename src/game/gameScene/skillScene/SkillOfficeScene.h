#pragma once

#include <cstdint>

#include "engine/text/TextField.h"
#include "game/gameScene/cardOffice/PropsOfficeScene.h"
#include "game/tools/ButtonGroup.h"
#include "platform/Value.h"

namespace game::gameScene::skillScene {

// The skill office: every skill the player owns in the shared list, worn ones first, under a
// one-tab header and a hint. A row's button opens strengthening for that skill. The list is read
// anew only when a strengthening (or a grant) set Global::refreshSkills, or when another screen
// filled the shared list in between.
class SkillOfficeScene : public cardOffice::PropsOfficeScene {
public:
    SkillOfficeScene();
    ~SkillOfficeScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.skillScene::SkillOfficeScene")

    // Registers the scene for the controller's "skillOffice" slot.
    static void registerScene();

    void initialize() override;
    void addListData();
    void clickButtonFun(const platform::Value& data, int32_t index) override;

    tools::ButtonGroup* labBtn() const { return _labBtn.get(); }
    engine::text::TextField* skinfoTf() const { return _skinfoTf.get(); }
    const std::vector<platform::Value>& itemData() const { return _itemData; }

private:
    platform::Ref<tools::ButtonGroup> _labBtn;
    platform::Ref<engine::text::TextField> _skinfoTf;
};

}  // namespace game::gameScene::skillScene
