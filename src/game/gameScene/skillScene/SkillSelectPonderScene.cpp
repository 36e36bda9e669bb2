/*
 * Lets the player mark up to five skills to feed to the strengthening target. _selectSkills holds
 * row indexes in marking order and is valid only for the list as filled on this entry, so each
 * entry refills the list and then markChoice rebuilds the indexes from the controller's
 * selectSkillItems. Taps change the marks and the counter, and onSureClick turns the indexes back
 * into records for the controller.
 */
#include "game/gameScene/skillScene/SkillSelectPonderScene.h"

#include <algorithm>

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/skillScene/SkillScenes.h"
#include "game/gameScene/skillScene/SkillUpgradeScene.h"
#include "game/gameScene/skillScene/list/CardList.h"
#include "game/model/SkillVo.h"
#include "game/tools/Lang.h"
#include "game/ui/ButtonLayout.h"
#include "platform/Trace.h"

namespace game::gameScene::skillScene {

using list::CardList;
using platform::Value;

SkillSelectPonderScene::SkillSelectPonderScene() = default;

SkillSelectPonderScene::~SkillSelectPonderScene() = default;

void SkillSelectPonderScene::registerScene() {
    SceneController::registerFactory("skillSelectPonder", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(
            platform::make<SkillSelectPonderScene>());
    });
}

void SkillSelectPonderScene::initialize() {
    // The frame as strengthening shows it, below the main header.
    _bgType = 1;
    PropsOfficeScene::initialize();
    if (!_isInit) {
        auto& lang = tools::Lang::gi();
        _labBtn = platform::make<tools::ButtonGroup>(
            nullptr, nullptr, std::vector<Value>{Value(lang.getBtn("selectdisskill"))});
        addChild(_labBtn.get());
        _winBg->setLaberPos(_labBtn.get(), static_cast<int32_t>(_winBg->y()), 1);
        _labBtn->defaultSelectBtn(0);
        _rightBtn = platform::make<ui::button::GreenBigButton>(
            platform::Function::weak(this, &SkillSelectPonderScene::onSureClick),
            lang.getBtn("sure"));
        addChild(_rightBtn.get());
        ui::ButtonLayout::layoutRightUpButton(_rightBtn.get(), nullptr,
                                              static_cast<int32_t>(SkillScenes::stageWidth()),
                                              _winBg->winBgY());
        const double below = _labBtn->y() + _labBtn->height();
        _skinfoTf = platform::make<engine::text::TextField>(
            500, 60, lang.getSentence("selectskillinfo"), Global::BASEFONT, 20, 0xFFECC5, true);
        _skinfoTf->setHAlign("left");
        _skinfoTf->setX(50);
        _skinfoTf->setY(below);
        addChild(_skinfoTf.get());
        _selskNumTf = platform::make<engine::text::TextField>(100, 35, "", Global::BASEFONT, 25,
                                                              0xFFECC5, true);
        _selskNumTf->setHAlign("left");
        _selskNumTf->setX(360);
        _selskNumTf->setY(below + 20);
        addChild(_selskNumTf.get());
        _isInit = true;
    }
    _winBg->setBtnLine(2);
    hasUpdata = false;
    addListData();
    // Has to follow addListData, because it searches the rows that call has just put into the
    // list.
    markChoice();
    if (auto* frame = IMainFrame::current()) frame->setHeaderUIBg(2);
    dispatchEventWith(SCENEREADY);
}

void SkillSelectPonderScene::addListData() {
    // Passing the target's id keeps the skill being strengthened out of its own list of
    // sacrifices.
    _itemData = SkillScenes::values(managers::SkillManager::gi().getTypeSkill(
        0, SkillUpgradeScene::selectSkillId, true, false));
    initListData(CardList::SKILLPONDER, CardList::BGTYPE2, true, 0);
    CardList::gi()->setListPosition(SkillScenes::officeListTop(_skinfoTf.get()));
}

void SkillSelectPonderScene::markChoice() {
    _selectSkills.clear();
    _tempItem = nullptr;
    for (const Value& chosen : SceneController::gi()->selectSkillItems) {
        const auto* skill = chosen.as<model::SkillVo>();
        if (!skill || _selectSkills.size() >= MAX_SELECT) continue;
        // Walks the rows until rowOf returns null. A row already marked is passed over, so a
        // repeated id cannot mark the same row twice, and a choice with no matching row is
        // dropped.
        for (int32_t i = 0; auto* row = rowOf(i); ++i) {
            const auto* shown = dynamic_cast<model::SkillVo*>(row->vo());
            if (!shown || shown->id != skill->id || row->select()) continue;
            row->onSelectItem();
            _selectSkills.push_back(i);
            break;
        }
    }
    showCount();
}

void SkillSelectPonderScene::showCount() {
    _selskNumTf->setText(std::to_string(_selectSkills.size()));
}

void SkillSelectPonderScene::onListItemClick(int32_t index) {
    auto* row = rowOf(index);
    if (!row) return;
    _tempItem = row;
    // Unmarking is tested before the limit, so a full choice can still be reduced. Erasing keeps
    // the order of the rest: with rows 4, 0, 2 marked, a tap on row 0 leaves 4, 2.
    if (row->select()) {
        row->cancelSelectItem();
        auto at = std::find(_selectSkills.begin(), _selectSkills.end(), index);
        if (at != _selectSkills.end()) _selectSkills.erase(at);
    } else if (_selectSkills.size() >= MAX_SELECT) {
        platform::trace("选择了多余5个！！！");
        // A sixth mark is refused with a trace message, and the marks and the counter stay as they
        // are.
        return;
    } else {
        _selectSkills.push_back(index);
        row->onSelectItem();
    }
    showCount();
}

void SkillSelectPonderScene::onSureClick() {
    std::vector<Value> chosen;
    // Follows the marking order, not the row order. With nothing marked, an empty choice replaces
    // the earlier one.
    for (int32_t index : _selectSkills)
        if (auto* row = rowOf(index); row && row->vo()) chosen.emplace_back(row->vo());
    SceneController::gi()->selectSkillItems = std::move(chosen);
    // Comes after the choice is stored, so the scene being returned to can already read it.
    SceneController::gi()->backLastScene(true);
}

// Does not touch selectSkillItems, so marks that were not confirmed with OK are lost and the
// earlier choice stays.
void SkillSelectPonderScene::switchOut() {
    PropsOfficeScene::switchOut();
    hasUpdata = true;
}

}  // namespace game::gameScene::skillScene
