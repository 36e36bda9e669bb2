/*
 * Fills the line-up strip once, at construction, and answers a tap by its list index alone.
 */
#include "game/gameScene/main/MainRolePan.h"

#include <string>

#include "game/gameScene/SceneController.h"
#include "game/managers/BaseManager.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Lang.h"

namespace game::gameScene::main {

MainRolePan::MainRolePan() {
    addMainRole();
}

void MainRolePan::addMainRole() {
    addCardList();
    addOtherList();
    addListData();
}

void MainRolePan::onListItemClick(int32_t index) {
    // With three positions open and filled, indexes 0 to 2 open the detail scene and index 3, the
    // locked slot, flies the sentence.
    if (index < _cardNum || index < _hasCardNum) {
        SceneController::gi()->gotoCardInfoScene(0, index);
        return;
    }
    tools::AlertManager::gi()->alertFlySentence(
        std::to_string(managers::BaseManager::gi().getNextCardLevel()) +
        tools::Lang::gi().getSentence("nextopencard"));
}

}  // namespace game::gameScene::main
