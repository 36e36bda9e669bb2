/*
 * Shows the player's skills in the shared list and opens strengthening from a row's button. The
 * header and hint are built on the first entry, while addListData runs on every entry and uses
 * Global::refreshSkills to tell the list whether it must be rebuilt. The hint has to be placed
 * before the list, whose top is measured from it.
 */
#include "game/gameScene/skillScene/SkillOfficeScene.h"

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/skillScene/SkillScenes.h"
#include "game/gameScene/skillScene/list/CardList.h"
#include "game/managers/SkillManager.h"
#include "game/tools/Lang.h"

namespace game::gameScene::skillScene {

using list::CardList;
using platform::Value;

SkillOfficeScene::SkillOfficeScene() = default;

SkillOfficeScene::~SkillOfficeScene() = default;

void SkillOfficeScene::registerScene() {
    SceneController::registerFactory("skillOffice", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<SkillOfficeScene>());
    });
}

void SkillOfficeScene::initialize() {
    _bgType = 1;
    PropsOfficeScene::initialize();
    if (!_isInit) {
        auto& lang = tools::Lang::gi();
        _labBtn = platform::make<tools::ButtonGroup>(
            nullptr, nullptr, std::vector<Value>{Value(lang.getBtn("commskill"))});
        addChild(_labBtn.get());
        _winBg->setLaberPos(_labBtn.get(), static_cast<int32_t>(_winBg->y()), 1);
        _labBtn->defaultSelectBtn(0);
        _skinfoTf = platform::make<engine::text::TextField>(
            static_cast<int32_t>(SkillScenes::stageWidth()), 30,
            lang.getSentence("ponderskillinfo"), Global::BASEFONT, 25, 0xFFFFFF, true);
        addChild(_skinfoTf.get());
        _skinfoTf->setY(_labBtn->y() + _labBtn->height() + 20);
        _skinfoTf->setHAlign("center");
        _isInit = true;
    }
    addListData();
    IMainFrame::showSceneFrame(2);
    dispatchEventWith(SCENEREADY);
}

void SkillOfficeScene::addListData() {
    // The flag is read and cleared in one go, so one change causes one forced rebuild. The records
    // themselves are fetched on each entry, whatever the flag says.
    const bool rebuild = Global::refreshSkills;
    Global::refreshSkills = false;
    _itemData = SkillScenes::values(managers::SkillManager::gi().getTypeSkill(0, 0, false, false));
    initListData(CardList::SKILL, CardList::BGTYPE1, rebuild, 0);
    CardList::gi()->setListPosition(SkillScenes::officeListTop(_skinfoTf.get()));
}

// The row's own record travels on as the strengthening target; the row index is not needed.
void SkillOfficeScene::clickButtonFun(const Value& data, int32_t) {
    SceneController::gi()->gotoSkillUpgradeScene(data, 0, false);
}

}  // namespace game::gameScene::skillScene
