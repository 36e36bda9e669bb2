/*
 * Fills the shared list with the skills a card could take into one slot, and saves the one the
 * player confirms. Each entry refills the list through addListData, a tap marks a row, and
 * onSureClick hands the marked skill to changeCardSkill, whose request ends in onChangeSucc and
 * the return to the card detail. The slot number, the slot's current skill and the card come from
 * static fields of SkillInfoWindow and CardInfoScene, so those must be set before the scene is
 * opened.
 */
#include "game/gameScene/skillScene/SkillExchangeScene.h"

#include <algorithm>

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/cardInfo/CardEquipment.h"
#include "game/gameScene/cardInfo/CardInfoScene.h"
#include "game/gameScene/cardInfo/CardSendURL.h"
#include "game/gameScene/skillScene/SkillScenes.h"
#include "game/gameScene/skillScene/list/CardList.h"
#include "game/model/SkillVo.h"
#include "game/tools/Lang.h"
#include "game/ui/ButtonLayout.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"
#include "platform/Trace.h"

namespace game::gameScene::skillScene {

namespace {

using list::CardList;
using platform::Value;
using ui::windows::skillInfo::SkillInfoWindow;

// The order button stands between the header and the list, narrowed to the rows' buttons.
constexpr int32_t kSkillExchangeRankWidth = 130;
constexpr int32_t kSkillExchangeRankHeight = 56;

}  // namespace

SkillExchangeScene::SkillExchangeScene() = default;

SkillExchangeScene::~SkillExchangeScene() = default;

void SkillExchangeScene::registerScene() {
    SceneController::registerFactory("skillExchange", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<SkillExchangeScene>());
    });
}

void SkillExchangeScene::initialize() {
    // Set before the base initialize runs, so the base class finds the background type in place.
    _bgType = 2;
    PropsOfficeScene::initialize();
    if (!_isInit) {
        auto& lang = tools::Lang::gi();
        _labBtn = addSingleTab(lang.getBtn("selchangeskill"));
        _rightBtn = addSureButton(platform::Function::weak(this, &SkillExchangeScene::onSureClick));
        _rankBtn = platform::make<ui::button::GreenButton>(
            platform::Function::weak(this, &SkillExchangeScene::onRankClick),
            lang.getBtn("uprange"));
        _rankBtn->setBackSize(kSkillExchangeRankWidth, kSkillExchangeRankHeight);
        // Centres the button: on a stage 640 wide, x is (640 - 130) / 2 = 255. Its y is taken from
        // the tab, which therefore has to exist first.
        _rankBtn->setX((SkillScenes::stageWidth() - kSkillExchangeRankWidth) / 2);
        _rankBtn->setY(_labBtn->y() + 58);
        addChild(_rankBtn.get());
        _isInit = true;
    }
    addListData();
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderVisible(false);
        frame->setSideButtonsVisible(false);
    }
    dispatchEventWith(SCENEREADY);
}

void SkillExchangeScene::addListData() {
    _itemData.clear();
    // A visit starts without a marked row.
    _tempItem = nullptr;
    _sindex = -1;
    const auto* current = SkillInfoWindow::SELECT_PROPSVO.as<model::SkillVo>();
    const std::vector<int32_t>& carried = cardInfo::CardEquipment::SKILLS;
    _cardArr = SkillScenes::values(managers::SkillManager::gi().getTypeSkill(0, 0, false, false));
    for (const Value& item : _cardArr) {
        const auto* skill = item.as<model::SkillVo>();
        if (!skill) continue;
        // Drops the slot's current skill and any record with the same id at its level or lower.
        // With a current level of 3, a same-id record of level 3 goes, while one of level 4 passes
        // on to the next test.
        if (current && current->id == skill->id && skill->level <= current->level) continue;
        if (std::find(carried.begin(), carried.end(), skill->skillId) != carried.end()) continue;
        _itemData.push_back(item);
    }
    initListData(CardList::SKILLEXCH, CardList::BGTYPE2, true, 0);
    // The list starts under the order button but never above 190: a button ending at 180 gives
    // 184, so 190 is used, while one ending at 200 gives 204.
    CardList::gi()->setListPosition(std::max(190.0, SkillScenes::officeListTop(_rankBtn.get())));
}

void SkillExchangeScene::onListItemClick(int32_t index) {
    singleSelected(index);
}

void SkillExchangeScene::onRankClick() {
    auto& lang = tools::Lang::gi();
    // The flag flips first, and the caption and the list order both follow the new value, so the
    // first tap changes true to false and shows "downrange".
    _upRank = !_upRank;
    _rankBtn->setText(_upRank ? lang.getBtn("uprange") : lang.getBtn("downrange"));
    CardList::gi()->reverseData(_upRank);
}

void SkillExchangeScene::onSureClick() {
    // A remembered row counts only while it is still marked and holds a skill record. Otherwise
    // the scene returns to the card detail without sending a save.
    const auto* skill =
        _tempItem && _tempItem->select() ? dynamic_cast<model::SkillVo*>(_tempItem->vo()) : nullptr;
    if (skill) {
        changeCardSkill(skill->id);
        return;
    }
    SceneController::gi()->gotoCardInfoScene(cardInfo::CardInfoScene::DEFAULT_CID, -1);
}

void SkillExchangeScene::changeCardSkill(int32_t skillId) {
    const auto& card = cardInfo::CardInfoScene::DEFAULT_CVO;
    if (!card) {
        platform::trace("SkillExchangeScene: no card to save");
        return;
    }
    const int32_t slot = SkillInfoWindow::SKILL_TYPE;
    if (slot != 1 && slot != 2) return;
    // Stored before the request because onChangeSucc receives no arguments and reads the skill
    // from here.
    _changeId = skillId;
    const auto done = platform::Function::weak(this, &SkillExchangeScene::onChangeSucc);
    // The save carries both slots, so the one not being changed is sent with its present skill. If
    // the card has skills 7 and 9 and 12 is chosen for slot 2, the call gets 7, 12 and "bskill2".
    if (slot == 1)
        cardInfo::CardSendURL::saveExchangeEquip(Value(card->cid), skillId, card->BSkillId2,
                                                 card->weapon, card->armor, card->adorn, skillId, 1,
                                                 "bskill1", done);
    else
        cardInfo::CardSendURL::saveExchangeEquip(Value(card->cid), card->BSkillId1, skillId,
                                                 card->weapon, card->armor, card->adorn, skillId, 1,
                                                 "bskill2", done);
}

void SkillExchangeScene::onChangeSucc() {
    platform::testTrace("skill " + std::to_string(_changeId) + " saved into slot " +
                        std::to_string(SkillInfoWindow::SKILL_TYPE));
    SceneController::gi()->toChangeCardInfo(_changeId, 2);
}

}  // namespace game::gameScene::skillScene
